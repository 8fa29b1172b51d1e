#include "support/tmux_session.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace okupad::test {

namespace {

std::string quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string processName(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

std::string capture(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("popen failed: " + command);
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
    pclose(pipe);
    return output;
}

}  // namespace

std::string editorBinary() { return OKUPAD_BINARY; }

bool tmuxAvailable() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::filesystem::path& directory, const std::string& command,
                         const std::string& term) {
    static int counter = 0;
    // A socket path of its own: tmux leaves the socket behind when its server
    // ends, so the destructor removes it.
    socket_ = (std::filesystem::temp_directory_path() /
               ("okupad-tmux-" + std::to_string(getpid()) + "-" + std::to_string(++counter)))
                  .string();
    tmux("-f /dev/null new-session -d -x 80 -y 25 -c " + quote(directory.string()) +
         " \\; set-option -g default-terminal " + term + " \\; set-option -sg escape-time 0" +
         " \\; set-option -g remain-on-exit on \\; set-option -g status off");
    // The first session was made before the options: run the editor in a
    // fresh window, with a $HOME inside the test's directory for the rescues.
    tmux("new-window -k -t 0 -c " + quote(directory.string()) + " " +
         quote("env LANG=C.UTF-8 LC_ALL=C.UTF-8 OKUPAD_TEMPO=0 HOME=" + quote((directory / "home").string()) + " " +
               command));
}

TmuxSession::~TmuxSession() {
    tmux("kill-server");
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
}

std::string TmuxSession::tmux(const std::string& arguments) {
    return capture("tmux -S " + quote(socket_) + " " + arguments + " 2>/dev/null");
}

void TmuxSession::keys(const std::vector<std::string>& tmuxKeys) {
    for (const std::string& key : tmuxKeys) tmux("send-keys -t 0 " + key);
}

void TmuxSession::type(const std::string& text) {
    tmux("send-keys -t 0 -l " + quote(text));
}

std::vector<std::string> TmuxSession::screen() {
    std::istringstream text(tmux("capture-pane -p -t 0"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(text, line);) rows.push_back(line);
    rows.resize(25);
    return rows;
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
    return waitFor(
        [&](const std::vector<std::string>& rows) {
            for (const std::string& row : rows)
                if (row.find(text) != std::string::npos) return true;
            return false;
        },
        timeout);
}

// tmux marks a pane dead when its terminal closes and learns the exit status
// when it reaps the process, which this tmux sometimes leaves until another
// child of its own ends: a short one started here makes it reap.
bool TmuxSession::paneDead() {
    const std::string query = "display-message -p -t 0 '#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}'";
    std::string state = tmux(query);
    if (state == "1:\n") {
        tmux("run-shell true");
        state = tmux(query);
    }
    return state.rfind("1:", 0) == 0 && state != "1:\n";
}

int TmuxSession::panePid() { return std::stoi("0" + tmux("display-message -p -t 0 '#{pane_pid}'")); }

int TmuxSession::editorPid() {
    const int pane = panePid();
    if (processName(pane) == "okupad") return pane;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: the name may hold blanks, so read after the last ')'.
        std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        int parent = 0;
        rest >> state >> parent;
        if (parent == pane && processName(std::stoi(name)) == "okupad") return std::stoi(name);
    }
    return 0;
}

void TmuxSession::resize(int cols, int rows) {
    tmux("resize-window -t 0 -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

void TmuxSession::paste(const std::string& bytes) {
    const std::filesystem::path file = socket_ + ".paste";
    std::ofstream(file, std::ios::binary) << bytes;
    // -r: the line feeds go as they are, not turned into carriage returns.
    tmux("load-buffer -b paste " + quote(file.string()) + " \\; paste-buffer -p -r -d -b paste -t 0");
    std::filesystem::remove(file);
}

bool TmuxSession::bellRung() { return tmux("display-message -p -t 0 '#{window_bell_flag}'") == "1\n"; }

void TmuxSession::pause() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

}  // namespace okupad::test
