#pragma once
// DOS-style files on a Unix file system. Names may use "\" or "/" as the
// separator and a drive prefix "X:" (mapped through $OKUPAD_DRIVE_X); existing
// files and directories are found case-insensitively, component by component.
// Every failure throws DosError with the matching DOS error code.
#include <memory>
#include <string>
#include <vector>

namespace okupad {

enum class FileMode { read, write, append };

using FileHandle = int;  // the file number of an open file, from 1

class FileService {
public:
    FileService();
    virtual ~FileService();
    FileService(const FileService&) = delete;
    FileService& operator=(const FileService&) = delete;

    virtual FileHandle open(const std::string& name, FileMode mode);
    // One line without its ending; CR LF, a bare LF or a bare CR ends a line,
    // every other byte is data. At most `limit` bytes are kept; the rest of a
    // longer line is read past. Reading past the end throws code 62; reading
    // a file opened for writing, or writing one opened for reading, code 54.
    virtual std::string readLine(FileHandle file, std::size_t limit = std::string::npos);
    virtual bool atEnd(FileHandle file);
    virtual void writeLine(FileHandle file, const std::string& text);  // text + CR LF
    virtual void write(FileHandle file, const std::string& bytes);      // no line ending
    // Flushes to stable storage and closes; a failed flush throws.
    virtual void close(FileHandle file);
    virtual void closeAll();  // closes everything, ignoring failures

    virtual bool exists(const std::string& name);  // a file, not a directory; never throws
    virtual void remove(const std::string& name);
    virtual void rename(const std::string& from, const std::string& to);  // never replaces: 58
    // Bare names of the files matching a wildcard pattern such as "LESSONS\*.OKU"
    // ("*" and "?", case-insensitive), in directory order. Only regular files
    // are listed; a directory that does not exist holds none.
    virtual std::vector<std::string> list(const std::string& pattern);

    // The Unix path a DOS-style name stands for (existing components matched
    // case-insensitively; a missing last component kept as written).
    std::string resolve(const std::string& name) const;

    static constexpr int maxOpenFiles = 15;

private:
    struct OpenFile;
    std::vector<std::unique_ptr<OpenFile>> open_;
    OpenFile& get(FileHandle file);
};

}  // namespace okupad
