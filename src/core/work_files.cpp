/*
 * Chooses, opens and gives up the editor's work file. The shared name is tried first, and a name
 * with the process id replaces it when another editor holds that file. Closing files comes before
 * probing or deleting them, and the handles in the state are released along with it.
 */
#include "core/work_files.hpp"

#include "model/editor_error.hpp"
#include "core/step_reference.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {

// Another editor holds the file open as its work file.
bool heldByAnother(Files& files, const std::string& name) {
    if (!files.exists(name)) return false;
    try {
        const FileHandle probe = files.open(name, FileMode::read);
        // A hold that fails means someone else has it; one that succeeds ends with the probe's
        // close.
        const bool held = !files.hold(probe);
        files.close(probe);
        return held;
    } catch (const DosError&) {
        return false;
    }
}

}  // namespace

void createWorkFile(Editor& ed, bool startFileFollows) {
    WorkFiles& work = ed.state.session.work;
    if (!startFileFollows) useTextColours(ed);
    // Closed first: this editor's own hold must not count as another's.
    closeAllFiles(ed);
    // Must run before the name is reset, which would lose track of this editor's own file.
    if (!work.file1Shared()) removeQuietly(ed.files, work.file1Name());
    work.nameFile1(WorkFiles::sharedFile1);
    if (heldByAnother(ed.files, work.file1Name()))
        work.nameFile1("file1-" + std::to_string(ed.files.processId()) + ".BUF");
    // Append mode would keep old contents and write behind them.
    removeQuietly(ed.files, work.file1Name());
    StepReference creating(ed, ref::createWorkFile);
    const FileHandle file = ed.files.open(work.file1Name(), FileMode::append);
    work.openedFile1(file);
    (void)ed.files.hold(file);
}

void leaveWorkFiles(Editor& ed) {
    const WorkFiles& work = ed.state.session.work;
    closeAllFiles(ed);
    if (!work.file1Shared()) removeQuietly(ed.files, work.file1Name());
    ed.openLessons.close(ed);
}

void closeAllFiles(Editor& ed) {
    ed.files.closeAll();
    ed.state.session.work.releaseFile1();
    ed.state.session.lesson.release();
}

}  // namespace okupad
