#pragma once
// F5: the lesson chooser, loading and appending lesson files, and the
// password check of protected lessons.
#include <optional>
#include <string>

#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

ResumePoint filesCommand(Editor& ed);

// What the chooser screen gave: a lesson file picked from the list or named,
// or one of the entries "End" and "Edit.".
struct FileChoice {
    enum class Kind { file, end, edit };
    Kind kind = Kind::end;
    std::string fileName;  // for a file: its name, in the work directory unless it names a drive
};
FileChoice chooseFile(Editor& ed);
// Loads, or appends, the named file and redraws the window; true when its
// lines were read.
bool loadFile(Editor& ed, const std::string& name);
// How the lines of an opened lesson file are read: those of a protected
// lesson are decoded with the key its header gives.
struct LessonForm {
    std::optional<int> key;
};
// Opens the file as the session's lesson file and recognises a protection
// header; nothing when it cannot be opened.
std::optional<LessonForm> openLessonFile(Editor& ed, const std::string& name);
// What a load left out: lines past the document's last one, and lines cut
// to the longest a lesson line may be.
struct LoadCut {
    int notLoaded = 0;
    int shortened = 0;
};
// Reads the rest of the lesson file into the document behind lastLine.
LoadCut readLessonLines(Editor& ed, const LessonForm& form);
// The row-25 message about a load that left something out.
std::string cutNotice(const LoadCut& cut);

}  // namespace okupad
