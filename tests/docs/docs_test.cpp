/*
 * Holds the manual page, the README and the command line's answers against what the program
 * offers. Shell commands go through run, which returns the exit status and the output together;
 * checks that need groff or mandoc are skipped where the tool is not installed. The man page and
 * the README are both compared with the one list commandKeys, so a key added there must be
 * described in both.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "version.hpp"

namespace okupad::test {
namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

// Collects standard output only, so callers that want error messages too add 2>&1 to the command.
// The status stays -1 if the shell could not be started or was ended by a signal.
Outcome run(const std::string& command) {
    Outcome result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), got);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string sourceFile(const std::string& relative) { return std::string(OKUPAD_SOURCE_DIR) + "/" + relative; }

// Gives an empty string for a file that cannot be opened, so callers have to check for that.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

bool groffAvailable() { return std::system("command -v groff >/dev/null 2>&1") == 0; }

// Every key that has a command, as the documentation names it.
const std::vector<std::string> commandKeys = {
    "Esc",    "F1",      "F2",      "F3",      "F4",      "F5",     "F6",     "F7",     "F8",
    "F9",     "F10",     "CTRL-A",  "CTRL-C",  "CTRL-D",  "CTRL-F", "CTRL-G", "CTRL-J", "CTRL-K",
    "CTRL-L", "CTRL-R",  "CTRL-S",  "CTRL-T",  "CTRL-U",  "CTRL-E", "CTRL-W", "CTRL-Y", "CTRL-Z", "CTRL-F1", "CTRL-F2",
    "CTRL-F3", "CTRL-F4", "Up",     "Down",    "Left",    "Right",  "PgUp",   "PgDn",   "Home",
    "End",    "Tab",     "Ins",     "Del",     "Backspace", "Enter", "ALT-key",
};

const std::string manPage = sourceFile("docs/okupad.1");

TEST(ManPage, RendersWithoutWarnings) {
    if (!groffAvailable()) GTEST_SKIP() << "groff is not installed";
    // With -z groff prints no page, so any output at all is a warning.
    Outcome groff = run("groff -man -Tutf8 -ww -z '" + manPage + "' 2>&1");
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.output, "");
}

TEST(ManPage, PassesMandocsLint) {
    if (std::system("command -v mandoc >/dev/null 2>&1") != 0) GTEST_SKIP() << "mandoc is not installed";
    Outcome lint = run("mandoc -T lint -W warning '" + manPage + "' 2>&1");
    EXPECT_EQ(lint.output, "") << "a date mandoc cannot parse shows here too";
    EXPECT_EQ(lint.status, 0);
}

TEST(ManPage, HasTheUsualSectionsInOrderAndEveryCommandKey) {
    if (!groffAvailable()) GTEST_SKIP() << "groff is not installed";
    // The options passed on with -P turn off colour and overstriking, so that a heading comes out
    // as plain text and can be compared as a whole line.
    Outcome groff = run("groff -man -Tutf8 -P-cbou '" + manPage + "' 2>/dev/null");
    ASSERT_EQ(groff.status, 0);
    const std::vector<std::string> rendered = lines(groff.output);

    const std::vector<std::string> sections = {"NAME",  "SYNOPSIS",    "DESCRIPTION", "KEYS",
                                               "FILES", "ENVIRONMENT", "EXIT STATUS", "EXAMPLES"};
    // Not reset between sections: each search goes on from the last heading found, so a section in
    // the wrong place fails like a missing one.
    std::size_t at = 0;
    std::size_t keysStart = 0, keysEnd = 0;
    for (const std::string& section : sections) {
        while (at < rendered.size() && rendered[at] != section) ++at;
        ASSERT_LT(at, rendered.size()) << "missing or out of order: " << section;
        if (section == "KEYS") keysStart = at;
        if (section == "FILES") keysEnd = at;
    }

    // The tags of the key list start at the paragraph indent.
    const std::string indent(7, ' ');
    std::set<std::string> tagged;
    for (std::size_t i = keysStart; i < keysEnd; ++i) {
        const std::string& line = rendered[i];
        // Takes lines with a character right after the seven blanks; deeper lines are the
        // descriptions.
        if (line.rfind(indent, 0) != 0 || line.size() <= indent.size() || line[indent.size()] == ' ') continue;
        // Looks at ten columns only, to keep the words of a description on the same line out of
        // the set. Several keys in one tag are entered separately.
        std::istringstream words(line.substr(indent.size(), 10));
        for (std::string word; words >> word;) tagged.insert(word);
    }
    for (const std::string& key : commandKeys) EXPECT_TRUE(tagged.count(key)) << key << " is not in KEYS";
}

TEST(Readme, ListsEveryCommandKey) {
    const std::string readme = readFile(sourceFile("README.md"));
    // Stops here if the README could not be read, instead of reporting every key as missing.
    ASSERT_FALSE(readme.empty());
    for (const std::string& key : commandKeys)
        EXPECT_NE(readme.find("`" + key + "`"), std::string::npos) << key << " is not in README.md";
}

// --help and --version answer without a terminal.
TEST(CommandLine, HelpNamesTheFilesAndTheEnvironmentInAScreenful) {
    // Without TERM and with empty input, an attempt to start the full screen would show up as a
    // different status or output.
    Outcome help = run("env -u TERM '" + std::string(OKUPAD_BINARY) + "' --help </dev/null 2>&1");
    EXPECT_EQ(help.status, 0);
    EXPECT_LE(lines(help.output).size(), 14u);
    for (const char* item : {"Usage: okupad [--no-mouse] [--] [LESSON]", "--help", "--version", "--no-mouse", "OKUPAD2.INI", "OKUKEYS.DAT",
                             "OKUBUFF.ACE", "OKUPASS.ACE", "file2.BUF", "OKUPAD_TEMPO", "OKUPAD_DRIVE_X",
                             "ESCDELAY"})
        EXPECT_NE(help.output.find(item), std::string::npos) << item;
}

// The message must be the whole output and the status 2, so the name is turned down without
// anything being drawn.
TEST(CommandLine, ALessonNameWithABlankIsRefusedBeforeTheTerminalIsTaken) {
    Outcome refused = run("env -u TERM '" + std::string(OKUPAD_BINARY) + "' 'My Lesson.oku' </dev/null 2>&1");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output, "okupad: lesson names cannot hold blanks: My Lesson.oku\n");
}

TEST(CommandLine, VersionIsTheBuildsVersion) {
    Outcome version = run("env -u TERM '" + std::string(OKUPAD_BINARY) + "' --version </dev/null 2>&1");
    EXPECT_EQ(version.status, 0);
    // An exact comparison with the built-in version, including the single line end.
    EXPECT_EQ(version.output, std::string("okupad ") + programVersion + "\n");
}

}  // namespace
}  // namespace okupad::test
