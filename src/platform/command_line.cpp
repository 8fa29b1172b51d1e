#include "platform/command_line.hpp"

#include "platform/ascii.hpp"

namespace okupad {

std::string joinCommandLine(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    text.erase(0, text.find_first_not_of(' '));
    return upperAscii(text);
}

CommandLine readCommandLine(int argc, char** argv) {
    using Request = CommandLine::Request;
    if (argc < 2 || argv[1][0] != '-') return {Request::edit, joinCommandLine(argc, argv)};
    const std::string option = argv[1];
    if (option == "--help" || option == "-h") return {Request::help, {}};
    if (option == "--version" || option == "-V") return {Request::version, {}};
    if (option == "--") return {Request::edit, joinCommandLine(argc - 1, argv + 1)};
    if (option == "--no-mouse") {
        CommandLine rest = readCommandLine(argc - 1, argv + 1);
        rest.mouse = false;
        return rest;
    }
    return {Request::unknownOption, option};
}

}  // namespace okupad
