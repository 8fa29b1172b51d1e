#pragma once
// The general error recovery: the error screen, and the end of the program
// after the fatal file errors.
#include <optional>
#include <string>

#include "core/editor.hpp"
#include "app/main_loop.hpp"
#include "model/editor_error.hpp"

namespace okupad {

// Shows the error screen, with the meaning of the code and the file it
// concerns below it, and waits for Enter; resumes editing at the returned
// point, or ends the program (ProgramEnd) after codes 61, 64 and 67 once the
// text is rescued somewhere.
ResumePoint errorRecovery(Editor& ed, int code, int reference, const std::string& fileName = {});
// Rescues the document and ends the program; returns, to go on editing, when
// the text could be written nowhere.
void fatalSaveError(Editor& ed);
// Writes the document as a plain lesson file to workFile2Name, else to
// file2.BUF in the current directory, else in $HOME. The name it went to;
// nothing when it could be written nowhere.
std::optional<std::string> rescueDocument(Editor& ed);
// What standard error is told about a rescue.
std::string rescueReport(const std::optional<std::string>& rescuedAs);
// When the terminal is gone, or a failure ends the editor: stores the cursor's row if the window is on the
// screen (another screen has replaced the row's typing), then rescues the
// document when it holds unsaved changes, and brings the journal up to date
// with it. The report for standard error; empty when there was nothing to
// rescue.
std::string rescueBeforeEnding(Editor& ed);

// A failed start-up step is shown on the error screen like any other failure,
// but start-up then goes on with its remaining steps; the window position and
// document name a hand-off restored survive the recovery.
void reportStartUpFailure(Editor& ed, const DosError& error);
// The same, but never the end of the program, whatever the code.
void showStartUpFailure(Editor& ed, const DosError& error);
template <typename Step>
void runStartStep(Editor& ed, Step&& step) {
    try {
        step();
    } catch (const DosError& error) {
        reportStartUpFailure(ed, error);
    }
}

}  // namespace okupad
