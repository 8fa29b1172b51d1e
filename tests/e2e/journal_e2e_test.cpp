/*
 * Checks that the editor's journal brings back text that was never saved, and that a journal which
 * cannot be written does not stop the typing. One test ends the editor with SIGKILL, which no
 * handler can catch, and recovers the text at the next start; the other fills a small disk and
 * later makes room on it. The journal's name contains the editor's process id, so the id is read
 * while the editor runs. Its contents are polled, since they reach the disk some time after the
 * keys.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

class KillNine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
    std::string journalOf(int pid) const { return "okupad-" + std::to_string(pid) + ".jnl"; }
    // Polls the disk rather than the pane: the screen passed to the condition is ignored. The file
    // is read only once it exists, and a journal still lacking the text just means another round.
    bool journalHolds(TmuxSession& tmux, int pid, const std::string& text) {
        return tmux.waitFor([&](const std::vector<std::string>&) {
            return dir.exists(journalOf(pid)) && dir.read(journalOf(pid)).find(text) != std::string::npos;
        });
    }
    // Looks at the extension and not at one process id, so it covers the killed editor's journal
    // as well as that of the editor which recovered the text.
    bool noJournalLeft() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().extension() == ".jnl") return false;
        return true;
    }
    WorkDirectory dir;
};

// Typing and a paste, then a pause long enough for the
// journal, then kill -9: the next start offers the text back, and Y shows
// exactly what was on the screen, under the lesson's name, unsaved.
TEST_F(KillNine, TheNextStartRecoversTheTextOnTheScreen) {
    dir.write("LESSON1.OKU", "saved one\r\nsaved two\r\nsaved three\r\n");
    // Declared outside the block so that the picture survives the first session, which is closed
    // before the next editor starts.
    std::vector<std::string> before;
    {
        TmuxSession tmux(dir.path(), editorBinary() + " LESSON1");
        ASSERT_TRUE(tmux.waitForText("<LESSON1.OKU>"));
        const int pid = tmux.editorPid();
        ASSERT_NE(pid, 0);
        tmux.keys({"Down"});
        tmux.type("new ");
        tmux.paste("pasted line\r");
        tmux.type("typed last");
        ASSERT_TRUE(tmux.waitForText("typed last"));
        // Without this wait the kill could come before the last words are in the journal, and the
        // recovered text would be short.
        ASSERT_TRUE(journalHolds(tmux, pid, "typed last"));
        before = tmux.screen();
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return tmux.paneDead(); }));
    }
    EXPECT_EQ(dir.read("LESSON1.OKU"), "saved one\r\nsaved two\r\nsaved three\r\n");
    TmuxSession tmux(dir.path(), editorBinary());
    ASSERT_TRUE(tmux.waitForText("Unsaved text of LESSON1.OKU from")) << tmux.tmux("capture-pane -p");
    tmux.type("Y");
    ASSERT_TRUE(tmux.waitForText("<LESSON1.OKU>"));
    ASSERT_TRUE(tmux.waitForText("typed last"));
    const std::vector<std::string> after = tmux.screen();
    // Only the text rows are compared: row 1 holds the status line and row 25 is used for
    // messages.
    for (int row = 2; row <= 23; ++row) EXPECT_EQ(after[row - 1], before[row - 1]) << "row " << row;
    tmux.keys({"F7"});
    ASSERT_TRUE(tmux.waitForText("File to be saved"));
    // Enter alone accepts the lesson's own name, which is why the question about replacing it
    // follows.
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("(R)eturn"));
    tmux.type("R");
    ASSERT_TRUE(tmux.waitForText("exists. Replace"));
    tmux.type("Y");
    // The typing began at the start of the second line. The Enter in the paste split it there,
    // leaving "new pasted line" above and "typed last" directly before "saved two".
    const std::string saved = "saved one\r\nnew pasted line\r\ntyped lastsaved two\r\nsaved three\r\n";
    // The backup comes first; the lesson is replaced a moment later.
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) {
        return dir.exists("LESSON1.BAK") && dir.read("LESSON1.OKU") == saved;
    })) << dir.read("LESSON1.OKU");
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return noJournalLeft(); }));
}

// A work directory on a small disk that is full: the journal cannot be
// written, row 25 says so once, and typing goes on; once there is room the
// journal catches up with all of it.
TEST(FullWorkDisk, EditingGoesOnAndRow25SaysOnceThatTheJournalCannotBeWritten) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    WorkDirectory dir;
    std::filesystem::create_directory(dir / "small");
    // Locals are destroyed in reverse order, so the editor's session ends before the disk goes,
    // and the disk goes before the directory that holds it.
    SmallDisk disk((dir / "small").string(), 64);
    if (disk.refused()) GTEST_SKIP() << *disk.refused();
    const std::filesystem::path work = dir / "small";
    std::ofstream(work / "LESSON1.OKU", std::ios::binary) << "saved line\r\n";
    {
        std::ofstream filler(work / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        // Flushing each block makes a full disk show at once: the stream fails and the next write
        // ends the loop. The bound of 128 blocks, 128 KiB, stops it in any case.
        for (int i = 0; i < 128 && filler.write(block.data(), block.size()); ++i) filler.flush();
    }
    TmuxSession tmux(work, editorBinary() + " LESSON1");
    ASSERT_TRUE(tmux.waitForText("<LESSON1.OKU>")) << tmux.tmux("capture-pane -p");
    tmux.type("one ");
    ASSERT_TRUE(tmux.waitForText("cannot be written")) << tmux.tmux("capture-pane -p");
    tmux.type("two ");
    ASSERT_TRUE(tmux.waitForText("one two saved line"));
    // The first notice must be gone before the next wait, which would otherwise take it for a
    // second one.
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return rows[24].find("cannot be written") == std::string::npos;
    })) << "typing goes on past the notice";
    // Past the journal's second, with the text changed again: no second notice.
    EXPECT_FALSE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return rows[24].find("cannot be written") != std::string::npos;
    }, std::chrono::milliseconds(2500)));

    std::filesystem::remove(work / "filler");
    tmux.type("three");
    const std::string journal = "okupad-" + std::to_string(tmux.editorPid()) + ".jnl";
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) {
        // The file is opened anew in each round. If it does not exist yet, the stream yields an
        // empty string and the polling goes on.
        std::ifstream in(work / journal, std::ios::binary);
        const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The words typed while the disk was full must be there too, not just "three", which
        // stands directly before the lesson's own text.
        return held.find("one two threesaved line") != std::string::npos;
    })) << tmux.tmux("capture-pane -p");
    EXPECT_EQ(tmux.screen()[24].find("cannot be written"), std::string::npos);
}

}  // namespace
}  // namespace okupad::test
