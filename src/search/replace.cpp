/*
 * Asks for OLD/NEW and replaces OLD by NEW from the window's top row towards the end of the
 * document, a page at a time. replaceCommand splits the answer and runs one Replacement:
 * replaceAll turns the pages, scanPage finds the occurrences and asks about them, and replaceAt
 * changes the document and the screen. The object keeps the question mode and the count across
 * pages, so an N given on one page holds on the next.
 */
#include "search/replace.hpp"

#include <algorithm>
#include <string>

#include "platform/ascii.hpp"
#include "platform/dos_error.hpp"
#include "screen/prompts.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"

namespace okupad {

namespace {

constexpr const char* matchQuestion = "(R)eplace (S)kip (E)nd (N)o more prompting (P)age & continue";

// nextPage comes from a P and turns the page unasked; pageDone means the rows ran out, so the user
// is asked first while prompting; endCommand stops at once.
enum class PageEnd { nextPage, endCommand, pageDone };

class Replacement {
public:
    Replacement(Editor& ed, std::string oldText, std::string newText)
        : ed_(ed), s_(ed.state), old_(std::move(oldText)), new_(std::move(newText)) {}

    // A replace that stops before the end of the text says on row 25 how many
    // it replaced and why it stopped.
    ResumePoint run() {
        ResumePoint at = ResumePoint::redisplayStatus;
        try {
            at = replaceAll();
        } catch (const DosError& error) {
            // Only a full text memory is turned into a notice; other errors go on to the caller.
            // The replacements stored before it remain and are counted.
            if (error.code() != err::textMemoryFull) throw;
            stopped_ = "the text memory is full";
            ed_.console.bell();
        }
        if (!stopped_.empty()) {
            std::string notice = "Replaced " + std::to_string(replaced_) + ", then stopped: " + stopped_;
            notice.resize(Console::cols, ' ');
            s_.menu.setNotice(std::move(notice));
        }
        return at;
    }

private:
    ResumePoint replaceAll() {
        for (;;) {
            PageEnd end = scanPage();
            if (end == PageEnd::endCommand) return ResumePoint::redisplayStatus;
            if (end == PageEnd::pageDone) {
                // With topLine 0, a document of 22 lines ends here, while one of 23 goes on with
                // topLine 22.
                if (s_.window.topLine() + 22 >= ed_.doc.lastLine()) return ResumePoint::redisplayStatus;
                if (prompting_ && !askYesNo(ed_, "CONTINUE SAME REPLACE")) return ResumePoint::redisplayStatus;
            }
            if (s_.window.topLine() + 22 > ed_.doc.lastLine()) return ResumePoint::redisplayStatus;
            s_.window.setTopLine(Line(std::min(s_.window.topLine() + 22, ed_.doc.lastLine())));
            s_.window.setCursorRow(Row(1));
            redrawWindow(ed_);
        }
    }

    PageEnd scanPage() {
        for (int row = Window::firstRow; row <= Window::lastRow; ++row) {
            int line = s_.window.lineOn(Row(row));
            std::size_t pos = 0;
            for (;;) {
                // Fetched anew at each turn, as replaceAt may have changed or shortened the line.
                const std::string& text = ed_.doc.line(line);
                if (text.size() <= pos) break;
                std::size_t at = text.find(old_, pos);
                if (at == std::string::npos) break;
                pos = at + old_.size();
                showFound(row, text, at);
                char answer = prompting_ ? askAtMatch() : 'R';
                if (answer == 'S') {
                    ++pos;
                    rewriteRow(row, ed_.doc.line(line));
                    continue;
                }
                if (answer == 'E') {
                    drawDocumentRow(ed_, Row(row), Line(line));
                    return PageEnd::endCommand;
                }
                if (answer == 'P') return PageEnd::nextPage;
                if (answer == 'N') prompting_ = false;
                if (!replaceAt(row, line, at, pos)) return PageEnd::endCommand;
            }
        }
        return PageEnd::pageDone;
    }

    // Writes the line in three pieces, the middle one in the mark colours. For "one two" with OLD
    // "two", at is 4: the mark starts in column 5 and the rest in column 8.
    void showFound(int row, const std::string& text, std::size_t at) {
        const int col = static_cast<int>(at) + 1;
        useTextColours(ed_);
        writeRowText(ed_, Row(row), Col(1), text.substr(0, at));
        useMarkColours(ed_);
        writeRowText(ed_, Row(row), Col(col), text.substr(at, old_.size()));
        useTextColours(ed_);
        writeRowText(ed_, Row(row), Col(col + static_cast<int>(old_.size())), text.substr(at + old_.size()));
    }

    char askAtMatch() {
        clearPromptRow(ed_);
        ed_.console.write(matchQuestion);
        for (;;) {
            PcKey key = ed_.keyboard.readKey();
            // The code of an extended key is a scan code and may equal a letter: Down is 80, as is
            // 'P'.
            if (key.isExtended()) continue;
            char c = upperAscii(static_cast<char>(key.code()));
            if (c == 'R' || c == 'S' || c == 'E' || c == 'N' || c == 'P') return c;
        }
    }

    // The row is blanked first, because a new text shorter than the old would leave the old end
    // standing.
    void rewriteRow(int row, const std::string& text) {
        writeAt(ed_, Row(row), Col(1), std::string(80, ' '));
        writeRowText(ed_, Row(row), Col(1), text);
    }

    // Replaces the occurrence at `at` and leaves `pos` right after the new
    // text. False when a split would pass the document's capacity: nothing
    // is replaced then and the command ends.
    bool replaceAt(int row, int line, std::size_t at, std::size_t& pos) {
        const std::string& text = ed_.doc.line(line);
        std::string replaced = text.substr(0, at) + new_ + text.substr(at + old_.size());
        bool split = static_cast<int>(replaced.size()) >= s_.layout.lineLength;
        if (split && ed_.doc.lastLine() >= Document::maxLines) {
            drawDocumentRow(ed_, Row(row), Line(line));
            ed_.console.bell();
            stopped_ = "the document holds " + std::to_string(Document::maxLines) + " lines";
            return false;
        }
        ed_.doc.setLine(line, replaced);
        // Going on behind the new text keeps "a" to "aa" from matching its own result on this
        // line.
        pos = at + new_.size();
        ++replaced_;
        if (!split) {
            rewriteRow(row, replaced);
            return true;
        }
        ed_.doc.shiftLines(line + 1, 1);
        std::size_t brk = static_cast<std::size_t>(s_.layout.lineLength);
        // Looks back from the line length for a blank, which stays on the upper line. With
        // lineLength 10, "abcd efghijk" is cut into "abcd " and "efghijk"; with no blank the cut
        // is at column 10. A split needs at least lineLength characters, so the index is in range.
        for (std::size_t col = brk; col >= 1; --col) {
            if (replaced[col - 1] == ' ') {
                brk = col;
                break;
            }
        }
        // The shorter line is stored first, so the text memory is not asked
        // for more than the replacement itself needed.
        ed_.doc.setLine(line, replaced.substr(0, brk));
        ed_.doc.setLine(line + 1, std::string(s_.layout.leftMargin - 1, ' ') + replaced.substr(brk));
        // The lines below have moved down one row, so the redraw runs on past the two halves.
        for (int r = row, l = line; r <= Window::lastRow && l <= ed_.doc.lastLine() + 1; ++r, ++l)
            drawDocumentRow(ed_, Row(r), Line(l));
        ed_.console.moveTo(s_.window.cursorRow(), s_.window.cursorCol());
        return true;
    }

    Editor& ed_;
    EditorState& s_;
    std::string old_;
    std::string new_;
    bool prompting_ = true;
    int replaced_ = 0;
    std::string stopped_;  // why the replace ended before the text did
};

}  // namespace

ResumePoint replaceCommand(Editor& ed) {
    for (;;) {
        std::string answer = askLine(ed, "Enter OLD/NEW :").value_or("");
        if (answer.empty()) return ResumePoint::redisplayStatus;
        // The first slash divides: "a/b/c" replaces "a" by "b/c", and "a/" deletes each "a" agreed
        // to.
        std::size_t slash = answer.find('/');
        // An empty OLD text would match without end.
        if (slash != std::string::npos && slash != 0)
            return Replacement(ed, answer.substr(0, slash), answer.substr(slash + 1)).run();
        ed.console.write("Incorrect specification");
        ed.sound.play("a2p2p2p2");
    }
}

}  // namespace okupad
