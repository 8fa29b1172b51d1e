#include "app/error_recovery.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "core/rescue_files.hpp"
#include "core/work_files.hpp"
#include "files/known_file.hpp"
#include "model/lesson_format.hpp"
#include "screen/prompts.hpp"
#include "edits/window_edits.hpp"
#include "screen/screen.hpp"
#include "model/text_form.hpp"
#include "model/editor_error.hpp"

namespace okupad {

namespace {
constexpr int meaningRow = 24;

bool isFatal(int code) {
    return code == err::diskFull || code == err::badFileName || code == err::tooManyFiles;
}
}  // namespace

namespace {

void showErrorScreen(Editor& ed, int code, int reference, const std::string& fileName) {
    EditorState& s = ed.state;
    Console& con = ed.console;
    con.clear();
    writeAt(ed, Row(15), Col(30), "Error...");
    con.newLine();
    con.newLine();
    con.newLine();
    s.window.setTopLine(Line(0));
    con.write("Error " + numberItem(code) + "  Ref:" + numberItem(reference));
    con.newLine();
    con.newLine();
    // The command that needed more text memory, or memory the system did not
    // give, was refused and what it changed undone, so the document stays whole.
    if (code == err::textMemoryFull || code == err::outOfMemory) {
        con.bell();
        writeAt(ed, Row(20), Col(1), "OUT OF MEMORY, NO LINES LOST ");
    }
    // Below the screen, on a row nothing else uses: the error in words and the file it concerns.
    std::string meaning(dosErrorMeaning(code));
    if (!fileName.empty()) meaning += ": " + fileName;
    meaning.resize(std::min<std::size_t>(meaning.size(), Console::cols));
    const int row = con.cursorRow();
    const int col = con.cursorCol();
    writeAt(ed, Row(meaningRow), Col(1), meaning);
    con.moveTo(row, col);
    con.write(pressEnterText);
    readConsoleLine(ed);
}

// The window position and the document name a hand-off restored survive.
template <typename Recovery>
void keepingTheHandOff(Editor& ed, Recovery&& recovery) {
    EditorState& s = ed.state;
    int topLine = s.window.topLine();
    std::optional<std::string> pendingName = s.session.document.pendingName();
    recovery();
    s.window.setTopLine(Line(topLine));
    s.session.document.setPendingName(std::move(pendingName));
}

}  // namespace

ResumePoint errorRecovery(Editor& ed, int code, int reference, const std::string& fileName) {
    showErrorScreen(ed, code, reference, fileName);
    // Does not return, so the redraw and the resume point below serve only the other codes.
    if (isFatal(code)) fatalSaveError(ed);
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

void reportStartUpFailure(Editor& ed, const DosError& error) {
    keepingTheHandOff(ed, [&] { errorRecovery(ed, error.code(), referenceOf(error, ed.step), error.fileName()); });
}

void showStartUpFailure(Editor& ed, const DosError& error) {
    keepingTheHandOff(ed, [&] {
        showErrorScreen(ed, error.code(), referenceOf(error, ed.step), error.fileName());
        redrawWindow(ed);
    });
}

std::optional<std::string> rescueDocument(Editor& ed) {
    // Editing may go on afterwards: the state forgets the handles it closed.
    closeAllFiles(ed);
    // Only a rescue this editor itself loaded, unchanged since, may be
    // replaced, and never by an empty document.
    const bool empty = ed.doc.lastLine() == 0;
    auto mayReplace = [&](const std::string& name) { return !empty && knownAndUnchanged(ed, name); };
    for (const std::string& directory : rescueDirectories(ed.files, ed.state.session.work.directory())) {
        std::optional<std::string> name = freeRescueName(ed.files, directory, mayReplace);
        if (!name) continue;
        try {
            writeLessonFile(ed.files, *name, ed.doc);
            return name;
        } catch (const DosError&) {
            // The next place, then.
        }
    }
    return std::nullopt;
}

std::string rescueReport(const std::optional<std::string>& rescuedAs) {
    return rescuedAs ? "the text is in " + *rescuedAs : "the text could not be saved anywhere";
}

std::string rescueBeforeEnding(Editor& ed) {
    if (ed.console.clearCount() == ed.picture.windowClearCount) {
        try {
            commitRow(ed);
        } catch (const DosError&) {
        } catch (const std::bad_alloc&) {
        }
    }
    if (ed.state.session.document.savedAt(ed.doc.revision())) return {};
    std::string report = rescueReport(rescueDocument(ed));
    // The journal names the lesson, so the next start can offer the text back as it.
    (void)ed.journal.write(ed);
    return report;
}

void fatalSaveError(Editor& ed) {
    const std::optional<std::string> rescuedAs = rescueDocument(ed);
    Console& con = ed.console;
    // With the text nowhere else, ending would throw it away: the author
    // goes on editing and may save it somewhere else.
    con.write(rescuedAs ? "Error saving. File " + *rescuedAs + " may contain info."
                        : "Error saving. The text could not be saved anywhere.");
    con.newLine();
    con.write(rescuedAs ? pressEnterText : "Press Enter to go on editing; save it elsewhere");
    con.newLine();
    con.write("? ");
    readConsoleLine(ed);
    if (!rescuedAs) return;
    con.clear();
    ed.files.closeAll();
    throw ProgramEnd{1, rescueReport(rescuedAs)};
}

}  // namespace okupad
