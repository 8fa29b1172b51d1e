/*
 * Builds protected lesson text in memory: the password's value goes into the header with an offset
 * added and also shifts the characters of the lines. Each line is rotated first and packed second,
 * so decoding has to unpack before it rotates back.
 */
#include "support/protected_lesson.hpp"

#include "model/lesson_format.hpp"

namespace okupad::test {

std::string protectedHeader(int key) {
    using namespace protection;
    std::string header(1, static_cast<char>(headerMark));
    // Columns count from 1 with the mark in the first, so the key's digits start exactly at
    // keyColumn.
    header.resize(keyColumn - 1, 'x');
    return header + std::to_string(key + headerOffset);
}

std::string encodeProtectedLine(std::string_view text, int key) {
    using namespace protection;
    std::string rotated(text);
    for (char& ch : rotated) {
        int code = static_cast<unsigned char>(ch);
        if (code < threshold) continue;
        code += key;
        // With key below bandSize, one subtraction is enough to wrap.
        if (code >= threshold + bandSize) code -= bandSize;
        ch = static_cast<char>(code);
    }
    // Keeps the count byte within 255; a longer run continues in a further group.
    constexpr std::size_t longestRun = 255 - runCountBase;
    std::string packed;
    for (std::size_t i = 0; i < rotated.size();) {
        std::size_t run = 1;
        while (i + run < rotated.size() && run < longestRun && rotated[i + run] == rotated[i]) ++run;
        bool marker = static_cast<unsigned char>(rotated[i]) == runMarker;
        // A group takes three bytes, so four equal characters shrink to three, while three would
        // gain nothing.
        if (run >= 4 || marker) {
            packed += static_cast<char>(runMarker);
            packed += static_cast<char>(runCountBase + run);
            packed += rotated[i];
        } else {
            packed.append(run, rotated[i]);
        }
        i += run;
    }
    return packed;
}

std::string protectedLesson(const std::vector<std::string>& lines, std::string_view password) {
    int key = passwordValue(password);
    std::string file = protectedHeader(key) + "\r\n";
    for (const std::string& line : lines) file += encodeProtectedLine(line, key) + "\r\n";
    return file;
}

}  // namespace okupad::test
