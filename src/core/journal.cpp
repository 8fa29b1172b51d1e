/*
 * Keeps a recovery copy of the text on disk and reads such copies back. The current picture
 * (revision, typed row, lesson name) is compared with the one last written to decide between
 * writing, removing and doing nothing. A write turns the editor into a record and stores it under
 * a name made from the process id. The file is plain lines between a header and a trailer, so
 * writer and reader must keep the same order of fields.
 */
#include "core/journal.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "core/editor.hpp"
#include "model/text_form.hpp"
#include "platform/dos_error.hpp"

namespace okupad {

namespace {

constexpr const char* header = "OKUPAD recovery 1";
constexpr const char* trailer = "OKUPAD recovery end";
constexpr std::size_t lineLimit = 4096;

// The cursor's row as typed: its cells, then what the line holds past them.
std::string typedRowText(const Editor& ed) {
    const Window& w = ed.state.window;
    return TypedRow::textOf(ed.console, w.cursorRow(), ed.doc, w.cursorLine());
}

// Takes the whole line or nothing: "12" gives 12, while "12x", " 12", an empty line and a number
// too large for the type give none.
template <typename Number>
std::optional<Number> numberOf(const std::string& line) {
    Number value{};
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string journalName(const std::string& workDirectory, int processId) {
    return workDirectory + "okupad-" + std::to_string(processId) + ".jnl";
}

std::vector<std::string> journalsIn(Files& files, const std::string& workDirectory) {
    std::vector<std::string> names = files.list(workDirectory + "okupad-*.jnl");
    std::transform(names.begin(), names.end(), names.begin(), [&](const std::string& bare) { return workDirectory + bare; });
    return names;
}

void writeJournalFile(Files& files, const std::string& name, const JournalRecord& record) {
    const FileHandle file = files.openPrivate(name, Files::Flush::toDisk);
    try {
        files.writeLine(file, header);
        files.writeLine(file, std::to_string(record.processId));
        files.writeLine(file, std::to_string(record.writtenAt));
        files.writeLine(file, record.documentName);
        files.writeLine(file, std::to_string(record.topLine));
        files.writeLine(file, std::to_string(record.cursorRow));
        files.writeLine(file, std::to_string(record.cursorCol));
        files.writeLine(file, std::to_string(record.lines.size()));
        for (const std::string& line : record.lines) files.writeLine(file, line);
        files.writeLine(file, trailer);
    } catch (const DosError&) {
        // The normal close is reached only when every line was written; after a failure the file
        // goes to discard instead and the caller still gets the error.
        files.discard(file);
        throw;
    }
    files.close(file);
}

std::optional<JournalRecord> readJournalFile(Files& files, const std::string& name) {
    // Stays empty if the open itself fails, which tells the handler below whether there is a
    // handle to close.
    std::optional<FileHandle> file;
    try {
        file = files.open(name, FileMode::read);
        auto next = [&] { return files.readLine(*file, lineLimit); };
        JournalRecord record;
        // Damage is thrown as a DosError so that it takes the same way out as a failed read: the
        // file is closed and nothing is returned.
        if (next() != header) throw DosError(err::badArgument);
        std::optional<int> id = numberOf<int>(next());
        std::optional<std::int64_t> written = numberOf<std::int64_t>(next());
        record.documentName = next();
        std::optional<int> top = numberOf<int>(next());
        std::optional<int> row = numberOf<int>(next());
        std::optional<int> col = numberOf<int>(next());
        std::optional<int> count = numberOf<int>(next());
        // The count is checked before it drives the loop below, so a damaged figure can neither be
        // negative nor ask for more lines than a document holds.
        if (!id || !written || !top || !row || !col || !count || *count < 0 || *count > Document::maxLines)
            throw DosError(err::badArgument);
        record.processId = *id;
        record.writtenAt = *written;
        record.topLine = *top;
        record.cursorRow = *row;
        record.cursorCol = *col;
        for (int i = 0; i < *count; ++i) record.lines.push_back(next());
        // The trailer must come right after the counted lines: with a count of 3, the fourth line
        // read after the count has to be it.
        if (next() != trailer) throw DosError(err::badArgument);
        files.close(*file);
        return record;
    } catch (const DosError&) {
        closeQuietly(files, file);
        return std::nullopt;
    }
}

std::string timeOfDay(std::int64_t secondsSinceEpoch) {
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr) return "?";
    // Five characters such as 14:03 and the closing zero fit in the eight.
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

Journal::Picture Journal::pictureOf(const Editor& ed) {
    Picture picture{ed.doc.revision(), std::nullopt, ed.state.session.document.name()};
    // The revision alone would miss typing that still waits on the screen, so the row's text is
    // part of the comparison.
    if (ed.typedRow.typed()) picture.typedRow = typedRowText(ed);
    return picture;
}

JournalRecord Journal::recordOf(const Editor& ed) {
    const Window& w = ed.state.window;
    JournalRecord record;
    record.processId = ed.files.processId();
    record.writtenAt = static_cast<std::int64_t>(std::time(nullptr));
    record.documentName = ed.state.session.document.name();
    record.topLine = w.topLine();
    record.cursorRow = w.cursorRow();
    record.cursorCol = w.cursorCol();
    int last = ed.doc.lastLine();
    const int typedLine = w.cursorLine();
    const bool typed = ed.typedRow.typed() && typedLine >= 1 && typedLine <= Document::maxLines;
    if (typed) last = std::max(last, typedLine);
    record.lines.reserve(static_cast<std::size_t>(last));
    for (int n = 1; n <= last; ++n) record.lines.push_back(typed && n == typedLine ? typedRowText(ed) : ed.doc.line(n));
    return record;
}

// Sets wait only when the answer is write; for the other answers the caller's value is left as it
// was.
Journal::Need Journal::need(const Editor& ed, std::chrono::milliseconds& wait) const {
    const bool unsaved = ed.doc.revision() != ed.state.session.document.savedRevision() || ed.typedRow.typed();
    // An empty text has nothing to recover: F8 leaves none.
    const bool empty = ed.doc.lastLine() == 0 && !ed.typedRow.typed();
    if (!unsaved || empty) return onDisk_ ? Need::remove : Need::nothing;
    if (written_ && *written_ == pictureOf(ed)) return Need::nothing;
    wait = std::chrono::milliseconds(0);
    if (lastAttempt_) {
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *lastAttempt_);
        // An attempt 300 ms ago leaves 700 ms to wait. Failed attempts count too, since write
        // notes the time before it tries.
        if (since < interval) wait = interval - since;
    }
    return Need::write;
}

std::optional<std::string> Journal::write(Editor& ed) {
    const std::string name = journalName(ed.state.session.work.filesDirectory(), ed.files.processId());
    lastAttempt_ = Clock::now();
    const Picture picture = pictureOf(ed);
    try {
        writeJournalFile(ed.files, name, recordOf(ed));
    } catch (const DosError& e) {
        // The picture counts as written: the next try comes with the next change.
        written_ = picture;
        // The exchange sets the flag and yields its old value, so a second failure in a row is
        // silent; a success clears it and lets a later failure be reported again.
        if (std::exchange(failing_, true)) return std::nullopt;
        return "Recovery file " + name + " cannot be written (error " + numberItem(e.code()) + ")";
    }
    onDisk_ = true;
    failing_ = false;
    written_ = picture;
    return std::nullopt;
}

void Journal::remove(Editor& ed) {
    // Without a picture, the next unsaved text counts as unwritten even if it equals what the
    // removed file held.
    written_.reset();
    if (!std::exchange(onDisk_, false)) return;
    removeQuietly(ed.files, journalName(ed.state.session.work.filesDirectory(), ed.files.processId()));
}

// Because no picture is kept, need next asks for a write if the text is unsaved, and for the
// removal of the adopted file if it is saved or empty.
void Journal::adopt() {
    onDisk_ = true;
    written_.reset();
}

}  // namespace okupad
