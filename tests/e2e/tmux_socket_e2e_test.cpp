/*
 * Checks that the socket file of a tmux session is gone once the session object is destroyed,
 * whether its server still runs then or was killed before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/harness.hpp"
#include "support/tmux_session.hpp"

namespace okupad::test {
namespace {

TEST(TmuxSessions, LeaveNoSocketBehind) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    WorkDirectory dir;
    for (const bool serverEndsFirst : {false, true}) {
        SCOPED_TRACE(serverEndsFirst ? "server ended before the session" : "session ends the server");
        std::string socket;
        {
            TmuxSession tmux(dir.path(), editorBinary());
            ASSERT_TRUE(tmux.waitForText("<UNTITLED>"));
            socket = tmux.socket();
            EXPECT_TRUE(std::filesystem::exists(socket));
            if (serverEndsFirst) tmux.tmux("kill-server");
        }
        // The inner block has ended by now, so the destructor of the session has run.
        EXPECT_FALSE(std::filesystem::exists(socket));
    }
}

}  // namespace
}  // namespace okupad::test
