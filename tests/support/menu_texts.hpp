#pragma once
// The menu texts of rows 24 and 25 as the screen shows them; the fifth, the
// ruler, follows the layout settings.
#include <string>

namespace okupad::test {

inline const std::string menu1 = "Esc-End F1-Help 2-Del 3-Top 4-Bot 5-Files 6-Cen 7-Exit/Save 8-Clr 9-Mark 10-Copy";
inline const std::string menu2 = "^ A-UPPER C-Copy/typeover D-Del to End F-Fill G-GO J-Just Rt K-Key L-Line Len   ";
inline const std::string menu3 = "^ R-Replace  S-Search  T-Tab  W-Word Delete  Y-Delete Line  Z-lower case        ";
inline const std::string menu4 = "^F1-Shell to DOS  ^F3-Top of file  ^F4-Bottom of file     ^G Begin program      ";
inline const std::string menu6 = "To change menu, press CTRL-K    OKUPAD 2.11 Rel. 1  (c) OKUPAD courseware makers";

}  // namespace okupad::test
