#include "app/session.hpp"
#include "core/work_files.hpp"
#include "core/rescue_files.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "blocks/mark_copy.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "model/text_form.hpp"
#include "app/error_recovery.hpp"
#include "model/lesson_format.hpp"
#include "files/lesson_run.hpp"
#include "model/editor_error.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {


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

[[noreturn]] void damaged() { throw EditorError(err::badArgument, ref::readHandOff); }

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
    StepReference reading(ed, ref::readHandOff);
    FileHandle file = files.open(handOffStateFile, FileMode::read);
    auto nextLine = [&] {
        std::string line = files.readLine(file, stateLineLimit + 1);
        if (line.size() > stateLineLimit) damaged();
        return line;
    };
    HandOffState state;
    // A name longer than the system takes is no name: the text comes back
    // untitled, as for one that leads outside.
    state.documentName = files.readLine(file, longestFileName + 1);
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

// Where a name leads, absolute, through every symbolic link of the part
// that exists, and without "." or "..".
std::optional<std::filesystem::path> placeOf(const Files& files, const std::string& name) {
    try {
        std::error_code error;
        std::filesystem::path place = std::filesystem::weakly_canonical(std::filesystem::absolute(files.resolve(name)), error);
        if (error) return std::nullopt;
        return place;
    } catch (const DosError&) {
        return std::nullopt;
    }
}

bool inside(const std::optional<std::filesystem::path>& path, const std::optional<std::filesystem::path>& directory) {
    if (!path || !directory) return false;
    auto [end, unused] = std::mismatch(directory->begin(), directory->end(), path->begin(), path->end());
    return end == directory->end();
}

// The name is saved over without a question of its own at the next F7 with
// Enter, so it must be one the author could have typed there, leading into
// the current or the work directory: a planted state file cannot aim the save
// anywhere else. "/" separates directories here as "\" does.
bool acceptableRestoredName(Editor& ed, std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    if (!checkFileName(name)) return false;
    std::optional<std::filesystem::path> place = placeOf(ed.files, name);
    auto directoryOf = [&](const std::string& prefix) {
        std::optional<std::filesystem::path> file = placeOf(ed.files, prefix + "X");
        return file ? std::optional(file->parent_path()) : std::nullopt;
    };
    const std::string& workDirectory = ed.state.session.workDirectory;
    return inside(place, directoryOf("")) || (!workDirectory.empty() && inside(place, directoryOf(workDirectory)));
}

// Nothing of a damaged file is used: the state is taken over only when the
// whole file could be read.
void restoreHandOff(Editor& ed) {
    EditorState& s = ed.state;
    HandOffState state = readHandOffState(ed);
    // A name that may not be used leaves the restored text untitled.
    s.session.pendingDocumentName = acceptableRestoredName(ed, state.documentName) ? state.documentName : "";
    s.window.setTopLine(Line(std::max(0, state.topLine)));
    s.window.setCursorRow(Row(state.cursorRow));
    if (!state.copyBuffer.empty()) {
        s.copyBuffer = std::move(state.copyBuffer);
        s.block.ready = true;
        s.block.status = copyNote(static_cast<int>(s.copyBuffer.size()));
    }
    StepReference deleting(ed, ref::deleteHandOff);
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

bool fitWindowToText(Editor& ed) {
    Window& w = ed.state.window;
    const int end = ed.doc.lastLine() + 1;  // the line after the text, where typing goes on
    if (w.cursorLine() <= end) return false;
    // Past the text: the cursor goes to the line after it, below as much of
    // the text as the window holds.
    const int top = std::max(0, end - Window::rows);
    w.setTopLine(Line(top));
    w.setCursorRow(Row(end - top + Window::firstRow - 1));
    return true;
}

void announceRescuedText(Editor& ed) {
    const std::vector<std::string> waiting = waitingRescues(ed.files, ed.state.session.workDirectory);
    if (waiting.empty()) return;
    std::string notice;
    if (waiting.size() == 1) {
        const std::string& name = waiting.front();
        notice = name + " holds rescued text: F5, Enter by name, " + name.substr(name.find_last_of("\\/") + 1);
    } else {
        notice = "Rescued text in";
        for (const std::string& name : waiting) notice += " " + name;
        notice += ": F5, Enter by name";
    }
    notice.resize(Console::cols, ' ');
    ed.state.menu.setNotice(std::move(notice));
}

void probeDisplayModes(Editor& ed) {
    auto& available = ed.state.session.displayModeAvailable;
    available.fill(false);
    for (int mode = static_cast<int>(available.size()); mode >= 1; --mode)
        available[mode - 1] = ed.console.setMode(mode);
}

void showLogo(Editor& ed) {
    if (!ed.state.session.displayModeAvailable[logoMode - 1]) return;
    StepReference showing(ed, ref::logo);
    if (ed.files.list("OKULOGO.PCX").empty() || ed.files.list("okupcx.exe").empty()) return;
    ed.console.setMode(logoGraphicsMode);
    ed.processes.runCommand("okupcx okulogo 7,0,0");
    ed.sound.pause(2);
}

}  // namespace okupad
