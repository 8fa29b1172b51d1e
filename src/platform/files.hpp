#pragma once
// DOS-style files. Names may use "\" or "/" as the separator; existing files
// and directories are found case-insensitively, component by component.
// Every failure throws DosError with the matching DOS error code.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okupad {

// The longest name the system takes for a file, in bytes.
inline constexpr std::size_t longestFileName = PATH_MAX - 1;

// read: only a regular file is read, and opening never waits (a FIFO is no
// file to read). write: a new file that takes its name when it is closed;
// until then the name keeps what it held. A link at the name is replaced, never written
// through; a regular file replaced passes on its permission bits, owner and
// group. append: never follows a link.
enum class FileMode { read, write, append };

using FileHandle = int;  // the file number of an open file, from 1

// What tells one version of a file from another: its size and the time of
// its last change.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    bool operator==(const FileStamp&) const = default;
};

class Files {
public:
    Files() = default;
    virtual ~Files() = default;
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    virtual FileHandle open(const std::string& name, FileMode mode) = 0;
    // As open(name, FileMode::write), for a file only its owner may read or
    // write, whatever it replaces. Flush::none leaves the writing to the
    // system: for a file that matters only while its process runs.
    enum class Flush { toDisk, none };
    virtual FileHandle openPrivate(const std::string& name, Flush flush) = 0;
    // One line without its ending; CR LF, a bare LF or a bare CR ends a line,
    // every other byte is data. At most `limit` bytes are kept; the rest of a
    // longer line is read past. Reading past the end throws code 62; reading
    // a file opened for writing, or writing one opened for reading, code 54.
    virtual std::string readLine(FileHandle file, std::size_t limit = std::string::npos) = 0;
    virtual bool atEnd(FileHandle file) = 0;
    virtual void writeLine(FileHandle file, const std::string& text) = 0;  // text + CR LF
    virtual void write(FileHandle file, const std::string& bytes) = 0;      // no line ending
    // Flushes to stable storage and closes; a failed flush throws, and a file
    // being written then does not take its name.
    virtual void close(FileHandle file) = 0;
    // Closes without finishing: a file being written never takes its name.
    virtual void discard(FileHandle file) = 0;
    virtual void closeAll() = 0;  // closes everything, ignoring failures

    virtual bool exists(const std::string& name) = 0;  // a regular file; never throws
    // The stamp of the regular file of that name; nothing when there is none. Never throws.
    virtual std::optional<FileStamp> stamp(const std::string& name) = 0;
    virtual void remove(const std::string& name) = 0;
    virtual void rename(const std::string& from, const std::string& to) = 0;  // never replaces: 58
    // Bare names of the files matching a wildcard pattern such as "LESSONS\*.OKU"
    // ("*" and "?", case-insensitive), in directory order. Only regular files
    // are listed; a directory that does not exist holds none.
    virtual std::vector<std::string> list(const std::string& pattern) = 0;

    // False when this user is refused writing under the name: a file there
    // that may not be written, or a directory that lets no file be made in
    // it (permissions, a read-only file system). A name that is empty or ends
    // in a separator stands for that directory (empty: the current one). A
    // place that does not exist is no refusal: using it reports what is
    // wrong. Creates nothing; never throws.
    virtual bool writable(const std::string& name) = 0;
    // A directory of this user's own for files that cannot go where they
    // belong, with a separator at its end: "okupad-UID" under
    // $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, made for the owner alone
    // when missing. Nothing when it cannot be made, or when what is there is
    // another user's, a link or no directory.
    virtual std::optional<std::string> privateDirectory() = 0;

    // The file a name leads to through symbolic links: the name itself when
    // it is no link or cannot be resolved; a link that leads nowhere (or in
    // a loop) is refused (75).
    virtual std::string followLinks(const std::string& name) = 0;
    // Makes `copyName` hold what `name` holds now, replacing what it held,
    // without `name` ever being moved away: a second link to the file where
    // the file system has them, else a copy.
    virtual void keepCopy(const std::string& name, const std::string& copyName) = 0;

    // Where a name leads: two names that resolve alike name the same file.
    virtual std::string resolve(const std::string& name) const = 0;

    // The editor's own process number, and whether a process of that number
    // runs on this machine now.
    virtual int processId() const = 0;
    virtual bool processRunning(int id) const = 0;

    // Takes this process's hold of the open file without waiting: false when
    // another holds it. Where holds are not kept, every take succeeds.
    virtual bool hold(FileHandle file) = 0;
    // A directory only this user may use, shared by every editor this user
    // runs on this machine, with a trailing separator; made when missing.
    // Throws when there is none that only this user may use.
    virtual std::string runtimeDirectory() = 0;

    static constexpr int maxOpenFiles = 15;

protected:
    // What list() looks in: the resolved directory part of the pattern (empty
    // when it has none), nothing when that directory does not exist; and the
    // pattern of the bare names.
    struct ListScope {
        std::optional<std::string> directory;
        std::string names;
    };
    ListScope listScope(const std::string& pattern) const;
};

// How list() matches a bare name: "*" stands for any run of characters, "?"
// for any one character, letters match in either case.
bool wildcardMatch(std::string_view pattern, std::string_view name);
// Closes the file, if there is one, ignoring a failure.
void closeQuietly(Files& files, std::optional<FileHandle> file);
// Removes the file, if there is one, ignoring a failure.
void removeQuietly(Files& files, const std::string& name);

}  // namespace okupad
