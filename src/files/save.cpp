#include "files/save.hpp"

#include <optional>
#include <string>

#include "files/known_file.hpp"
#include "platform/ascii.hpp"
#include "screen/prompts.hpp"
#include "screen/screen.hpp"
#include "core/step_reference.hpp"
#include "model/lesson_format.hpp"
#include "core/work_files.hpp"
#include "model/editor_error.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

constexpr int blinkingLightGrey = 23;
constexpr const char* backupPause = "mfp1p1p1";

// The next key with the letters a-z in capitals.
PcKey upperKey(Editor& ed) {
    PcKey key = ed.keyboard.readKey();
    if (key.isExtended()) return key;
    return PcKey::character(static_cast<unsigned char>(upperAscii(static_cast<char>(key.code()))));
}

// Leaves a valid name in fileName; false when the save is abandoned.
bool askFileName(Editor& ed) {
    EditorState& s = ed.state;
    for (;;) {
        clearPromptRow(ed);
        ed.console.write("File to be saved (.OKU): ");
        if (!s.session.documentName.empty()) {
            useMarkColours(ed);
            ed.console.write("(" + s.session.documentName + "):");
            useTextColours(ed);
        }
        std::optional<std::string> answer = askLineAtCursor(ed);
        if (!answer) return false;
        s.session.fileName = *answer;
        const bool typed = !s.session.fileName.empty();
        if (!typed) {
            s.session.fileName = s.session.documentName;
            if (s.session.fileName.empty()) return false;
        }
        s.session.fileName = withDefaultExtension(s.session.fileName);
        // The document's own name already named a file, and on this platform
        // it may well hold a "/"; only a typed name must pass the check.
        if (!typed || checkFileName(s.session.fileName)) return true;
    }
}

// True for Q, false for R; every other key is ignored.
bool askQuitAfterSave(Editor& ed) {
    clearPromptRow(ed);
    ed.console.showCursor(true);
    ed.console.write("(R)eturn (Q)uit");
    for (;;) {
        PcKey key = upperKey(ed);
        if (key == PcKey::character('R')) return false;
        if (key == PcKey::character('Q')) return true;
    }
}

// Keeps the old file under the backup name beside it, while the file's own
// name goes on holding it until the new text replaces it. A backup name that
// is the file itself (a name ending in ".BAK") has nothing to keep.
void makeBackup(Editor& ed, const std::string& target) {
    std::string backup = backupName(target);
    if (ed.files.resolve(backup) == ed.files.resolve(target)) return;
    ed.console.write(" Backup is:" + backup);
    ed.sound.play(backupPause);
    closeAllFiles(ed);
    ed.files.keepCopy(target, backup);
}

}  // namespace

ResumePoint saveCommand(Editor& ed) {
    EditorState& s = ed.state;
    Console& con = ed.console;
    if (!askFileName(ed)) return ResumePoint::redisplayStatus;
    s.session.fileName = inWorkDirectory(s.session.workDirectory, s.session.fileName);
    bool quitAfterSave = askQuitAfterSave(ed);

    StepReference step(ed, ref::saveSearch);
    // A lesson that is a link is saved to the file the link points to.
    const std::string target = ed.files.followLinks(s.session.fileName);
    bool replace = false;
    if (ed.files.exists(target)) {
        replace = askYesNo(ed, s.session.fileName + " exists. Replace");
        if (!replace) s.session.fileName.clear();
    }
    // The document lacks part of what that file holds: the first save over it asks.
    if (replace && s.session.cutFileName == s.session.fileName) {
        if (!askYesNo(ed, s.session.fileName + " was cut on loading. Replace")) return ResumePoint::redisplayStatus;
        s.session.cutFileName.reset();
    }
    // Something else wrote the file since this editor read or wrote it:
    // replacing it would lose that text unless the author means to.
    if (replace && changedSinceKnown(ed, s.session.fileName) &&
        !askYesNo(ed, s.session.fileName + " changed on disk. Replace"))
        return ResumePoint::redisplayStatus;
    s.session.documentName = s.session.fileName;
    if (s.session.fileName.empty()) return ResumePoint::redisplayStatus;

    con.showCursor(false);
    clearPromptRow(ed);
    con.setColours(blinkingLightGrey, con.background());
    con.write("Saving file ..." + s.session.fileName);
    useTextColours(ed);
    if (replace) {
        step.next(ref::saveBackup);
        makeBackup(ed, target);
    }
    closeQuietly(ed, ed.state.session.workFile1);
    step.next(ref::saveWrite);
    writeLessonFile(ed.files, target, ed.doc);
    s.session.savedRevision = ed.doc.revision();
    rememberFile(ed, s.session.fileName);

    if (quitAfterSave) {
        con.clear();
        closeAllFiles(ed);
        ed.journal.remove(ed);
        throw ProgramEnd{0};
    }
    return ResumePoint::redisplayStatus;
}

ExitChoice confirmExit(Editor& ed) {
    Console& con = ed.console;
    clearPromptRow(ed);
    con.showCursor(true);
    con.write("Save document (Y/n) Yes");
    PcKey answer = upperKey(ed);
    if (answer == key::enter || answer == PcKey::character('Y')) return ExitChoice::save;
    clearPromptRow(ed);
    writeAt(ed, 25, 48, "Press Esc to return to document");
    con.moveTo(25, 1);
    con.showCursor(true);
    con.write("Exit OKUPAD (y/N) No");
    if (upperKey(ed) == PcKey::character('Y')) {
        con.clear();
        closeAllFiles(ed);
        // Leaving without saving is what the author asked: nothing to recover.
        ed.journal.remove(ed);
        throw ProgramEnd{0};
    }
    return ExitChoice::keepEditing;
}

}  // namespace okupad
