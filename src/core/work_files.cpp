#include "core/work_files.hpp"

#include "model/editor_error.hpp"
#include "core/step_reference.hpp"
#include "model/references.hpp"

namespace okupad {

void createWorkFile(Editor& ed, bool startFileFollows) {
    WorkFiles& work = ed.state.session.work;
    if (!startFileFollows) useTextColours(ed);
    // Looked for first: a failure thrown at start-up costs more than the look.
    const std::string name = work.file1Name();
    if (ed.files.exists(name)) {
        try {
            ed.files.remove(name);
        } catch (const DosError&) {
        }
    }
    closeAllFiles(ed);
    StepReference creating(ed, ref::createWorkFile);
    work.openedFile1(ed.files.open(name, FileMode::append));
}

void closeQuietly(Editor& ed, std::optional<FileHandle> file) {
    if (!file) return;
    try {
        ed.files.close(*file);
    } catch (const DosError&) {
    }
}

void closeAllFiles(Editor& ed) {
    ed.files.closeAll();
    ed.state.session.work.releaseFile1();
    ed.state.session.lesson.release();
}

}  // namespace okupad
