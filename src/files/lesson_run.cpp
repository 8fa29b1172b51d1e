#include "files/lesson_run.hpp"

#include "platform/dos_error.hpp"
#include "platform/new_file.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "model/text_form.hpp"
#include "core/work_files.hpp"
#include "model/references.hpp"

namespace okupad {

bool handOffPending(Files& files) {
    if (!files.exists(handOffStateFile)) return false;
    // The editor writes the state file as a file of its own; a link there
    // was planted and is replaced, never written through.
    try {
        return files.followLinks(handOffStateFile) == handOffStateFile;
    } catch (const DosError&) {
        return false;
    }
}

void writeHandOffFiles(Editor& ed) {
    EditorState& s = ed.state;
    Files& files = ed.files;
    StepReference step(ed, ref::writeHandOffBuffer);
    NewFile buffer(files, handOffBufferFile);
    if (s.session.document.name().empty()) s.session.document.rename("NONAME.OKU");
    ed.console.clear();
    writeAt(ed, 12, 33, "Run OKU Program...");
    for (int n = 1; n <= ed.doc.lastLine(); ++n) buffer.writeLine(ed.doc.line(n));
    buffer.finish();

    step.next(ref::writeHandOffState);
    NewFile state(files, handOffStateFile);
    std::string window = numberItem(s.window.topLine());
    if (window.size() < windowFieldWidth) window.resize(windowFieldWidth, ' ');
    state.writeLine(s.session.document.name());
    state.writeLine(window + numberItem(s.window.cursorRow()));
    state.writeLine(numberItem(static_cast<int>(s.copyBuffer.size())));
    for (const std::string& piece : s.copyBuffer) state.writeLine(piece);
    state.finish();
}

void startLessonRunner(Editor& ed) {
    closeAllFiles(ed);
    // The hand-off files hold the text now; the runner keeps this process's number.
    ed.journal.remove(ed);
    StepReference step(ed, ref::startRunner);
    ed.processes.replaceWith("oku");
}

}  // namespace okupad
