#pragma once
// The command line as one text, the way a DOS program sees its command tail.
#include <string>

namespace okupad {

// The arguments after the program name joined with blanks, leading blanks
// removed and the letters a-z upper-cased.
std::string joinCommandLine(int argc, char** argv);

// What the command line asks for. A first argument starting with "-" is an
// option: --help (-h), --version (-V), --no-mouse (which other arguments may
// follow), or "--", after which the rest is the lesson whatever it starts
// with. A lesson argument that holds a blank is refused: the command tail
// would take its first word for the lesson.
struct CommandLine {
    enum class Request { edit, help, version, unknownOption, blankName } request = Request::edit;
    // edit: the command tail as joinCommandLine() forms it; unknownOption:
    // the option; blankName: the argument as it was given
    std::string text;
    bool mouse = true;  // the editor takes the mouse reports
};
CommandLine readCommandLine(int argc, char** argv);

}  // namespace okupad
