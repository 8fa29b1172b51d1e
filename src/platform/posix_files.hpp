/*
 * Declares the Unix implementation of the Files interface: callers work with FileHandle values
 * while the records behind them stay private to the class. The object owns its OpenFile records
 * through one vector, and the private helpers take or give either such a record or a handle to it.
 * open() and openPrivate() give out the handles that the reading, writing and closing methods
 * take, so a handle is used with the object it came from.
 */
#pragma once
// Files on a Unix file system. A drive prefix "X:" is mapped through
// $OKUPAD_DRIVE_X; resolve() gives the Unix path a name stands for (existing
// components matched case-insensitively, a missing last component kept as
// written).
#include <memory>
#include <string>
#include <vector>

#include "platform/files.hpp"

namespace okupad {

class PosixFiles : public Files {
public:
    PosixFiles();
    // Defined out of line because OpenFile is incomplete here: destroying the unique_ptr elements
    // of open_ needs the full type.
    ~PosixFiles() override;
    PosixFiles(const PosixFiles&) = delete;
    PosixFiles& operator=(const PosixFiles&) = delete;

    FileHandle open(const std::string& name, FileMode mode) override;
    FileHandle openPrivate(const std::string& name, Flush flush) override;
    std::string readLine(FileHandle file, std::size_t limit = std::string::npos) override;
    bool atEnd(FileHandle file) override;
    void writeLine(FileHandle file, const std::string& text) override;
    void write(FileHandle file, const std::string& bytes) override;
    void close(FileHandle file) override;
    void discard(FileHandle file) override;
    void closeAll() override;

    bool exists(const std::string& name) override;
    std::optional<FileStamp> stamp(const std::string& name) override;
    void remove(const std::string& name) override;
    void rename(const std::string& from, const std::string& to) override;
    std::vector<std::string> list(const std::string& pattern) override;
    bool writable(const std::string& name) override;
    std::optional<std::string> privateDirectory() override;
    std::string followLinks(const std::string& name) override;
    void keepCopy(const std::string& name, const std::string& copyName) override;

    std::string resolve(const std::string& name) const override;
    int processId() const override;
    bool hold(FileHandle file) override;
    // $XDG_RUNTIME_DIR/okupad/, else /tmp/okupad-UID/.
    std::string runtimeDirectory() override;
    bool processRunning(int id) const override;

private:
    struct OpenFile;
    // Held by pointer, so an OpenFile keeps its address when the vector grows; a reference from
    // get() ends with the element itself.
    std::vector<std::unique_ptr<OpenFile>> open_;
    OpenFile& get(FileHandle file);
    static std::string readLineOf(OpenFile& f, std::size_t limit);
    void closeOf(FileHandle file);
    void renameUnnamed(const std::string& from, const std::string& to) const;
    std::unique_ptr<OpenFile> openReplacement(const std::string& name) const;
    FileHandle keep(std::unique_ptr<OpenFile> file);
    std::unique_ptr<OpenFile> openExisting(const std::string& name, FileMode mode) const;
};

}  // namespace okupad
