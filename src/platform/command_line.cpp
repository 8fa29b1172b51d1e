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

}  // namespace okupad
