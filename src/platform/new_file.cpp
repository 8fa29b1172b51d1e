/*
 * Owns a write handle until finish() closes it; if that never happens, the destructor discards the
 * file.
 */
#include "platform/new_file.hpp"

#include "platform/dos_error.hpp"

namespace okupad {

NewFile::NewFile(Files& files, const std::string& name) : files_(files), file_(files.open(name, FileMode::write)) {}

NewFile::~NewFile() {
    if (!file_) return;
    try {
        files_.discard(*file_);
    } catch (const DosError&) {
    }
}

void NewFile::writeLine(const std::string& text) { files_.writeLine(*file_, text); }

void NewFile::finish() {
    const FileHandle file = *file_;
    // Cleared before close(), so that when close() throws the destructor does not discard the same
    // handle.
    file_.reset();
    files_.close(file);
}

}  // namespace okupad
