#pragma once
// F5: the lesson chooser, loading and appending lesson files, and the
// password check of protected lessons.
#include <string>

#include "screen/editor.hpp"
#include "screen/resume_point.hpp"

namespace okupad {

ResumePoint filesCommand(Editor& ed);
// The chooser screen: resultFlag 0 with chosenName set when a file was
// picked or named, 1 for "End", 2 for "Edit.".
void chooseFile(Editor& ed);
// Loads, or appends, the file named by fileName and redraws the window;
// true when its lines were read.
bool loadFile(Editor& ed);
// Opens the file as the lesson file and recognises a protection header
// (protectedFlag, fileKey); false when it cannot be opened or is empty.
bool openLessonFile(Editor& ed, const std::string& name);
// Reads the rest of the lesson file into the document behind lastLine.
void readLessonLines(Editor& ed);

}  // namespace okupad
