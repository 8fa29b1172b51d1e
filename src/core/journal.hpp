#pragma once
// The recovery journal: while the text differs from what was last loaded or
// saved, a file of this editor's own beside the work files holds it with the
// lesson's name and the window's place, so that an editor killed outright
// loses at most the last second of typing. A later start offers it back.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.hpp"

namespace okupad {

struct Editor;

// What a journal file holds.
struct JournalRecord {
    int processId = 0;          // the editor that wrote it
    std::int64_t writtenAt = 0; // seconds since the epoch
    std::string documentName;
    int topLine = 0;
    int cursorRow = 1;
    int cursorCol = 1;
    std::vector<std::string> lines;
};

// The journal's name for the editor of that process number.
std::string journalName(const std::string& workDirectory, int processId);
// Every journal file of the work directory, by name.
std::vector<std::string> journalsIn(Files& files, const std::string& workDirectory);
// Replaces the file whole: a kill during the write leaves what it held.
void writeJournalFile(Files& files, const std::string& name, const JournalRecord& record);
// Nothing when the file is missing, damaged or cut short.
std::optional<JournalRecord> readJournalFile(Files& files, const std::string& name);
// "14:03", the local time of day the record was written.
std::string timeOfDay(std::int64_t secondsSinceEpoch);

// This editor's journal: whether it is on disk and what it last recorded.
class Journal {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{1000};

    enum class Need { nothing, remove, write };
    // What the text asks of the journal now; for a write, `wait` is how long
    // it must still wait to keep to one write a second.
    Need need(const Editor& ed, std::chrono::milliseconds& wait) const;
    // Writes the journal; a failure is returned as its message, and only
    // the first of a run of failures is.
    std::optional<std::string> write(Editor& ed);
    // Removes the journal if it is on disk; failures are ignored.
    void remove(Editor& ed);
    // A recovered journal renamed to this editor's name is on disk.
    void adopt();

private:
    struct Picture {
        std::uint64_t revision = 0;
        std::optional<std::string> typedRow;
        std::string documentName;
        bool operator==(const Picture&) const = default;
    };
    static Picture pictureOf(const Editor& ed);
    static JournalRecord recordOf(const Editor& ed);

    bool onDisk_ = false;
    std::optional<Picture> written_;
    std::optional<Clock::time_point> lastAttempt_;
    bool failing_ = false;
};

}  // namespace okupad
