/*
 * Supplies the starting Alt key table and menu texts that a new EditorState takes as its defaults.
 */
#include "model/editor_state.hpp"

namespace okupad {

std::array<AltKey, altKeyCount> builtInAltKeys() {
    std::array<AltKey, altKeyCount> keys;
    // assignedChar is not listed and so takes its default, 0.
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {altScanCodes[i].name(), altScanCodes[i].scanCode};
    return keys;
}

std::array<std::string, 6> initialMenuTexts() {
    // The order is the menu number: texts[0] is menu 1, and the last is menu 6, where MenuState
    // starts.
    return {"Esc-End F1-Help 2-Del 3-Top 4-Bot 5-Files 6-Cen 7-Exit/Save 8-Clr 9-Mark 10-Copy",
            "^ A-UPPER C-Copy/typeover D-Del to End F-Fill G-GO J-Just Rt K-Key L-Line Len   ",
            "^ R-Replace  S-Search  T-Tab  W-Word Delete  Y-Delete Line  Z-lower case        ",
            "^F1-Shell to DOS  ^F3-Top of file  ^F4-Bottom of file     ^G Begin program      ",
            "",
            "To change menu, press CTRL-K    OKUPAD 2.11 Rel. 1  (c) OKUPAD courseware makers"};
}

}  // namespace okupad
