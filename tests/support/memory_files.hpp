#pragma once
// Files kept in memory, with the DOS-style behaviour of the real service:
// names found case-insensitively, "\" or "/" between components, the same
// error codes, line endings and open-file limit. A drive prefix "X:" names a
// top directory "X:", which exists once it is added. For tests that need a
// file service but look at no file on disk.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.hpp"

namespace okupad::test {

class MemoryFiles : public Files {
public:
    FileHandle open(const std::string& name, FileMode mode) override;
    FileHandle openPrivate(const std::string& name, Flush) override { return open(name, FileMode::write); }
    std::string readLine(FileHandle file, std::size_t limit = std::string::npos) override;
    bool atEnd(FileHandle file) override;
    void writeLine(FileHandle file, const std::string& text) override;
    void write(FileHandle file, const std::string& bytes) override;
    void close(FileHandle file) override;
    void discard(FileHandle file) override;
    void closeAll() override;

    bool exists(const std::string& name) override;
    // The size, and a hash of the bytes in place of the time of change.
    std::optional<FileStamp> stamp(const std::string& name) override;
    void remove(const std::string& name) override;
    void rename(const std::string& from, const std::string& to) override;
    std::vector<std::string> list(const std::string& pattern) override;
    std::string followLinks(const std::string& name) override;  // there are no links
    void keepCopy(const std::string& name, const std::string& copyName) override;
    bool writable(const std::string& name) override;
    // The directory `privatePlace` names, added when missing.
    std::optional<std::string> privateDirectory() override;

    // The upper-cased components of the name, joined by "\".
    std::string resolve(const std::string& name) const override;
    // One editor, and no other process.
    int processId() const override { return 1; }
    bool processRunning(int id) const override { return id == 1; }
    bool hold(FileHandle) override { return true; }
    // "RUN\", made on first use.
    std::string runtimeDirectory() override;

    // Setting up and looking: a directory with its parents, a file with its
    // directories, and a file's bytes (nothing when there is no such file).
    void addDirectory(const std::string& name);
    void put(const std::string& name, const std::string& bytes);
    std::optional<std::string> contents(const std::string& name) const;
    // A file or directory (empty: the top) that refuses writing from now on:
    // no file is made, replaced, removed or renamed in such a directory, and
    // such a file is not written (70).
    void makeReadOnly(const std::string& name);
    std::optional<std::string> privatePlace = "run\\okupad-1\\";

private:
    struct StoredFile {
        std::string name;  // the last component as it was first written
        std::shared_ptr<std::string> bytes;
    };
    struct OpenFile {
        std::shared_ptr<std::string> bytes;
        FileMode mode;
        std::size_t pos = 0;
        std::string key;      // writing: the name it takes when closed
        std::string written;  // writing: that name's last component as written
    };

    static std::vector<std::string> componentsOf(const std::string& name);
    OpenFile& get(FileHandle file);
    const StoredFile* find(const std::string& key) const;
    void checkParent(const std::string& key) const;
    int missingCode(const std::string& key) const;
    void checkWritable(const std::string& key) const;
    void checkDirectoryWritable(const std::string& key) const;

    std::map<std::string, StoredFile> files_;  // by resolved name
    std::set<std::string> directories_{""};     // by resolved name; "" is the top
    std::set<std::string> readOnly_;            // by resolved name
    std::vector<std::optional<OpenFile>> open_;
};

}  // namespace okupad::test
