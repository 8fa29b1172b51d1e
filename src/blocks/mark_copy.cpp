#include "blocks/mark_copy.hpp"

#include <algorithm>
#include <string>

#include "model/editor_error.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "model/text_form.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

const std::string cutWarning = "WARNING...ONLY 100 LINES PLACED USED";
constexpr const char* cutTune = "O1A64P1P1";

void markFirstCorner(Editor& ed) {
    EditorState& s = ed.state;
    s.block.hide();
    commitRow(ed);
    s.block.startMark(ed.state.window.cursorLine(), s.window.cursorCol());
    s.window.setCursorCol(Col(s.window.cursorCol() + 1));
}

void showCutWarning(Editor& ed) {
    std::string text = cutWarning;
    text.resize(79, ' ');
    ed.console.setColours(0, 15);
    writeAt(ed, Row(24), Col(1), text);
    useTextColours(ed);
    ed.sound.play(cutTune);
}

void markSecondCorner(Editor& ed) {
    EditorState& s = ed.state;
    s.block.hide();
    commitRow(ed);
    if (s.block.finishMark(ed.state.window.cursorLine(), s.window.cursorCol(), maxCopyLines)) showCutWarning(ed);
    const BlockState& block = s.block;
    const int count = block.lineCount();
    const auto width = static_cast<std::size_t>(block.lastCol()) - static_cast<std::size_t>(block.firstCol()) + 1;
    auto from = static_cast<std::size_t>(block.firstCol() - 1);
    s.copyBuffer.assign(count, {});
    for (int j = 0; j < count; ++j) {
        const std::string& text = ed.doc.line(block.firstLine() + j);
        if (from < text.size()) s.copyBuffer[j] = text.substr(from, width);
    }
}

// Inserting: the buffer's lines open at the cursor line. Writing over: the
// buffer replaces the rectangle whose top left corner is the cursor.
ResumePoint copyBlock(Editor& ed, bool inserting) {
    EditorState& s = ed.state;
    int line = ed.state.window.cursorLine();
    int count = static_cast<int>(s.copyBuffer.size());
    if (inserting) {
        // The row about to be stored extends the document to the cursor line.
        int last = ed.doc.lastLine();
        if (ed.typedRow.typed()) last = std::max(last, line);
        if (!roomForLines(ed, line <= last ? last + count : line + count - 1))
            return ResumePoint::redisplayStatus;
    } else {
        // Only the lines that fit are written over.
        count = std::min(count, Document::maxLines - line + 1);
        if (count <= 0) {
            ed.console.bell();
            return ResumePoint::redisplayStatus;
        }
    }
    commitRow(ed);
    std::size_t width = 0;
    for (const std::string& piece : s.copyBuffer) width = std::max(width, piece.size());
    auto at = static_cast<std::size_t>(s.window.cursorCol() - 1);
    // Every target line ends up at least at + 1 + width long; inserted lines start empty.
    const bool opening = inserting && line <= ed.doc.lastLine();
    std::size_t oldBytes = 0;
    std::size_t newBytes = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t size = opening ? 0 : ed.doc.line(line + i).size();
        oldBytes += size;
        newBytes += std::max(size, at + 1 + width);
    }
    if (!ed.doc.roomFor(newBytes, oldBytes))
        throw EditorError(err::textMemoryFull, inserting ? ref::insertCopy : ref::overwriteCopy);
    writeAt(ed, Row(1), Col(1), "Copying   ");
    s.block.hide();
    if (inserting && line <= ed.doc.lastLine()) ed.doc.shiftLines(line, count);
    if (line + count - 1 > ed.doc.lastLine()) ed.doc.setLastLine(line + count - 1);
    for (int i = 0; i < count; ++i) {
        const std::string& piece = s.copyBuffer[i];
        std::string text = ed.doc.line(line + i);
        if (text.size() < at + 1 + width) text.resize(at + 1 + width, ' ');
        text.replace(at, piece.size(), piece);
        ed.doc.setLine(line + i, std::move(text));
    }
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

}  // namespace


ResumePoint markCommand(Editor& ed) {
    if (!ed.state.block.pending())
        markFirstCorner(ed);
    else
        markSecondCorner(ed);
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint dragMarkCommand(Editor& ed, Row fromRow, Col fromCol, Row toRow, Col toCol) {
    moveCursorTowards(ed, fromRow, fromCol);
    markFirstCorner(ed);
    moveCursorTowards(ed, toRow, toCol);
    markSecondCorner(ed);
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

ResumePoint insertCopyCommand(Editor& ed) {
    if (!ed.state.block.ready() || ed.state.copyBuffer.empty()) return ResumePoint::redisplayStatus;
    return copyBlock(ed, true);
}

// Does not look at ready, so an earlier copy can still be written over the text while a new first
// corner is waiting.
ResumePoint overwriteCopyCommand(Editor& ed) {
    if (ed.state.copyBuffer.empty()) return ResumePoint::redisplayStatus;
    return copyBlock(ed, false);
}

}  // namespace okupad
