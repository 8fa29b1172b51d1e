#include "files/lesson_run.hpp"

#include <filesystem>

#include "platform/dos_error.hpp"
#include "platform/new_file.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "model/text_form.hpp"
#include "core/work_files.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

// The directory as the runner is told it: a full path.
std::string fullPathOf(Editor& ed, const std::string& directory) {
    std::string path = ed.files.resolve(directory.empty() ? "." : directory);
    std::error_code unknown;
    const std::filesystem::path full = std::filesystem::absolute(path, unknown);
    if (!unknown) path = full.lexically_normal();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

bool handOffPending(Editor& ed) {
    const std::string stateFile = handOffDirectory(ed) + handOffStateFile;
    if (!ed.files.exists(stateFile)) return false;
    // The editor writes the state file as a file of its own; a link there
    // was planted and is replaced, never written through.
    try {
        return ed.files.followLinks(stateFile) == stateFile;
    } catch (const DosError&) {
        return false;
    }
}

std::string handOffDirectory(Editor& ed) {
    if (ed.files.writable("")) return {};
    return ed.state.session.work.filesDirectory();
}

void writeHandOffFiles(Editor& ed) {
    EditorState& s = ed.state;
    Files& files = ed.files;
    const std::string directory = handOffDirectory(ed);
    StepReference step(ed, ref::writeHandOffBuffer);
    NewFile buffer(files, directory + handOffBufferFile);
    if (s.session.document.name().empty()) s.session.document.rename("NONAME.OKU");
    ed.console.clear();
    writeAt(ed, Row(12), Col(33), "Run OKU Program...");
    for (int n = 1; n <= ed.doc.lastLine(); ++n) buffer.writeLine(ed.doc.line(n));
    buffer.finish();

    step.next(ref::writeHandOffState);
    NewFile state(files, directory + handOffStateFile);
    std::string window = numberItem(s.window.topLine());
    if (window.size() < windowFieldWidth) window.resize(windowFieldWidth, ' ');
    state.writeLine(s.session.document.name());
    state.writeLine(window + numberItem(s.window.cursorRow()));
    state.writeLine(numberItem(static_cast<int>(s.copyBuffer.size())));
    for (const std::string& piece : s.copyBuffer) state.writeLine(piece);
    state.finish();
}

void startLessonRunner(Editor& ed) {
    const Environment settings{{handOffVariable, fullPathOf(ed, handOffDirectory(ed))}};
    closeAllFiles(ed);
    // The hand-off files hold the text now; the runner keeps this process's number.
    ed.journal.remove(ed);
    StepReference step(ed, ref::startRunner);
    ed.processes.replaceWith("oku", settings);
}

}  // namespace okupad
