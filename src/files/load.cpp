/*
 * Lets the user pick a lesson and reads it to the end of the document, decoding protected text and
 * converting UTF-8 on the way. filesCommand takes the choice from chooseFile to loadFile, which
 * asks its questions before any line is read. openLessonFile leaves an open handle in the
 * session's lesson, and readLessonLines reads on from there and closes it, so the two must run in
 * that order. What could not be kept is counted in a LoadCut, which cutNotice turns into the
 * message for the menu.
 */
#include "files/load.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "files/known_file.hpp"
#include "screen/prompts.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "model/text_form.hpp"
#include "model/lesson_format.hpp"
#include "core/work_files.hpp"
#include "model/editor_error.hpp"
#include "model/references.hpp"
#include "platform/cp437.hpp"

namespace okupad {

namespace {

constexpr std::size_t maxListed = 80;
constexpr int chooserFg = 15;
constexpr int chooserBg = 1;
constexpr const char* notFoundTune = "p2p2a64";
constexpr std::string_view utf8Question = " looks like UTF-8 text. Convert";

// Editing goes on after the file screens without a load: the window redrawn
// and the cursor at the top left.
void resumeEditing(Editor& ed) {
    redrawWindow(ed);
    ed.state.window.setCursorCol(Col(ed.state.layout.leftMargin));
    ed.state.window.setCursorRow(Row(2));
}

// The text of an entry as listed: up to its first ".".
std::string listedText(const std::string& entry) { return entry.substr(0, entry.find('.')); }

// Numbers the entries from 1 and sets them four to a row: entry 1 goes to column 1, 2 to column
// 20, 3 to column 40 and 4 to column 60, since 4 % 4 is 0.
void listEntries(Editor& ed, const std::vector<std::string>& entries) {
    static constexpr std::array<int, 4> columns = {60, 1, 20, 40};  // by number mod 4
    Console& con = ed.console;
    con.moveTo(4, 1);
    con.showCursor(true);
    for (std::size_t i = 1; i <= entries.size(); ++i) {
        int col = columns[i % 4];
        // A long name may have run past the next column; the entry then starts a new row instead
        // of overwriting it.
        if (con.cursorCol() > col) con.newLine();
        con.moveTo(con.cursorRow(), col);
        con.write(numberItem(static_cast<int>(i)) + ")" + listedText(entries[i - 1]));
        if (i % 4 == 0) con.newLine();
    }
}

// A prompt line of its own; the screen does not scroll, so on the bottom row
// an earlier answer is wiped first.
void writePromptLine(Editor& ed, const std::string& text) {
    const Console& con = ed.console;
    int row = con.cursorRow();
    writeAt(ed, Row(row), Col(1), std::string(Console::cols, ' '));
    writeAt(ed, Row(row), Col(1), text);
}

// Asks until the answer is one of 1..offered, so callers need no range check. The test for at
// least 1 comes before the cast, which would turn a negative number into a huge one.
int readChoice(Editor& ed, std::size_t offered) {
    for (;;) {
        ed.console.newLine();
        writePromptLine(ed, "Enter choice, " + pressEnterText);
        int choice = answerNumber(readConsoleLine(ed));
        if (choice >= 1 && static_cast<std::size_t>(choice) <= offered) return choice;
    }
}

// Allows a single try. A mismatch is shown until a line is entered and then cleared; after a match
// the prompt stays on the screen until the caller redraws it.
bool passwordAccepted(Editor& ed, int fileKey) {
    Console& con = ed.console;
    con.clear();
    writeAt(ed, Row(1), Col(1), "Enter Password:");
    int passwordKey = passwordValue(readConsoleLine(ed, true));
    if (passwordKey == fileKey) return true;
    con.clear();
    writeAt(ed, Row(1), Col(1), "Password does not match. " + pressEnterText);
    readConsoleLine(ed);
    con.clear();
    return false;
}

}  // namespace

ResumePoint filesCommand(Editor& ed) {
    FileChoice choice = chooseFile(ed);
    if (choice.kind == FileChoice::Kind::file) {
        // The result can be dropped: loadFile brings the window back itself whether or not it
        // loads.
        loadFile(ed, choice.fileName);
    } else {
        resumeEditing(ed);
    }
    return ResumePoint::redisplayStatus;
}

FileChoice chooseFile(Editor& ed) {
    const EditorState& s = ed.state;
    Console& con = ed.console;
    StepReference listing(ed, ref::fileList);
    std::vector<std::string> lessonList = ed.files.list(s.session.work.directory() + "*.OKU");
    // The first names in byte order (shorter first), whatever the directory's
    // own order; the rest are only counted, so they need no sorting.
    const std::size_t unlisted = lessonList.size() > maxListed ? lessonList.size() - maxListed : 0;
    // With 100 lessons, unlisted is 20 and listedEnd stands after the 80th name; the partial sort
    // brings the 80 smallest names in front of it before the rest are erased.
    const auto listedEnd = lessonList.end() - static_cast<std::ptrdiff_t>(unlisted);
    std::partial_sort(lessonList.begin(), listedEnd, lessonList.end());
    lessonList.erase(listedEnd, lessonList.end());
    // Taken before the fixed entries are added, because the choice is decoded from it: with 5
    // lessons, 6 is "End", 7 "Enter by name" and 8 "Edit.". Adding or reordering entries means
    // changing the tests below as well.
    const std::size_t files = lessonList.size();
    lessonList.emplace_back("End");
    if (!s.session.lesson.restrictsChooser()) {
        lessonList.emplace_back("Enter by name");
        lessonList.emplace_back("Edit.");
    }

    con.setMode(0);
    con.setColours(chooserFg, chooserBg);
    con.clear();
    con.showCursor(false);
    writeAt(ed, Row(2), Col(1), "Choose program to use:");
    if (unlisted > 0) writeAt(ed, Row(3), Col(1), std::to_string(unlisted) + " more: use Enter by name");
    listEntries(ed, lessonList);
    std::size_t choice = static_cast<std::size_t>(readChoice(ed, lessonList.size()));

    FileChoice result;
    if (choice <= files) {
        result = {FileChoice::Kind::file, lessonList[choice - 1]};
    } else if (choice == files + 1) {
        result.kind = FileChoice::Kind::end;
    } else if (choice == files + 3) {
        result.kind = FileChoice::Kind::edit;
    } else {
        // Only files + 2 is left here. A restricted chooser never gets this far, as its list ends
        // at files + 1 and readChoice accepts nothing higher.
        con.newLine();
        writePromptLine(ed, "Enter file name (.OKU assumed):");
        result = {FileChoice::Kind::file, withDefaultExtension(readConsoleLine(ed))};
    }
    if (result.kind == FileChoice::Kind::file) result.fileName = inWorkDirectory(s.session.work.directory(), result.fileName);
    useTextColours(ed);
    con.clear();
    return result;
}

// Returns true only when the lesson was read. Each refusal comes before readLessonLines, so it
// adds no lesson line to the document, and redraws the window before returning false.
bool loadFile(Editor& ed, const std::string& name) {
    EditorState& s = ed.state;
    const std::string previousName = s.session.document.name();
    s.session.document.rename(name);
    commitRow(ed);
    const std::optional<LessonForm> form = openLessonFile(ed, name);
    if (!form) {
        ed.console.showCursor(false);
        writeAt(ed, Row(25), Col(40), "File " + name + " not found");
        ed.sound.play(notFoundTune);
        resumeEditing(ed);
        return false;
    }
    // Noted after commitRow, which may add a typed row to the document, and before reading, which
    // changes lastLine. It decides both whether to ask about appending and whether the result
    // counts as saved.
    bool intoEmpty = ed.doc.lastLine() == 0;
    if (!intoEmpty && !askYesNo(ed, "Append to current file")) {
        redrawWindow(ed);
        return false;
    }
    if (form->key && !passwordAccepted(ed, *form->key)) {
        // The document holds nothing of the lesson, so it must not carry its
        // name: a save under that name would replace the protected lesson.
        s.session.document.rename(previousName);
        resumeEditing(ed);
        return false;
    }
    LessonForm readAs = *form;
    // The question leaves room for " (Y/N)" and the answer behind it.
    const bool converted = !form->key && looksLikeUtf8File(ed, name) &&
                           askYesNo(ed, nameEnd(name, Console::cols - utf8Question.size() - 7) + std::string(utf8Question));
    if (converted) readAs.text = LessonText::utf8;
    const LoadCut cut = readLessonLines(ed, readAs);
    rememberFile(ed, name);
    s.session.lesson.readThrough();
    // An appended document matches no file on disk, so it stays unsaved.
    if (intoEmpty) s.session.document.markSaved(ed.doc.revision());
    redrawWindow(ed);
    if (cut.notLoaded > 0 || cut.shortened > 0) s.session.document.markCut(name);
    // A hand-off's buffer file brings back the lesson its name is pending for.
    const std::string lessonName = s.session.document.pendingName().value_or(name);
    if (ed.openLessons.open(ed, lessonName)) s.menu.addNotice(lessonName + " is open in another okupad");
    if (const std::string notice = cutNotice(cut, converted); !notice.empty()) s.menu.addNotice(notice);
    if (!ed.files.writable(ed.files.followLinks(name))) s.menu.addNotice(name + " is read-only");
    return true;
}

// Reads the first line to tell the two forms apart. For a protected lesson the key comes from that
// line and the handle stays behind it, so reading starts at the first encoded line. The result is
// empty when the name is empty or the file cannot be opened or read.
std::optional<LessonForm> openLessonFile(Editor& ed, const std::string& name) {
    OpenLesson& lesson = ed.state.session.lesson;
    if (name.empty()) return std::nullopt;
    closeQuietly(ed.files, lesson.discard());
    try {
        FileHandle file = ed.files.open(name, FileMode::read);
        std::string first;
        try {
            first = ed.files.readLine(file, lessonReadLimit);
        } catch (const DosError&) {
            // The lesson does not hold this handle yet, so the outer handler, which releases only
            // the lesson's, would leave it open.
            closeQuietly(ed.files, file);
            throw;
        }
        if (isProtectionHeader(first)) {
            lesson.opened(file, true);
            return LessonForm{headerKey(first)};
        }
        // In a plain lesson the line just read is text, so the file is opened again to start from
        // it.
        closeQuietly(ed.files, file);
        lesson.opened(ed.files.open(name, FileMode::read), false);
        return LessonForm{};
    } catch (const DosError&) {
        closeQuietly(ed.files, lesson.release());
        return std::nullopt;
    }
}

// True only when some line has a byte of 0x80 or above and each such line passes looksLikeUtf8.
// Pure ASCII gives false, since there is nothing to convert, and so does a file that fails to
// read.
bool looksLikeUtf8File(Editor& ed, const std::string& name) {
    // Declared outside the try so that the handler can close a file whose reading failed.
    std::optional<FileHandle> file;
    try {
        file = ed.files.open(name, FileMode::read);
        bool wide = false;
        while (!ed.files.atEnd(*file)) {
            const std::string line = ed.files.readLine(*file, lessonReadLimit);
            if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) continue;
            if (!looksLikeUtf8(line)) {
                closeQuietly(ed.files, file);
                return false;
            }
            wide = true;
        }
        closeQuietly(ed.files, file);
        return wide;
    } catch (const DosError&) {
        closeQuietly(ed.files, file);
        return false;
    }
}

// Appends behind the last line, so it serves an empty document and an appended one alike. Without
// an open lesson it returns zero counts.
LoadCut readLessonLines(Editor& ed, const LessonForm& form) {
    Document& doc = ed.doc;
    LoadCut cut;
    if (!ed.state.session.lesson.isOpen()) return cut;
    StepReference reading(ed, ref::fileRead);
    const FileHandle file = *ed.state.session.lesson.file();
    // In a document already full the loop below does not run, and every line is counted as not
    // loaded.
    if (doc.lastLine() >= Document::maxLines) ed.console.bell();
    while (doc.lastLine() < Document::maxLines && !ed.files.atEnd(file)) {
        std::string line = ed.files.readLine(file, lessonReadLimit);
        // The order matters: the UTF-8 conversion needs decoded text, and shortening comes last so
        // that it works on the converted line, where "é" takes one byte instead of two.
        if (form.key) line = decodeProtectedLine(line, *form.key);
        if (form.text == LessonText::utf8) {
            Cp437Text converted = utf8ToCp437(line);
            cut.lacking += converted.lacking;
            line = std::move(converted.text);
        }
        const int n = doc.lastLine() + 1;
        StoredLine stored = storedLessonLine(std::move(line));
        if (!doc.roomFor(stored.text.size(), doc.line(n).size())) {
            // The text memory is full: this line and the rest are not loaded.
            ed.console.bell();
            ++cut.notLoaded;
            break;
        }
        if (stored.shortened) ++cut.shortened;
        doc.setLine(n, std::move(stored.text));
        doc.setLastLine(n);
        if (n == Document::maxLines) ed.console.bell();
    }
    // What the document has no room for is counted, so the author hears of it.
    while (!ed.files.atEnd(file)) {
        ed.files.readLine(file, lessonReadLimit);
        ++cut.notLoaded;
    }
    closeQuietly(ed.files, ed.state.session.lesson.release());
    return cut;
}

// Returns an empty string when there is nothing to tell, which loadFile takes as no notice.
// Characters without a form are mentioned only for a converted file.
std::string cutNotice(const LoadCut& cut, bool converted) {
    if (converted && cut.notLoaded == 0 && cut.shortened == 0) {
        if (cut.lacking == 0) return "Read as UTF-8: every character has its code page 437 form";
        return "Read as UTF-8: " + std::to_string(cut.lacking) + " characters without a code page 437 form are \"?\"";
    }
    if (converted && cut.lacking > 0) {
        // Both do not fit on one row: the cut is worth more, the count is told short.
        return cutNotice({cut.notLoaded, cut.shortened, 0}) + "; " + std::to_string(cut.lacking) + " \"?\"";
    }
    if (cut.notLoaded == 0 && cut.shortened == 0) return {};
    std::string notice = "File cut:";
    // Appended piece by piece: GCC 12 takes " " + std::to_string(...) for an overlapping copy (-Wrestrict).
    if (cut.notLoaded > 0) {
        notice += ' ';
        notice += std::to_string(cut.notLoaded);
        notice += " lines not loaded";
    }
    if (cut.notLoaded > 0 && cut.shortened > 0) notice += ",";
    if (cut.shortened > 0) {
        notice += ' ';
        notice += std::to_string(cut.shortened);
        // The word "lines" is left out when the first count has already used it.
        notice += cut.notLoaded > 0 ? " shortened" : " lines shortened";
    }
    return notice;
}

}  // namespace okupad
