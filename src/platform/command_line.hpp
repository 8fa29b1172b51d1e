#pragma once
// The command line as one text, the way a DOS program sees its command tail.
#include <string>

namespace okupad {

// The arguments after the program name joined with blanks, leading blanks
// removed and the letters a-z upper-cased.
std::string joinCommandLine(int argc, char** argv);

}  // namespace okupad
