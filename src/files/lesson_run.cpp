#include "files/lesson_run.hpp"

#include "screen/screen.hpp"
#include "screen/step_reference.hpp"
#include "model/text_form.hpp"
#include "screen/work_files.hpp"

namespace okupad {

namespace {
constexpr int writeBufferReference = 5305;
constexpr int writeStateReference = 5306;
constexpr int startRunnerReference = 5307;
}  // namespace

void runLesson(Editor& ed) {
    EditorState& s = ed.state;
    Files& files = ed.files;
    StepReference step(ed, writeBufferReference);
    FileHandle buffer = files.open(handOffBufferFile, FileMode::write);
    if (s.session.documentName.empty()) s.session.documentName = "NONAME.OKU";
    ed.console.clear();
    writeAt(ed, 12, 33, "Run OKU Program...");
    for (int n = 1; n <= ed.doc.lastLine(); ++n) files.writeLine(buffer, ed.doc.line(n));
    files.close(buffer);

    step.next(writeStateReference);
    FileHandle state = files.open(handOffStateFile, FileMode::write);
    std::string window = numberItem(s.window.topLine);
    if (window.size() < windowFieldWidth) window.resize(windowFieldWidth, ' ');
    files.writeLine(state, s.session.documentName);
    files.writeLine(state, window + numberItem(s.window.cursorRow));
    files.writeLine(state, numberItem(static_cast<int>(s.copyBuffer.size())));
    for (const std::string& piece : s.copyBuffer) files.writeLine(state, piece);
    files.close(state);

    closeAllFiles(ed);
    step.next(startRunnerReference);
    ed.processes.replaceWith("oku");
}

}  // namespace okupad
