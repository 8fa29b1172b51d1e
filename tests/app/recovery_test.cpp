#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>

#include "core/journal.hpp"
#include "platform/posix_files.hpp"
#include "support/child_process.hpp"
#include "support/harness.hpp"
#include "support/menu_texts.hpp"

namespace okupad::test {
namespace {

// Above the largest process number Linux hands out: no editor runs as it.
constexpr int endedEditor = 99999999;

std::string ownJournal() { return "okupad-" + std::to_string(::getpid()) + ".jnl"; }

std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

JournalRecord leftBehind(std::string name, std::vector<std::string> lines) {
    JournalRecord record;
    record.processId = endedEditor;
    record.writtenAt = 1700000000;
    record.documentName = std::move(name);
    record.topLine = 0;
    record.cursorRow = 3;
    record.cursorCol = 5;
    record.lines = std::move(lines);
    return record;
}

void plant(TestEditor& t, const JournalRecord& record, const std::string& name = "okupad-99999999.jnl") {
    writeJournalFile(*t.files, name, record);
}

std::string question(const std::string& lesson) {
    return padded("Unsaved text of " + lesson + " from " + timeOfDay(1700000000) + " found. Recover (Y/N)");
}

// A pause records the text, the row being typed and the name; the file is
// the owner's alone; a save, F8 and undoing back to the saved text remove it.
TEST(Journal, APauseRecordsTheTextAndSavingOrClearingRemovesIt) {
    TestEditor t("LESSON1");
    t.dir.write("LESSON1.OKU", "first\r\nsecond\r\n");
    t.start("<Down><End> more<Down>typed");
    const std::optional<JournalRecord> record = readJournalFile(*t.files, ownJournal());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->documentName, "LESSON1.OKU");
    EXPECT_EQ(record->lines, (std::vector<std::string>{"first", "second more", "           typed"}));
    EXPECT_EQ(record->cursorRow, 4);
    EXPECT_EQ(record->cursorCol, 17);
    EXPECT_EQ(record->processId, ::getpid());
    struct stat st{};
    ASSERT_EQ(::stat((t.dir / ownJournal()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    struct Case {
        const char* keys;
        const char* removedBy;
    };
    for (Case c : {Case{"<F7><Enter>RY", "a save"}, Case{"<F8>Y", "F8"}}) {
        TestEditor u("LESSON1");
        u.dir.write("LESSON1.OKU", "first\r\n");
        u.start("x");
        ASSERT_TRUE(u.dir.exists(ownJournal())) << c.removedBy;
        u.send(c.keys);
        EXPECT_FALSE(u.dir.exists(ownJournal())) << c.removedBy;
    }
}

// Nothing changed, nothing written: moving about writes no journal.
TEST(Journal, NoTextChangedWritesNone) {
    TestEditor t("LESSON1");
    t.dir.write("LESSON1.OKU", "first\r\nsecond\r\n");
    t.start("<Down><End><Up>");
    t.send("");
    EXPECT_FALSE(t.dir.exists(ownJournal()));
}

TEST(Recovery, YesBringsTheTextBackUnderItsNameAndPlaceUnsaved) {
    TestEditor t;
    t.dir.write("LESSON1.OKU", "old\r\n");
    plant(t, leftBehind("LESSON1.OKU", {"one", "two", "three"}));
    t.start("Y");
    EXPECT_EQ(t.shownDocumentName(), "LESSON1.OKU");
    EXPECT_EQ(t.row(2).substr(0, 5), "one  ");
    EXPECT_EQ(t.row(4).substr(0, 5), "three");
    EXPECT_EQ(t.console.cursorRow(), 3);
    EXPECT_EQ(t.console.cursorCol(), 5);
    // The journal is this editor's own now, and the text counts as unsaved.
    EXPECT_FALSE(t.dir.exists("okupad-99999999.jnl"));
    EXPECT_TRUE(t.dir.exists(ownJournal()));
    t.send("<Esc>");
    EXPECT_EQ(t.row(25).substr(0, 23), "Save document (Y/n) Yes");
    t.send("<F7><Enter>RY");
    EXPECT_EQ(t.dir.read("LESSON1.OKU"), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(t.dir.read("LESSON1.BAK"), "old\r\n");
    EXPECT_FALSE(t.dir.exists(ownJournal()));
}

// No keeps the journal for the next start; this editor's own text never
// replaces it.
TEST(Recovery, NoKeepsItForTheNextStart) {
    const JournalRecord record = leftBehind("LESSON1.OKU", {"kept"});
    std::string planted;
    {
        TestEditor t;
        plant(t, record);
        planted = t.dir.read("okupad-99999999.jnl");
        t.start("N");
        EXPECT_EQ(t.shownDocumentName(), "UNTITLED");
        t.send("new text");
        EXPECT_EQ(t.dir.read("okupad-99999999.jnl"), planted);
        EXPECT_TRUE(t.dir.exists(ownJournal()));
    }
    TestEditor again;
    again.dir.write("okupad-99999999.jnl", planted);
    again.start();
    EXPECT_EQ(again.row(25), question("LESSON1.OKU"));
}

// The start names the same lesson: asked. Another lesson: row 25 says that
// text waits. A journal of an editor still running, or a damaged one: nothing.
TEST(Recovery, WhatTheStartAsks) {
    struct Case {
        const char* commandLine;
        int processId;
        const char* damage;
        const char* row25;
    };
    const std::string asked = question("LESSON1.OKU");
    const std::string waits = "Unsaved text of LESSON1.OKU from " + timeOfDay(1700000000) + " waits";
    for (Case c : {Case{"lesson1", endedEditor, nullptr, asked.c_str()},
                   Case{"OTHER", endedEditor, nullptr, waits.c_str()},
                   Case{"", static_cast<int>(::getppid()), nullptr, nullptr},
                   Case{"", endedEditor, "cut", nullptr}}) {
        TestEditor t(c.commandLine);
        t.dir.write("LESSON1.OKU", "old\r\n");
        t.dir.write("OTHER.OKU", "other\r\n");
        JournalRecord record = leftBehind("LESSON1.OKU", {"one", "two"});
        record.processId = c.processId;
        plant(t, record);
        if (c.damage) {
            const std::string whole = t.dir.read("okupad-99999999.jnl");
            t.dir.write("okupad-99999999.jnl", whole.substr(0, whole.size() - 5));
        }
        t.start();
        if (c.row25) {
            EXPECT_NE(t.row(25).find(c.row25), std::string::npos) << c.commandLine << "\n" << t.row(25);
        } else {
            EXPECT_EQ(t.row(25).find("Unsaved text"), std::string::npos) << t.row(25);
        }
    }
}

// The return from a lesson run restores from the hand-off and asks nothing.
TEST(Recovery, TheReturnFromALessonRunAsksNothing) {
    TestEditor t;
    plant(t, leftBehind("LESSON1.OKU", {"one"}));
    t.dir.write("OKUBUFF.ACE", "run text\r\n");
    t.dir.write("OKUPASS.ACE", "LESSON1.OKU\r\n0 1\r\n0\r\n");
    t.start();
    EXPECT_EQ(t.row(2).substr(0, 8), "run text");
    EXPECT_EQ(t.row(25).find("Unsaved text"), std::string::npos) << t.row(25);
}

// Kills the process after the journal's first line went to its new file.
class KillingJournalFiles : public PosixFiles {
public:
    FileHandle openPrivate(const std::string& name, Flush flush) override {
        FileHandle file = PosixFiles::openPrivate(name, flush);
        if (armed) target_ = file;
        return file;
    }
    void writeLine(FileHandle file, const std::string& text) override {
        PosixFiles::writeLine(file, text);
        if (file == target_) ::raise(SIGKILL);
    }
    bool armed = false;

private:
    std::optional<FileHandle> target_;
};

TEST(Journal, AKillWhileItIsWrittenLeavesThePreviousWhole) {
    auto owned = std::make_unique<KillingJournalFiles>();
    KillingJournalFiles& files = *owned;
    TestEditor t(std::move(owned));
    std::string before;
    const ChildOutcome outcome = inChild([&] {
        t.start("first");
        before = t.dir.read(ownJournal());
        files.armed = true;
        t.send(" second");
        return std::string("the journal was written");
    });
    EXPECT_EQ(outcome.signal, SIGKILL) << outcome.output;
    // The child's journal carries the child's process number.
    std::vector<std::string> journals = journalsIn(*t.files, "");
    ASSERT_EQ(journals.size(), 1u);
    const std::optional<JournalRecord> record = readJournalFile(*t.files, journals[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->lines, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace okupad::test
