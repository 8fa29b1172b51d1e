#pragma once
// What the session knows about the document's file, the work files and the
// lesson file opened last.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/files.hpp"

namespace okupad {

// A file as the editor last read or wrote it: where it is (as Files::resolve
// names it) and its stamp then.
struct KnownFile {
    std::string path;
    FileStamp stamp;
};

// The name the document goes by and how it stands to the files it was loaded
// from or saved to.
class DocumentFile {
public:
    const std::string& name() const { return name_; }
    void rename(std::string name) { name_ = std::move(name); }

    // A name the next status display adopts: a hand-off's name outlasts the
    // load of the buffer file that brings its text back.
    const std::optional<std::string>& pendingName() const { return pendingName_; }
    void setPendingName(std::optional<std::string> name) { pendingName_ = std::move(name); }
    // Takes the pending name as the document's name; true when that changed it.
    bool adoptPendingName();

    // The document revision last saved or loaded; any other holds unsaved changes.
    std::uint64_t savedRevision() const { return savedRevision_; }
    bool savedAt(std::uint64_t revision) const { return revision == savedRevision_; }
    void markSaved(std::uint64_t revision) { savedRevision_ = revision; }

    // A file that a load left lines of out or cut short: its first save asks.
    bool wasCut(const std::string& fileName) const { return cutFileName_ == fileName; }
    void markCut(std::string fileName) { cutFileName_ = std::move(fileName); }
    void clearCut() { cutFileName_.reset(); }

    // The file the document was last loaded from or saved to, so that a save
    // over it can tell whether something else has changed it since.
    const std::optional<KnownFile>& knownFile() const { return knownFile_; }
    void remember(std::optional<KnownFile> file) { knownFile_ = std::move(file); }

private:
    std::string name_;
    std::optional<std::string> pendingName_;
    std::uint64_t savedRevision_ = 0;
    std::optional<std::string> cutFileName_;
    std::optional<KnownFile> knownFile_;
};

// The work directory, the work files, and the first one held open while the
// editor runs. The work files (file1.BUF, file2.BUF, the journal) are in the
// work directory unless they were moved to a place that can be written; the
// lessons stay in the work directory either way.
class WorkFiles {
public:
    const std::string& directory() const { return directory_; }
    static constexpr const char* sharedFile1 = "file1.BUF";
    const std::string& filesDirectory() const { return filesDirectory_ ? *filesDirectory_ : directory_; }
    bool filesMoved() const { return filesDirectory_.has_value(); }
    // Work file 1 goes by the shared name unless another editor in the same
    // work directory holds that one; then by a name of this editor's own.
    std::string file1Name() const { return filesDirectory() + file1Bare_; }
    bool file1Shared() const { return file1Bare_ == sharedFile1; }
    void nameFile1(std::string bareName) { file1Bare_ = std::move(bareName); }
    std::string file2Name() const { return filesDirectory() + "file2.BUF"; }
    // A new work directory has the work files in it again.
    void useDirectory(std::string directory) {
        directory_ = std::move(directory);
        filesDirectory_.reset();
    }
    void moveFilesTo(std::string directory) { filesDirectory_ = std::move(directory); }

    bool file1Open() const { return file1_.has_value(); }
    void openedFile1(FileHandle file);
    // Hands the handle over for closing (or after every file was closed).
    std::optional<FileHandle> releaseFile1() { return std::exchange(file1_, std::nullopt); }

private:
    std::string directory_;
    std::optional<std::string> filesDirectory_;
    std::string file1Bare_ = sharedFile1;
    std::optional<FileHandle> file1_;
};

// The lesson file opened last. It stays open when the load stopped before
// reading it (an append declined, a wrong password, an error) until the next
// one is opened or every file is closed. A protected lesson not read through
// restricts the chooser to the lessons and "End", even once it is closed.
class OpenLesson {
public:
    bool isOpen() const { return file_.has_value(); }
    const std::optional<FileHandle>& file() const { return file_; }
    bool restrictsChooser() const { return restricted_; }

    void opened(FileHandle file, bool isProtected);
    // Hands the handle over for closing; the restriction stays.
    std::optional<FileHandle> release() { return std::exchange(file_, std::nullopt); }
    // Gives the lesson up before another is opened: handle and restriction.
    std::optional<FileHandle> discard();
    // Every line was read (and the file closed): the chooser is free.
    void readThrough() { restricted_ = false; }

private:
    std::optional<FileHandle> file_;
    bool restricted_ = false;
};

struct SessionState {
    DocumentFile document;
    WorkFiles work;
    OpenLesson lesson;
};

}  // namespace okupad
