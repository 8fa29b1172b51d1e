/*
 * Turns argv into one request: leading options are taken off until one decides the answer or the
 * rest is read as the lesson.
 */
#include "platform/command_line.hpp"

#include <string_view>

#include "platform/ascii.hpp"

namespace okupad {

std::string joinCommandLine(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    // With nothing but blanks the search gives npos, and erase then empties the text.
    text.erase(0, text.find_first_not_of(' '));
    return upperAscii(text);
}

namespace {

CommandLine lesson(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Blanks around a name only part it from the others.
        const std::string_view argument = argv[i];
        const std::size_t first = argument.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;
        const std::string_view name = argument.substr(first, argument.find_last_not_of(' ') + 1 - first);
        // " MY " passes as one name, while "MY FILE" still holds a blank after trimming and is
        // refused.
        if (name.find(' ') != std::string_view::npos) return {CommandLine::Request::blankName, std::string(name)};
    }
    return {CommandLine::Request::edit, joinCommandLine(argc, argv)};
}

}  // namespace

CommandLine readCommandLine(int argc, char** argv) {
    using Request = CommandLine::Request;
    // The count is tested first, so argv[1] is read only when there is one.
    if (argc < 2 || argv[1][0] != '-') return lesson(argc, argv);
    const std::string option = argv[1];
    if (option == "--help" || option == "-h") return {Request::help, {}};
    if (option == "--version" || option == "-V") return {Request::version, {}};
    // "--" moves into the program name's place, which the loops skip.
    if (option == "--") return lesson(argc - 1, argv + 1);
    if (option == "--no-mouse") {
        CommandLine rest = readCommandLine(argc - 1, argv + 1);
        rest.mouse = false;
        return rest;
    }
    return {Request::unknownOption, option};
}

}  // namespace okupad
