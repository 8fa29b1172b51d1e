#include "model/editor_state.hpp"

namespace okupad {

std::array<AltKey, altKeyCount> builtInAltKeys() {
    return {{{'`', 41},  {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125},
             {'7', 126}, {'8', 127}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131}, {'Q', 16},
             {'W', 17},  {'E', 18},  {'R', 19},  {'T', 20},  {'Y', 21},  {'U', 22},  {'I', 23},
             {'O', 24},  {'P', 25},  {'[', 26},  {']', 27},  {'\\', 43}, {'A', 30},  {'S', 31},
             {'D', 32},  {'F', 33},  {'G', 34},  {'H', 35},  {'J', 36},  {'K', 37},  {'L', 38},
             {';', 39},  {'\'', 40}, {'Z', 44},  {'X', 45},  {'C', 46},  {'V', 47},  {'B', 48},
             {'N', 49},  {'M', 50},  {',', 51},  {'.', 52},  {'/', 53}}};
}

std::array<std::string, 6> initialMenuTexts() {
    return {"Esc-End F1-Help 2-Del 3-Top 4-Bot 5-Files 6-Cen 7-Exit/Save 8-Clr 9-Mark 10-Copy",
            "^ A-UPPER C-Copy/typeover D-Del to End F-Fill G-GO J-Just Rt K-Key L-Line Len   ",
            "^ R-Replace  S-Search  T-Tab  W-Word Delete  Y-Delete Line  Z-lower case        ",
            "^F1-Shell to DOS  ^F3-Top of file  ^F4-Bottom of file     ^G Begin program      ",
            "",
            "To change menu, press CTRL-K    OKUPAD 2.11 Rel. 1  (c) OKUPAD courseware makers"};
}

}  // namespace okupad
