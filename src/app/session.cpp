#include "app/session.hpp"
#include "core/work_files.hpp"
#include "core/rescue_files.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "blocks/mark_copy.hpp"
#include "core/journal.hpp"
#include "screen/prompts.hpp"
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
// Mode 7 is the one whose availability decides whether the logo is shown; mode 12 is the one set
// for the picture.
constexpr int logoMode = 7;
constexpr int logoGraphicsMode = 12;

// Collects the file's contents apart from the editor's state, so a failure halfway leaves that
// state as it was.
struct HandOffState {
    std::string documentName;
    int topLine = 0;
    int cursorRow = 0;
    std::vector<std::string> copyBuffer;
};

[[noreturn]] void damaged() { throw EditorError(err::badArgument, ref::readHandOff); }

// Integers separated by blanks or commas, each a 16-bit signed number.
std::vector<int> numbersOf(const std::string& line) {
    // "12, 5" gives 12 and 5, and a blank line gives an empty list. "12x" is refused because the
    // number must end at a separator or the line's end. The callers check how many numbers came
    // back.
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

HandOffState readHandOffState(Editor& ed, const std::string& directory) {
    Files& files = ed.files;
    StepReference reading(ed, ref::readHandOff);
    FileHandle file = files.open(directory + handOffStateFile, FileMode::read);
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

// Compares whole path components, not characters: /work/a.oku lies inside /work, but
// /workshop/a.oku does not. Files in deeper directories count as inside too. A path that could not
// be resolved is never inside.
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
    const std::string& workDirectory = ed.state.session.work.directory();
    return inside(place, directoryOf("")) || (!workDirectory.empty() && inside(place, directoryOf(workDirectory)));
}

// Nothing of a damaged file is used: the state is taken over only when the
// whole file could be read.
void restoreHandOff(Editor& ed, const std::string& directory) {
    EditorState& s = ed.state;
    HandOffState state = readHandOffState(ed, directory);
    // A name that may not be used leaves the restored text untitled.
    s.session.document.setPendingName(acceptableRestoredName(ed, state.documentName) ? state.documentName : "");
    s.window.setTopLine(Line(std::max(0, state.topLine)));
    s.window.setCursorRow(Row(state.cursorRow));
    if (!state.copyBuffer.empty()) {
        s.copyBuffer = std::move(state.copyBuffer);
        s.block.holdCopy(static_cast<int>(s.copyBuffer.size()));
    }
    StepReference deleting(ed, ref::deleteHandOff);
    ed.files.remove(directory + handOffStateFile);
}

// The newest journal whose editor no longer runs. This editor has written
// none yet, so one under its own number is left from an earlier one.
std::optional<std::pair<std::string, JournalRecord>> waitingJournal(Editor& ed) {
    std::optional<std::pair<std::string, JournalRecord>> newest;
    const int self = ed.files.processId();
    for (const std::string& name : journalsIn(ed.files, ed.state.session.work.filesDirectory())) {
        std::optional<JournalRecord> record = readJournalFile(ed.files, name);
        if (!record || (record->processId != self && ed.files.processRunning(record->processId))) continue;
        if (!newest || record->writtenAt > newest->second.writtenAt) newest.emplace(name, std::move(*record));
    }
    return newest;
}

std::string startNameOf(const std::string& commandLine) {
    if (commandLine.empty()) return {};
    return withDefaultExtension(commandLine.substr(0, commandLine.find(' ')));
}

// Brings the journal's text back under its name and at its place, unsaved;
// the journal becomes this editor's own.
void recover(Editor& ed, const std::string& journal, const JournalRecord& record) {
    EditorState& s = ed.state;
    const std::string own = journalName(s.session.work.filesDirectory(), ed.files.processId());
    if (ed.files.resolve(journal) != ed.files.resolve(own)) ed.files.rename(journal, own);
    ed.journal.adopt();
    const std::uint64_t before = ed.doc.revision();
    ed.doc.clear();
    const int count = std::min(static_cast<int>(record.lines.size()), Document::maxLines);
    for (int n = 1; n <= count; ++n) ed.doc.setLine(n, record.lines[static_cast<std::size_t>(n - 1)]);
    ed.doc.setLastLine(count);
    s.session.document.markSaved(before == ed.doc.revision() ? ed.doc.revision() + 1 : before);
    s.session.document.rename(acceptableRestoredName(ed, record.documentName) ? record.documentName : "");
    s.window.setTopLine(Line(std::max(0, record.topLine)));
    s.window.moveCursor(Row(record.cursorRow), Col(record.cursorCol));
}

StartRecovery offerRecovery(Editor& ed) {
    std::optional<std::pair<std::string, JournalRecord>> waiting;
    try {
        waiting = waitingJournal(ed);
    } catch (const DosError&) {
        // A work directory that cannot be looked in is reported when the work file is made.
    }
    if (!waiting) return StartRecovery::none;
    const JournalRecord& record = waiting->second;
    const std::string lesson = record.documentName.empty() ? "UNTITLED" : record.documentName;
    const std::string when = timeOfDay(record.writtenAt);
    const std::string start = startNameOf(ed.commandLine);
    if (!start.empty() && (record.documentName.empty() || ed.files.resolve(start) != ed.files.resolve(record.documentName))) {
        ed.state.menu.addNotice("Unsaved text of " + lesson + " from " + when + " waits: start okupad alone");
        return StartRecovery::waiting;
    }
    if (!askYesNo(ed, "Unsaved text of " + lesson + " from " + when + " found. Recover")) return StartRecovery::declined;
    try {
        recover(ed, waiting->first, record);
    } catch (const DosError&) {
        ed.doc.clear();
        ed.state.session.document.markSaved(ed.doc.revision());
        ed.state.session.document.rename({});
        return StartRecovery::none;
    }
    return StartRecovery::recovered;
}

}  // namespace

SessionStart startSession(Editor& ed) {
    ed.state.insertMode = true;
    SessionStart start;
    std::string startFile;
    const std::string handOff = handOffDirectory(ed);
    if (ed.files.exists(handOff + handOffStateFile)) {
        runStartStep(ed, [&] { restoreHandOff(ed, handOff); });
        startFile = handOff + handOffBufferFile;
    } else {
        startFile = ed.commandLine;
        start.recovery = offerRecovery(ed);
        if (start.recovery == StartRecovery::recovered) startFile.clear();
        const DisplayModes modes = probeDisplayModes(ed);
        ed.console.setMode(0);
        runStartStep(ed, [&] { showLogo(ed, modes); });
        ed.console.setMode(0);
    }
    if (startFile.empty()) return start;
    // The command line's first word names the start file even after a hand-off.
    if (std::size_t blank = ed.commandLine.find(' '); blank != std::string::npos)
        startFile = ed.commandLine.substr(0, blank);
    start.startFile = withDefaultExtension(startFile);
    return start;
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
    const std::vector<std::string> waiting = waitingRescues(ed.files, ed.state.session.work.directory());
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

DisplayModes probeDisplayModes(Editor& ed) {
    DisplayModes available{};
    for (int mode = static_cast<int>(available.size()); mode >= 1; --mode)
        available[mode - 1] = ed.console.setMode(mode);
    return available;
}

void showLogo(Editor& ed, const DisplayModes& modes) {
    if (!modes[logoMode - 1]) return;
    StepReference showing(ed, ref::logo);
    if (ed.files.list("OKULOGO.PCX").empty() || ed.files.list("okupcx.exe").empty()) return;
    ed.console.setMode(logoGraphicsMode);
    ed.processes.runCommand("okupcx okulogo 7,0,0");
    ed.sound.pause(2);
}

}  // namespace okupad
