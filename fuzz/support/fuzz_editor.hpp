#pragma once
// An in-process editor for fuzz targets: keys taken from the fuzz input,
// files kept inside a private scratch directory, and silent stand-ins for
// sound and outside programs. A broken invariant aborts, which the fuzzer
// reports as a crash together with the input.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/editor.hpp"
#include "platform/console.hpp"
#include "platform/posix_files.hpp"
#include "platform/keyboard.hpp"
#include "platform/processes.hpp"
#include "platform/sound.hpp"

namespace okupad::fuzz {

// Prints the failed condition and aborts.
[[noreturn]] void fail(const char* what, const char* file, int line);
#define OKUPAD_FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::okupad::fuzz::fail(#condition, __FILE__, __LINE__))

struct InputEnded {};

// Keys in the PC form from raw bytes: a byte 0 and the byte after it make an
// extended key, every other byte is that character. `beforeKey` runs before
// each key is handed out.
class ByteKeyboard : public Keyboard {
public:
    explicit ByteKeyboard(std::string_view bytes) : rest_(bytes) {}
    PcKey readKey() override;
    std::string takePaste() override { return {}; }
    okupad::MouseReport takeMouse() override { return {}; }
    bool keyWaiting(std::chrono::milliseconds timeout) override;
    bool keyQueued() const override { return !rest_.empty(); }
    std::function<void()> beforeKey;

private:
    std::string_view rest_;
};

// A fresh temporary directory that is the working directory while it lives.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The real file service, refusing (error 76) every name that leads outside
// `root`: fuzzed names must not touch the rest of the machine.
class SandboxFiles : public PosixFiles {
public:
    explicit SandboxFiles(std::filesystem::path root) : root_(std::move(root)) {}
    FileHandle open(const std::string& name, FileMode mode) override;
    bool exists(const std::string& name) override;
    void remove(const std::string& name) override;
    void rename(const std::string& from, const std::string& to) override;
    std::vector<std::string> list(const std::string& pattern) override;
    void keepCopy(const std::string& name, const std::string& copyName) override;

private:
    void confine(const std::string& name) const;
    std::filesystem::path root_;
};

class QuietSound : public Sound {
public:
    void play(std::string_view) override {}
    void pause(int) override {}
};

class QuietProcesses : public Processes {
public:
    void runCommand(const std::string&) override {}
    void runShell() override {}
    void replaceWith(const std::string& program, const Environment& settings) override;
    bool onPath(const std::string&) override { return false; }
};

// Fuzz bytes as the text of one prompt answer: without the keys that end a
// prompt (Enter, Esc) or begin an extended key.
std::string promptText(std::string_view bytes);

// The invariants every key must leave intact, and the cursor row at the loop's top.
void checkInvariants(const Editor& ed);

class FuzzEditor {
public:
    explicit FuzzEditor(std::string_view keys, std::string commandLine = {});
    // Starts up and runs the main loop, with the error recovery, until the
    // keys run out or the program ends; the invariants are checked throughout.
    void run();

    ScratchDirectory dir;  // first: the editor works inside it
    Console console;
    ByteKeyboard keys;
    SandboxFiles files;
    QuietSound sound;
    QuietProcesses processes;
    Editor ed;
};

}  // namespace okupad::fuzz
