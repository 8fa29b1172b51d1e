#pragma once
// The cursor's row as the author types it. The screen is the working copy of
// the cursor's document line: typing changes only the console's cells and
// marks the row typed, and the row is committed into the document before
// anything else reads or changes the text.
#include <string>

#include "model/document.hpp"
#include "platform/console.hpp"

namespace okupad {

class TypedRow {
public:
    static constexpr int cells = 79;  // column 80 holds the end-of-text marker

    bool typed() const { return typed_; }
    void markTyped() { typed_ = true; }
    // The row pictures its document line again: nothing is left to store.
    void markStored() { typed_ = false; }

    // Reads the row's text cells from the console, followed by what document
    // line `line` holds past them: the row shows only the start of a longer
    // line, whose end stays the end of the typed row.
    const std::string& capture(const Console& console, int row, const Document& doc, int line);
    // What capture() gives, without its trailing blanks, leaving the typed row alone.
    static std::string textOf(const Console& console, int row, const Document& doc, int line);
    const std::string& text() const { return text_; }
    // The length capture() would give without its trailing blanks, found
    // without copying the row.
    static int length(const Console& console, int row, const Document& doc, int line);

    enum class Stored { notTyped, aboveTheText, line, lineAtNewEnd };
    // Captures `row` and stores it, without its trailing blanks, as document
    // line `line`, typed or not; the document grows to a line past its end.
    Stored store(const Console& console, int row, Document& doc, int line);
    // The same for a typed row only, which is then clean.
    Stored commit(const Console& console, int row, Document& doc, int line);

private:
    std::string text_;
    bool typed_ = false;
};

}  // namespace okupad
