#pragma once
// F5: the lesson chooser, loading and appending lesson files, and the
// password check of protected lessons.
#include <optional>
#include <cstddef>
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
// How the bytes of a lesson file are taken: as code page 437, or as UTF-8
// text converted to it.
enum class LessonText { cp437, utf8 };
// How the lines of an opened lesson file are read: those of a protected
// lesson are decoded with the key its header gives.
struct LessonForm {
    std::optional<int> key;
    LessonText text = LessonText::cp437;
};
// Opens the file as the session's lesson file and recognises a protection
// header; nothing when it cannot be opened.
std::optional<LessonForm> openLessonFile(Editor& ed, const std::string& name);
// What a load left out: lines past the document's last one, lines cut to
// the longest a lesson line may be, and characters of a UTF-8 lesson that
// have no code page 437 form.
struct LoadCut {
    int notLoaded = 0;
    int shortened = 0;
    std::size_t lacking = 0;
};
// Whether the file, read as lines, looks like UTF-8 text; false when it
// cannot be read.
bool looksLikeUtf8File(Editor& ed, const std::string& name);
// Reads the rest of the lesson file into the document behind lastLine.
LoadCut readLessonLines(Editor& ed, const LessonForm& form);
// The row-25 message about a load that left something out, empty when
// nothing was; `converted`: the lesson was read as UTF-8.
std::string cutNotice(const LoadCut& cut, bool converted = false);

}  // namespace okupad
