#include "model/session_state.hpp"

#include <cassert>

namespace okupad {

bool DocumentFile::adoptPendingName() {
    if (!pendingName_) return false;
    const bool changed = *pendingName_ != name_;
    name_ = std::move(*pendingName_);
    pendingName_.reset();
    return changed;
}

void WorkFiles::openedFile1(FileHandle file) {
    assert(!file1_ && "the handle held before is closed first");
    file1_ = file;
}

void OpenLesson::opened(FileHandle file, bool isProtected) {
    assert(!file_ && "the lesson held before is closed first");
    file_ = file;
    restricted_ = isProtected;
}

std::optional<FileHandle> OpenLesson::discard() {
    restricted_ = false;
    return release();
}

}  // namespace okupad
