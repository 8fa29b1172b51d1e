#pragma once
// The real editor in a tmux pane of 80 x 25, for end-to-end tests.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace okupad::test {

class TmuxSession {
public:
    // Starts `command` (run by /bin/sh) in `directory` on a private tmux server.
    TmuxSession(const std::filesystem::path& directory, const std::string& command,
                const std::string& term = "tmux-256color");
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys go at once, with no pause: a key that answers what an earlier key
    // brings up is sent after waiting for it, or it may arrive too soon (a key
    // close behind Esc is read with it as an ALT key).
    void keys(const std::vector<std::string>& tmuxKeys);  // tmux key names: Enter, F7, C-k, Up ...
    void type(const std::string& text);                    // literal text
    std::vector<std::string> screen();                     // 25 rows as UTF-8
    // Waits until `predicate(screen())` holds; false on timeout.
    template <typename Predicate>
    bool waitFor(Predicate predicate, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        auto until = std::chrono::steady_clock::now() + timeout;
        do {
            if (predicate(screen())) return true;
            pause();
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }
    bool waitForText(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool paneDead();  // the program in the pane has ended
    int panePid();
    int editorPid();  // the editor: the pane's process itself or one of its children
    void resize(int cols, int rows);
    // `bytes` pasted as the terminal pastes them: bracketed when the program asked for it.
    void paste(const std::string& bytes);
    bool bellRung();  // since the window was last looked at by a client
    std::string tmux(const std::string& arguments);  // runs a tmux command on this server
    const std::string& socket() const { return socket_; }

private:
    static void pause();
    std::string socket_;
};

std::string editorBinary();
bool tmuxAvailable();

}  // namespace okupad::test
