/*
 * Carries the cursor's row between the console's cells and the document. The reading functions
 * share one rule: 79 cells from the screen, then the stored line's characters past them. A commit
 * runs through store and capture, so the captured text stays readable afterwards, and the typed
 * flag decides whether it runs at all.
 */
#include "core/typed_row.hpp"

#include <algorithm>
#include <new>

#include "model/blanks.hpp"
#include "model/editor_error.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

void readRow(std::string& text, const Console& console, int row, const Document& doc, int line) {
    const auto& shown = console.rowCells(std::clamp(row, 1, Console::rows));
    text.resize(TypedRow::cells);
    std::transform(shown.begin(), shown.begin() + TypedRow::cells, text.begin(), [](const Cell& c) { return static_cast<char>(c.ch); });
    // The string is exactly 79 long here, so a stored line of 100 characters adds its last 21 in
    // their own columns.
    const std::string& stored = doc.line(line);
    if (stored.size() > TypedRow::cells) text.append(stored, TypedRow::cells);
}

}  // namespace

const std::string& TypedRow::capture(const Console& console, int row, const Document& doc, int line) {
    // Into the same string each time: typing captures the row at every key.
    readRow(text_, console, row, doc, line);
    return text_;
}

std::string TypedRow::textOf(const Console& console, int row, const Document& doc, int line) {
    std::string captured;
    readRow(captured, console, row, doc, line);
    return withoutTrailingBlanks(std::move(captured));
}

int TypedRow::length(const Console& console, int row, const Document& doc, int line) {
    const std::string& stored = doc.line(line);
    if (stored.size() > cells) {
        const std::size_t last = stored.find_last_not_of(' ');
        // The index counts from 0: a last non-blank at 79 gives length 80. With only blanks past
        // the cells, the screen decides.
        if (last != std::string::npos && last >= cells) return static_cast<int>(last) + 1;
    }
    const auto& shown = console.rowCells(std::clamp(row, 1, Console::rows));
    int n = cells;
    while (n > 0 && shown[static_cast<std::size_t>(n - 1)].ch == ' ') --n;
    return n;
}

TypedRow::Stored TypedRow::store(const Console& console, int row, Document& doc, int line) {
    capture(console, row, doc, line);
    if (line < 1) {
        text_.clear();
        return Stored::aboveTheText;
    }
    if (line > Document::maxLines) throw EditorError(err::badArgument, ref::storeRow);
    // Stored before the end moves, so a failure here leaves the last line as it was.
    doc.setLine(line, withoutTrailingBlanks(text_));
    if (line <= doc.lastLine()) return Stored::line;
    doc.setLastLine(line);
    return Stored::lineAtNewEnd;
}

TypedRow::Stored TypedRow::commit(const Console& console, int row, Document& doc, int line) {
    if (!typed_) return Stored::notTyped;
    // Cleared first: an EditorError from store leaves the row clean, and only exhausted memory
    // marks it typed again.
    typed_ = false;
    try {
        return store(console, row, doc, line);
    } catch (const std::bad_alloc&) {
        // What was typed stays to be stored when memory comes back.
        typed_ = true;
        throw;
    }
}

}  // namespace okupad
