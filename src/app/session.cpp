#include "app/session.hpp"
#include "screen/work_files.hpp"

#include <algorithm>
#include <vector>

#include "blocks/mark_copy.hpp"
#include "screen/screen.hpp"
#include "screen/step_reference.hpp"
#include "model/text_form.hpp"
#include "app/error_recovery.hpp"
#include "model/lesson_format.hpp"
#include "files/lesson_run.hpp"
#include "model/editor_error.hpp"

namespace okupad {

namespace {

constexpr int readStateReference = 5302;
constexpr int deleteStateReference = 5303;
constexpr int logoReference = 5304;

// Every line the editor writes there is far shorter; a longer one means damage.
constexpr std::size_t stateLineLimit = 4096;
constexpr int logoMode = 7;
constexpr int logoGraphicsMode = 12;

struct HandOffState {
    std::string documentName;
    int topLine = 0;
    int cursorRow = 0;
    std::vector<std::string> copyBuffer;
};

[[noreturn]] void damaged() { throw EditorError(err::badArgument, readStateReference); }

// Integers separated by blanks or commas, each a 16-bit signed number.
std::vector<int> numbersOf(const std::string& line) {
    std::vector<int> numbers;
    std::size_t i = 0;
    auto separator = [&](std::size_t at) { return line[at] == ' ' || line[at] == ','; };
    for (;;) {
        while (i < line.size() && separator(i)) ++i;
        if (i == line.size()) return numbers;
        const LeadingInteger number = leadingInteger(std::string_view(line).substr(i));
        i += number.length;
        if (!number.hasDigits || !number.fits || (i < line.size() && !separator(i))) damaged();
        numbers.push_back(number.value);
    }
}

HandOffState readHandOffState(Editor& ed) {
    Files& files = ed.files;
    StepReference reading(ed, readStateReference);
    FileHandle file = files.open(handOffStateFile, FileMode::read);
    auto nextLine = [&] {
        std::string line = files.readLine(file, stateLineLimit + 1);
        if (line.size() > stateLineLimit) damaged();
        return line;
    };
    HandOffState state;
    state.documentName = nextLine();
    std::vector<int> window = numbersOf(nextLine());
    if (window.size() != 2) damaged();
    state.topLine = window[0];
    state.cursorRow = window[1];
    std::vector<int> count = numbersOf(nextLine());
    if (count.size() != 1 || count[0] < 0 || count[0] > maxCopyLines) damaged();
    for (int i = 0; i < count[0]; ++i) state.copyBuffer.push_back(nextLine());
    files.close(file);
    return state;
}

// Nothing of a damaged file is used: the state is taken over only when the
// whole file could be read.
void restoreHandOff(Editor& ed) {
    EditorState& s = ed.state;
    HandOffState state = readHandOffState(ed);
    s.session.pendingDocumentName = state.documentName;
    s.window.topLine = std::max(0, state.topLine);
    s.window.cursorRow = state.cursorRow;
    if (!state.copyBuffer.empty()) {
        s.copyBuffer = std::move(state.copyBuffer);
        s.block.ready = true;
        s.block.status = copyNote(static_cast<int>(s.copyBuffer.size()));
    }
    StepReference deleting(ed, deleteStateReference);
    ed.files.remove(handOffStateFile);
}

}  // namespace

void startSession(Editor& ed) {
    EditorState& s = ed.state;
    useWorkDirectory(ed, s.session.workDirectory);
    s.insertMode = true;
    if (ed.files.exists(handOffStateFile)) {
        runStartStep(ed, [&] { restoreHandOff(ed); });
        s.session.startFileName = handOffBufferFile;
    } else {
        s.session.startFileName = ed.commandLine;
        probeDisplayModes(ed);
        ed.console.setMode(0);
        runStartStep(ed, [&] { showLogo(ed); });
        ed.console.setMode(0);
    }
    if (s.session.startFileName.empty()) {
        s.session.startFilePending = false;
        return;
    }
    s.session.startFilePending = true;
    if (std::size_t blank = ed.commandLine.find(' '); blank != std::string::npos)
        s.session.startFileName = ed.commandLine.substr(0, blank);
    s.session.startFileName = withDefaultExtension(s.session.startFileName);
}

void useWorkDirectory(Editor& ed, const std::string& directory) {
    SessionState& session = ed.state.session;
    session.workDirectory = directory;
    session.workFile1Name = directory + "file1.BUF";
    session.workFile2Name = directory + "file2.BUF";
}

void probeDisplayModes(Editor& ed) {
    auto& available = ed.state.session.displayModeAvailable;
    available.fill(false);
    for (int mode = static_cast<int>(available.size()); mode >= 1; --mode)
        available[mode - 1] = ed.console.setMode(mode);
}

void showLogo(Editor& ed) {
    if (!ed.state.session.displayModeAvailable[logoMode - 1]) return;
    StepReference showing(ed, logoReference);
    if (ed.files.list("OKULOGO.PCX").empty() || ed.files.list("okupcx.exe").empty()) return;
    ed.console.setMode(logoGraphicsMode);
    ed.processes.runCommand("okupcx okulogo 7,0,0");
    ed.sound.pause(2);
}

}  // namespace okupad
