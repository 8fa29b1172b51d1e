#pragma once
// Writes protected lessons for tests, the way the package's protection
// program does; the editor itself only reads them.
#include <string>
#include <string_view>
#include <vector>

namespace okupad::test {

// The header line (without CR LF) carrying `key`.
std::string protectedHeader(int key);
// One text line rotated by `key` (0 <= key < band size) and run-length packed:
// runs of four or more equal characters, and every character that would read
// as the run marker, become marker, count and character.
std::string encodeProtectedLine(std::string_view text, int key);
// A whole protected file for `password`: header and lines, each ended by CR LF.
std::string protectedLesson(const std::vector<std::string>& lines, std::string_view password);

}  // namespace okupad::test
