#pragma once
// An in-process editor on the virtual console: a scripted keyboard, real
// files in a temporary working directory, and recording stand-ins for tunes,
// pauses and outside programs.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor.hpp"
#include "platform/console.hpp"
#include "platform/files.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_key.hpp"
#include "support/pc_key_print.hpp"
#include "platform/processes.hpp"
#include "platform/sound.hpp"
#include "support/temp_dir.hpp"

namespace okupad::test {

// Keys written readably: plain characters, and names in angle brackets:
// <Enter> <Esc> <BS> <Tab> <F1>..<F10> <^F1>..<^F4> <Up> <Down> <Left> <Right>
// <Home> <End> <PgUp> <PgDn> <Ins> <Del> <^A>..<^Z> <A-Q> (ALT keys) <#130>
// (any code), <ext59> (code 0 and any scan code) and <lt> for "<".
std::vector<PcKey> parseKeys(std::string_view script);

struct ScriptEnded {};

class ScriptedKeyboard : public Keyboard {
public:
    void add(std::string_view script);
    void addPaste(std::string text);  // pasted text, as the terminal keyboard hands it over
    void addMouse(MouseReport report);  // a mouse report in console cells
    PcKey readKey() override;
    std::string takePaste() override;
    MouseReport takeMouse() override;
    bool keyWaiting(std::chrono::milliseconds timeout) override;
    bool keyQueued() const override { return !keys_.empty(); }
    std::size_t pending() const { return keys_.size(); }

private:
    std::deque<PcKey> keys_;
    std::deque<std::string> pastes_;
    std::string paste_;
    std::deque<MouseReport> mice_;
    MouseReport mouse_;
};

class RecordingSound : public Sound {
public:
    void play(std::string_view music) override {
        tunes.emplace_back(music);
        if (onPlay) onPlay();
    }
    void pause(int seconds) override { pauses.push_back(seconds); }
    std::function<void()> onPlay;  // lets a test look at the screen while a tune plays
    std::vector<std::string> tunes;
    std::vector<int> pauses;
};

class RecordingProcesses : public Processes {
public:
    void runCommand(const std::string& commandLine) override;
    void runShell() override;
    void replaceWith(const std::string& program, const Environment& settings) override;
    bool onPath(const std::string&) override { return programsOnPath; }
    std::vector<std::string> commands;
    bool programsOnPath = true;  // every outside program is there
    int shells = 0;
    std::vector<std::string> replacements;
    Environment replacementSettings;  // of the last replacement
    std::optional<int> failWith;  // error code thrown by every call when set
};

// Where a TestEditor keeps its files: real ones in its working directory, or
// in memory for a test that looks at no file.
enum class FileStore { disk, memory };

class TestEditor {
public:
    explicit TestEditor(std::string commandLine = {}, FileStore store = FileStore::disk);
    explicit TestEditor(FileStore store) : TestEditor({}, store) {}
    explicit TestEditor(std::unique_ptr<Files> fileService, std::string commandLine = {});
    // Runs start-up and then the keys until the script runs out.
    void start(std::string_view script = {});
    // Continues the main loop with more keys (after start).
    void send(std::string_view script);

    std::string row(int r) const { return console.rowText(r); }
    // The cursor's document line, as the status line shows it, and the line
    // above the window that this and the cursor's row give.
    int shownLine() const;
    int shownTopLine() const { return shownLine() - console.cursorRow() + 1; }
    // The document name between the brackets of the status line ("UNTITLED" without a name).
    std::string shownDocumentName() const;
    const Cell& cell(int r, int c) const { return console.cellAt(r, c); }
    std::optional<int> exitStatus;  // set when the program ended

    WorkDirectory dir;  // first: the editor works inside it
    // A rescue that falls back to $HOME, or one waiting there, stays inside the test.
    ScopedEnv home{"HOME", (dir.path() / "home").string()};
    Console console;
    ScriptedKeyboard keys;
    std::unique_ptr<Files> files;
    RecordingSound sound;
    RecordingProcesses processes;
    Editor ed;

private:
    void run(bool fromStart);
};

}  // namespace okupad::test
