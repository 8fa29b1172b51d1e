/*
 * Runs the editor without a terminal: a script of keys goes in, and the screen, sounds, processes
 * and files can be examined afterwards. parseKeys turns the script into keys, ScriptedKeyboard
 * hands them out one by one, and an empty queue throws ScriptEnded, which unwinds the editor back
 * to TestEditor::run. The editor state survives this, so a test can call start once and then send
 * more keys. RecordingProcesses notes what would have been run instead of running it.
 */
#include "support/harness.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/main_loop.hpp"
#include "app/startup.hpp"
#include "model/editor_error.hpp"
#include "platform/posix_files.hpp"
#include "support/memory_files.hpp"

namespace okupad::test {

namespace {

const std::map<std::string, PcKey>& namedKeys() {
    static const std::map<std::string, PcKey> names = [] {
        std::map<std::string, PcKey> m = {
            {"Enter", key::enter},   {"Esc", key::esc},       {"BS", key::backspace},  {"Tab", key::tab},
            {"lt", PcKey::character('<')},
            {"Up", key::up},         {"Down", key::down},     {"Left", key::left},     {"Right", key::right},
            {"Home", key::home},     {"End", key::end},       {"PgUp", key::pgUp},     {"PgDn", key::pgDn},
            {"Ins", key::ins},       {"Del", key::del},
            {"^F1", key::ctrlF1},    {"^F2", key::ctrlF2},    {"^F3", key::ctrlF3},    {"^F4", key::ctrlF4},
            {"F1", key::f1},         {"F2", key::f2},         {"F3", key::f3},         {"F4", key::f4},
            {"F5", key::f5},         {"F6", key::f6},         {"F7", key::f7},         {"F8", key::f8},
            {"F9", key::f9},         {"F10", key::f10},
        };
        // The control keys are named by capital letters only, so <^S> is known and <^s> is refused
        // as unknown.
        for (char c = 'A'; c <= 'Z'; ++c) m.emplace(std::string("^") + c, key::ctrl(c));
        for (const AltKey& k : builtInAltKeys())
            m.emplace(std::string("A-") + k.keyName, PcKey::extended(static_cast<unsigned char>(k.scanCode)));
        return m;
    }();
    return names;
}

}  // namespace

// Plain characters stand for themselves and <...> names a key, so a typed < must be written <lt>.
// <#65> gives the character with code 65, and <ext59> the extended key with code 59. An unclosed
// or unknown name throws.
std::vector<PcKey> parseKeys(std::string_view script) {
    std::vector<PcKey> keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '<') {
            keys.push_back(PcKey::character(static_cast<unsigned char>(script[i])));
            continue;
        }
        std::size_t close = script.find('>', i + 1);
        if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name");
        std::string name(script.substr(i + 1, close - i - 1));
        if (!name.empty() && name[0] == '#') {
            keys.push_back(PcKey::character(static_cast<unsigned char>(std::stoi(name.substr(1)))));
        } else if (name.rfind("ext", 0) == 0) {
            // This prefix is tested before the table, so a named key that began with ext would
            // never be found.
            keys.push_back(PcKey::extended(static_cast<unsigned char>(std::stoi(name.substr(3)))));
        } else {
            auto found = namedKeys().find(name);
            if (found == namedKeys().end()) throw std::invalid_argument("unknown key <" + name + ">");
            keys.push_back(found->second);
        }
        // Leaves i on the closing bracket; the loop's own step moves past it.
        i = close;
    }
    return keys;
}

void ScriptedKeyboard::add(std::string_view script) {
    // The whole script is parsed before the first key is queued, so a bad name leaves the queue as
    // it was.
    for (PcKey key : parseKeys(script)) keys_.push_back(key);
}

void ScriptedKeyboard::addPaste(std::string text) {
    // The key marks the place among the other keys and the text waits in a queue of its own. Both
    // must grow together, because readKey takes one text for each paste key.
    keys_.push_back(PcKey::paste());
    pastes_.push_back(std::move(text));
}

PcKey ScriptedKeyboard::readKey() {
    // Running out of keys is how a script ends: the exception leaves whatever prompt or loop was
    // asking.
    if (keys_.empty()) throw ScriptEnded{};
    PcKey key = keys_.front();
    keys_.pop_front();
    if (key.isPaste()) {
        paste_ = std::move(pastes_.front());
        pastes_.pop_front();
    }
    if (key.isMouse()) {
        mouse_ = mice_.front();
        mice_.pop_front();
    }
    return key;
}

// Moves the text out, so it can be taken once for each paste key; takeMouse returns a copy and can
// be called again.
std::string ScriptedKeyboard::takePaste() { return std::move(paste_); }

void ScriptedKeyboard::addMouse(MouseReport report) {
    keys_.push_back(PcKey::mouse());
    mice_.push_back(report);
}

MouseReport ScriptedKeyboard::takeMouse() { return mouse_; }

// The waiting time is ignored and the answer comes at once, so a script never makes a test wait.
bool ScriptedKeyboard::keyWaiting(std::chrono::milliseconds) { return !keys_.empty(); }

void RecordingProcesses::runCommand(const std::string& commandLine) {
    // Recorded before the failure is thrown, so a test can also see the command that failed.
    commands.push_back(commandLine);
    if (failWith) throw EditorError(*failWith, 0);
}

void RecordingProcesses::runShell() {
    ++shells;
    if (failWith) throw EditorError(*failWith, 0);
}

void RecordingProcesses::replaceWith(const std::string& program, const Environment& settings) {
    replacements.push_back(program);
    replacementSettings = settings;
    if (failWith) throw EditorError(*failWith, 0);
    // A program that has been replaced does not return to its caller, so success ends the run with
    // status 0.
    throw ProgramEnd{0};
}

namespace {

std::unique_ptr<Files> fileService(FileStore store) {
    if (store == FileStore::memory) return std::make_unique<MemoryFiles>();
    return std::make_unique<PosixFiles>();
}

}  // namespace

TestEditor::TestEditor(std::string commandLine, FileStore store)
    : TestEditor(fileService(store), std::move(commandLine)) {}

// ed is given *files, so files must be initialised first, which depends on the order of the
// members in the class.
TestEditor::TestEditor(std::unique_ptr<Files> fileService, std::string commandLine)
    : files(std::move(fileService)), ed(console, keys, *files, processes, sound, std::move(commandLine)) {
    // Set for the whole test process, over a value that was already there.
    setenv("OKUPAD_TEMPO", "0", 1);
}

int TestEditor::shownLine() const {
    // Row 1 from column 12: " ", the line number, "," and the column.
    const std::string figures = row(1).substr(11);
    // stoi skips the leading blank: " 12,5" is cut to " 12" and gives 12.
    return std::stoi(figures.substr(0, figures.find(',')));
}

// Takes the text from the first < to the last >, so brackets inside a name are kept. Without such
// a pair the result is empty.
std::string TestEditor::shownDocumentName() const {
    const std::string status = row(1);
    const std::size_t open = status.find('<');
    const std::size_t close = status.rfind('>');
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return status.substr(open + 1, close - open - 1);
}

void TestEditor::start(std::string_view script) {
    keys.add(script);
    run(true);
}

// Goes on with the editor as the last script left it, but at the wait for a key: a question that
// was still open is gone.
void TestEditor::send(std::string_view script) {
    keys.add(script);
    run(false);
}

void TestEditor::run(bool fromStart) {
    try {
        if (fromStart) runEditor(ed);
        mainLoop(ed, ResumePoint::awaitKey);
    } catch (const ScriptEnded&) {
    } catch (const ProgramEnd& end) {
        exitStatus = end.status;
    }
}

}  // namespace okupad::test
