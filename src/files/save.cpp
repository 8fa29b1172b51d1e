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

// A valid name to save under; nothing when the save is abandoned.
std::optional<std::string> askFileName(Editor& ed) {
    const std::string& documentName = ed.state.session.document.name();
    for (;;) {
        clearPromptRow(ed);
        ed.console.write("File to be saved (.OKU): ");
        if (!documentName.empty()) {
            useMarkColours(ed);
            ed.console.write("(" + documentName + "):");
            useTextColours(ed);
        }
        std::optional<std::string> answer = askLineAtCursor(ed);
        if (!answer) return std::nullopt;
        const bool typed = !answer->empty();
        if (!typed) {
            if (documentName.empty()) return std::nullopt;
            *answer = documentName;
        }
        std::string name = withDefaultExtension(*answer);
        // The document's own name already named a file, and on this platform
        // it may well hold a "/"; only a typed name must pass the check.
        if (!typed || checkFileName(name)) return name;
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
    const std::optional<std::string> answer = askFileName(ed);
    if (!answer) return ResumePoint::redisplayStatus;
    std::string name = inWorkDirectory(s.session.work.directory(), *answer);

    StepReference step(ed, ref::saveSearch);
    // A lesson that is a link is saved to the file the link points to.
    const std::string target = ed.files.followLinks(name);
    // Refused before anything is asked, shown or backed up: the text stays as it is.
    if (!ed.files.writable(target)) throw DosError(err::permissionDenied, {}, name);
    bool quitAfterSave = askQuitAfterSave(ed);
    bool replace = false;
    if (ed.files.exists(target)) {
        replace = askYesNo(ed, name + " exists. Replace");
        if (!replace) name.clear();
    }
    // The document lacks part of what that file holds: the first save over it asks.
    if (replace && s.session.document.wasCut(name)) {
        if (!askYesNo(ed, name + " was cut on loading. Replace")) return ResumePoint::redisplayStatus;
        s.session.document.clearCut();
    }
    // Something else wrote the file since this editor read or wrote it:
    // replacing it would lose that text unless the author means to.
    if (replace && changedSinceKnown(ed, name) && !askYesNo(ed, name + " changed on disk. Replace"))
        return ResumePoint::redisplayStatus;
    // Another editor has the lesson open: its next save would replace this one.
    if (replace && ed.openLessons.saveAsks(ed, name)) {
        if (!askYesNo(ed, name + " is open in another okupad. Replace")) return ResumePoint::redisplayStatus;
        ed.openLessons.agreeToSave(ed, name);
    }
    // A declined replace leaves the document untitled.
    s.session.document.rename(name);
    if (name.empty()) return ResumePoint::redisplayStatus;

    con.showCursor(false);
    clearPromptRow(ed);
    con.setColours(blinkingLightGrey, con.background());
    con.write("Saving file ..." + name);
    useTextColours(ed);
    if (replace) {
        step.next(ref::saveBackup);
        makeBackup(ed, target);
    }
    closeQuietly(ed.files, s.session.work.releaseFile1());
    step.next(ref::saveWrite);
    writeLessonFile(ed.files, target, ed.doc);
    s.session.document.markSaved(ed.doc.revision());
    rememberFile(ed, name);
    (void)ed.openLessons.open(ed, name);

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
    writeAt(ed, Row(25), Col(48), "Press Esc to return to document");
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
