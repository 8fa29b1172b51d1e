#pragma once
// A lesson whose second line a block copy near the right edge makes longer
// than the row: "abcdefghij" copied over line "x" at column 75.
#include <string>

#include "support/harness.hpp"

namespace okupad::test {

inline const std::string longLessonFile = "abcdefghij\r\nx\r\n";
// Line 2 after the copy: the copy pads the line to the block's end.
inline const std::string longLine = "x" + std::string(73, ' ') + "abcdefghij ";

inline std::string repeatedKey(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

// Loads LONG.OKU into `t` and makes line 2 long with F9, F9 and CTRL-C; the
// cursor ends on that line (row 3) at column 75, where the copy began.
inline void startWithLongLine(TestEditor& t) {
    t.dir.write("LONG.OKU", longLessonFile);
    t.start("<F5>1<Enter><F9>" + repeatedKey("<Right>", 8) + "<F9><Down>" + repeatedKey("<Right>", 65) + "<^C>");
}

// Saves under the document's own name over the existing file.
inline const char* const saveOverKeys = "<F7><Enter>RY";

}  // namespace okupad::test
