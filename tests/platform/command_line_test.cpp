/*
 * Table-driven checks of how an argument vector becomes upper-case lesson text, first through
 * joinCommandLine, then through readCommandLine, which also sorts the input into requests. Each
 * row builds its own writable argv with a program name in front and a null pointer behind, as main
 * receives it. Refused input is expected back exactly as typed, accepted input in upper case.
 */
#include "platform/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace okupad {
namespace {

TEST(JoinCommandLine, JoinsArgumentsTrimsAndUpperCases) {
    struct Case {
        std::vector<std::string> args;
        std::string text;
    };
    // One blank joins neighbours and blanks go from the front only, so "  lesson3" and "extra "
    // give "LESSON3 EXTRA ", while an empty argument between a and b leaves two blanks.
    const Case cases[] = {
        {{}, ""},
        {{"lesson3"}, "LESSON3"},
        {{"lesson3", "extra"}, "LESSON3 EXTRA"},
        {{"  lesson3", "extra "}, "LESSON3 EXTRA "},
        {{"   "}, ""},
        {{"", "a"}, "A"},
        {{"a", "", "b"}, "A  B"},
        {{"Mixed-Case_1.oku"}, "MIXED-CASE_1.OKU"},
        {{"c:\\lessons\\x.oku"}, "C:\\LESSONS\\X.OKU"},
        {{"\x82t\xe9"}, "\x82T\xe9"},  // only a-z change
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage{"okupad"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        // The pointers are taken after the last insert, because a growing vector would move the
        // strings and leave them dangling.
        std::vector<char*> argv;
        for (auto& arg : storage) argv.push_back(arg.data());
        argv.push_back(nullptr);
        EXPECT_EQ(joinCommandLine(static_cast<int>(storage.size()), argv.data()), c.text);
    }
}

TEST(ReadCommandLine, TellsOptionsFromLessons) {
    using Request = CommandLine::Request;
    struct Case {
        std::vector<std::string> args;
        Request request;
        std::string text;
    };
    // An option counts in first place: -x after welcome is part of the text. Case matters, so -V
    // asks for the version and -v is unknown. A blank inside an argument is refused, blanks at its
    // edges are not.
    const Case cases[] = {
        {{}, Request::edit, ""},
        {{"welcome", "-x"}, Request::edit, "WELCOME -X"},
        {{"--help"}, Request::help, ""},
        {{"-h", "welcome"}, Request::help, ""},
        {{"--version"}, Request::version, ""},
        {{"-V"}, Request::version, ""},
        {{"--", "-odd"}, Request::edit, "-ODD"},
        {{"--"}, Request::edit, ""},
        {{"--frobnicate"}, Request::unknownOption, "--frobnicate"},
        {{"-"}, Request::unknownOption, "-"},
        {{"-v"}, Request::unknownOption, "-v"},
        {{"My Lesson.oku"}, Request::blankName, "My Lesson.oku"},
        {{"--", "My Lesson"}, Request::blankName, "My Lesson"},
        {{"welcome", "two words"}, Request::blankName, "two words"},
        {{" padded  "}, Request::edit, "PADDED  "},
        {{"  "}, Request::edit, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage{"okupad"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& arg : storage) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const CommandLine read = readCommandLine(static_cast<int>(storage.size()), argv.data());
        EXPECT_EQ(read.request, c.request) << storage.back();
        EXPECT_EQ(read.text, c.text) << storage.back();
    }
}

}  // namespace
}  // namespace okupad
