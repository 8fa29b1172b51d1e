#include "app/error_recovery.hpp"

#include <optional>
#include <string>

#include "screen/prompts.hpp"
#include "screen/screen.hpp"
#include "model/text_form.hpp"
#include "model/editor_error.hpp"

namespace okupad {

namespace {
bool isFatal(int code) {
    return code == err::diskFull || code == err::badFileName || code == err::tooManyFiles;
}
}  // namespace

ResumePoint errorRecovery(Editor& ed, int code, int reference) {
    EditorState& s = ed.state;
    Console& con = ed.console;
    con.clear();
    writeAt(ed, 15, 30, "Error...");
    con.newLine();
    con.newLine();
    con.newLine();
    s.window.topLine = 0;
    con.write("Error " + numberItem(code) + "  Ref:" + numberItem(reference));
    con.newLine();
    con.newLine();
    // The command that needed more text memory was refused before it
    // changed anything, so the document stays whole.
    if (code == err::textMemoryFull) {
        con.bell();
        writeAt(ed, 20, 1, "OUT OF MEMORY, NO LINES LOST ");
    }
    con.write(pressEnterText);
    readConsoleLine(ed);
    if (isFatal(code)) fatalSaveError(ed);
    redrawWindow(ed);
    return ResumePoint::redisplayStatus;
}

void reportStartUpFailure(Editor& ed, const DosError& error) {
    EditorState& s = ed.state;
    int topLine = s.window.topLine;
    std::optional<std::string> pendingName = s.session.pendingDocumentName;
    errorRecovery(ed, error.code(), referenceOf(error, ed.step));
    s.window.topLine = topLine;
    s.session.pendingDocumentName = std::move(pendingName);
}

void rescueDocument(Editor& ed) {
    try {
        ed.files.closeAll();
        FileHandle file = ed.files.open(ed.state.session.workFile2Name, FileMode::write);
        for (int n = 1; n <= ed.doc.lastLine(); ++n) ed.files.writeLine(file, ed.doc.line(n));
        ed.files.close(file);
    } catch (const DosError&) {
        ed.files.closeAll();
    }
}

void rescueAfterHangUp(Editor& ed) {
    if (ed.console.clearCount() == ed.state.window.clearCount) {
        try {
            commitRow(ed);
        } catch (const DosError&) {
        }
    }
    if (ed.doc.revision() != ed.state.session.savedRevision) rescueDocument(ed);
}

void fatalSaveError(Editor& ed) {
    rescueDocument(ed);
    Console& con = ed.console;
    con.write("Error saving. File " + ed.state.session.workFile2Name + " may contain info.");
    con.newLine();
    con.write(pressEnterText);
    con.newLine();
    con.write("? ");
    readConsoleLine(ed);
    con.clear();
    ed.files.closeAll();
    throw ProgramEnd{1};
}

}  // namespace okupad
