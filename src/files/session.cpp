/*
 * Turns the command line into a pending start file and prepares the names of the two work files,
 * then opens work file 1 afresh for appending. startSession has to run before createWorkFile,
 * which relies on the work file name and the pending flag it sets.
 */
#include "files/session.hpp"

#include "core/screen.hpp"
#include "files/lesson_format.hpp"
#include "platform/error.hpp"

namespace okupad {

namespace {
constexpr int createWorkFileReference = 5301;
}

void startSession(Editor& ed) {
    EditorState& s = ed.state;
    s.workFile1Name = s.workDirectory + "file1.BUF";
    s.workFile2Name = s.workDirectory + "file2.BUF";
    s.insertMode = 1;
    s.startFileName = ed.commandLine;
    ed.console.setMode(0);
    if (s.startFileName.empty()) {
        s.startFilePending = 0;
        return;
    }
    s.startFilePending = 1;
    // Only the text before the first blank names the file, so "a.oku x" gives "a.oku".
    if (std::size_t blank = ed.commandLine.find(' '); blank != std::string::npos)
        s.startFileName = ed.commandLine.substr(0, blank);
    s.startFileName = withDefaultExtension(s.startFileName);
}

void createWorkFile(Editor& ed) {
    EditorState& s = ed.state;
    if (s.startFilePending == 0) useTextColours(ed);
    try {
        ed.files.remove(s.workFile1Name);
    } catch (const EditorError&) {
    }
    // This must come before the open, because it also resets workFile1.
    closeAllFiles(ed);
    ed.step = createWorkFileReference;
    s.workFile1 = ed.files.open(s.workFile1Name, FileMode::append);
}

void closeAllFiles(Editor& ed) {
    ed.files.closeAll();
    ed.state.workFile1.reset();
    ed.state.lessonFile.reset();
}

}  // namespace okupad
