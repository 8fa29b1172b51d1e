#pragma once
// The text store: a fixed table of 1500 lines numbered from 1, of which
// lines 1..lastLine() are the document. Stored text is counted against a
// fixed text memory, whose free part the status line shows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace okupad {

class Document {
public:
    static constexpr int maxLines = 1500;
    // 1500 lines of 80 characters plus the 28000 bytes the memory figure keeps back.
    static constexpr std::size_t textMemory = 148000;

    Document();

    int lastLine() const { return lastLine_; }
    // Any number is accepted; lines outside 1..maxLines read as empty.
    const std::string& line(int n) const;
    // Stores into slot n (1..maxLines) without moving lastLine; throws error 5
    // for a slot outside the table and error 14 when the text memory is full.
    void setLine(int n, std::string text);
    // lastLine becomes n (0..maxLines); the slots keep their text.
    void setLastLine(int n);
    // Moves lines start..lastLine by a signed count, adjusts lastLine and
    // empties every slot after the new lastLine.
    void shiftLines(int start, int count);
    void clear();  // every slot empty, lastLine 0

    std::size_t freeMemory() const { return textMemory - usedBytes_; }
    // Whether text of `oldBytes` can be replaced by text of `newBytes`.
    bool roomFor(std::size_t newBytes, std::size_t oldBytes) const {
        return newBytes <= oldBytes || newBytes - oldBytes <= freeMemory();
    }
    // Highest slot that may hold text; every slot above it is empty.
    int usedSlots() const { return highWater_; }
    // Changes with every change of the text, so a saved state can be recognised.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<std::string> lines_;
    int lastLine_ = 0;
    int highWater_ = 0;
    std::size_t usedBytes_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace okupad
