/*
 * Runs one editing session from the command line to the exit status. Requests for help or the
 * version and unusable names are answered before the terminal is touched. After that the console,
 * files, terminal, keyboard, processes and sound are built in the order of their dependence and
 * handed to the Editor, which runEditor drives. The session ends through an exception: each
 * handler first takes care of the text and the work files, then gives the terminal back, and only
 * then writes to standard error.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/editor.hpp"
#include "model/document.hpp"
#include "core/work_files.hpp"
#include "app/main_loop.hpp"
#include "app/startup.hpp"
#include "app/error_recovery.hpp"
#include "platform/command_line.hpp"
#include "platform/modifier_query.hpp"
#include "platform/posix_files.hpp"
#include "platform/posix_processes.hpp"
#include "platform/terminal.hpp"
#include "platform/terminal_keyboard.hpp"
#include "platform/terminal_sound.hpp"
#include "version.hpp"

namespace {

constexpr const char* usageLine = "Usage: okupad [--no-mouse] [--] [LESSON]\n";
constexpr const char* helpText =
    "Full-screen editor for OKUPAD lesson files (.OKU).\n"
    "  LESSON        lesson file to open (\".OKU\" is added when the name has no \".\")\n"
    "  -h, --help    show this text       -V, --version show the version\n"
    "  --no-mouse    leave the mouse to the terminal (no clicks, drags or wheel)\n"
    "  --            ends the options: okupad -- -odd opens -ODD.OKU\n"
    "Files (current directory): OKUPAD2.INI configuration, OKUKEYS.DAT ALT keys,\n"
    "  OKUBUFF.ACE and OKUPASS.ACE lesson-run hand-off; file1.BUF and file2.BUF\n"
    "  in the work directory: file2.BUF (file2-2.BUF ... beside another rescue)\n"
    "  takes unsaved text when a signal ends the editor or a save fails, and the\n"
    "  journal okupad-PID.jnl keeps it once a second to offer it back.\n"
    "Environment: OKUPAD_TEMPO=0 plays tunes and pauses without delay;\n"
    "  OKUPAD_DRIVE_X=DIR maps the DOS drive X: to DIR; ESCDELAY sets the Esc wait (ms).\n"
    "CTRL-G starts \"oku\", F1 \"zqhelp oku.hlp\", CTRL-F1 $SHELL. See okupad(1).\n";

// Closes every file and gives the terminal back however the editor ends;
// end() does it early, before something is said on standard error.
class SessionEnd {
public:
    SessionEnd(okupad::Files& files, okupad::Terminal& terminal) : files_(files), terminal_(terminal) {}
    ~SessionEnd() { end(); }
    // A copy would close the files and restore the terminal when it died, in the middle of the
    // session.
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;
    // Runs twice when a handler calls it, the second time from the destructor, so closeAll and
    // restore must both bear being repeated.
    void end() {
        files_.closeAll();
        terminal_.restore();
    }

private:
    okupad::Files& files_;
    okupad::Terminal& terminal_;
};

bool timelessTunes() {
    const char* tempo = std::getenv("OKUPAD_TEMPO");
    // Only exactly "0" counts; an unset or empty variable, or "00", leaves the tunes at their
    // normal tempo.
    return tempo != nullptr && std::string(tempo) == "0";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace okupad;
    const CommandLine commandLine = readCommandLine(argc, argv);
    switch (commandLine.request) {
    case CommandLine::Request::help:
        std::fputs(usageLine, stdout);
        std::fputs(helpText, stdout);
        return 0;
    case CommandLine::Request::version:
        std::printf("okupad %s\n", programVersion);
        return 0;
    case CommandLine::Request::unknownOption:
        std::fprintf(stderr, "okupad: unknown option %s\n%sTry 'okupad --help' for more.\n", commandLine.text.c_str(),
                     usageLine);
        return 2;
    case CommandLine::Request::blankName:
        std::fprintf(stderr, "okupad: lesson names cannot hold blanks: %s\n", commandLine.text.c_str());
        return 2;
    case CommandLine::Request::edit:
        break;
    }
    // Measures the text up to its first blank, or all of it when there is none, since find then
    // returns npos. A name of exactly longestFileName characters passes.
    if (commandLine.text.substr(0, commandLine.text.find(' ')).size() > longestFileName) {
        std::fprintf(stderr, "okupad: the lesson name is longer than the %zu characters a name may have\n",
                     longestFileName);
        return 2;
    }
    Console console;
    PosixFiles files;
    // Held by pointer so that the construction can stand inside the try block while the terminal
    // lives on to the end of main.
    std::unique_ptr<Terminal> screen;
    try {
        screen = std::make_unique<Terminal>(console.grid(), commandLine.mouse);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "okupad: %s\n", e.what());
        return 1;
    }
    Terminal& terminal = *screen;
    // Four times the text memory is more of a paste than a document can take.
    TerminalKeyboard keyboard(terminal, linuxConsoleModifiers(terminal.inputFd()), 4 * Document::textMemory);
    PosixProcesses processes(terminal);
    TerminalSound sound(terminal, keyboard, timelessTunes());
    Editor ed(console, keyboard, files, processes, sound, commandLine.text);
    // Declared last and so destroyed first, while the files and the terminal it refers to still
    // exist.
    SessionEnd sessionEnd(files, terminal);
    try {
        runEditor(ed);
    } catch (const ProgramEnd& end) {
        // The work files are dealt with while the files are still open, and the report waits until
        // the terminal is back, so that it is not written onto the editor's screen.
        leaveWorkFiles(ed);
        sessionEnd.end();
        if (!end.report.empty()) std::fprintf(stderr, "okupad: %s\n", end.report.c_str());
        return end.status;
    } catch (const TerminalKeyboard::HangUp& hangUp) {
        // The rescue comes before leaveWorkFiles and the closing of the files, because it may
        // still have to write the document.
        const std::string report = rescueBeforeEnding(ed);
        leaveWorkFiles(ed);
        sessionEnd.end();
        if (!report.empty()) std::fprintf(stderr, "okupad: %s\n", report.c_str());
        // The shell's convention for an end by signal: SIGHUP, number 1, gives 129 and SIGTERM,
        // number 15, gives 143.
        return 128 + hangUp.signal;
    } catch (const std::exception& e) {
        // A failure the error recovery could not take: keep the text, the
        // typed row with it, then report.
        std::string report = rescueBeforeEnding(ed);
        // The separator is added only when there is a report, so the message is either the failure
        // alone or the failure, "; " and what became of the text.
        if (!report.empty()) report.insert(0, "; ");
        leaveWorkFiles(ed);
        sessionEnd.end();
        std::fprintf(stderr, "okupad: %s%s\n", e.what(), report.c_str());
        return 1;
    }
}
