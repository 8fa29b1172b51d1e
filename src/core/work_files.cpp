#include "core/work_files.hpp"

#include "model/editor_error.hpp"
#include "core/step_reference.hpp"
#include "model/references.hpp"

namespace okupad {

void createWorkFile(Editor& ed) {
    EditorState& s = ed.state;
    if (!s.session.startFilePending) useTextColours(ed);
    // Looked for first: a failure thrown at start-up costs more than the look.
    if (ed.files.exists(s.session.workFile1Name)) {
        try {
            ed.files.remove(s.session.workFile1Name);
        } catch (const DosError&) {
        }
    }
    closeAllFiles(ed);
    StepReference creating(ed, ref::createWorkFile);
    s.session.workFile1 = ed.files.open(s.session.workFile1Name, FileMode::append);
}

void closeQuietly(Editor& ed, std::optional<FileHandle>& file) {
    if (!file) return;
    try {
        ed.files.close(*file);
    } catch (const DosError&) {
    }
    file.reset();
}

void closeAllFiles(Editor& ed) {
    ed.files.closeAll();
    ed.state.session.workFile1.reset();
    ed.state.session.lessonFile.reset();
}

}  // namespace okupad
