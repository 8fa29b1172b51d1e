#include "platform/posix_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ascii.hpp"
#include "platform/dos_error.hpp"

namespace okupad {

namespace {

constexpr std::size_t chunkSize = std::size_t{64} * 1024;

using Directory = std::unique_ptr<DIR, int (*)(DIR*)>;

[[noreturn]] void fail(int code) { throw DosError(code); }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string parentOf(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return trimmed.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The error code for a failed system call; `path` tells a missing file (53)
// from a missing directory (76).
int codeFor(int error, const std::string& path = {}) {
    switch (error) {
        case ENOENT: return (path.empty() || isDirectory(parentOf(path))) ? err::fileNotFound
                                                                          : err::pathNotFound;
        case ENOTDIR:
        case ELOOP: return err::pathNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return err::permissionDenied;
        case EISDIR:
        case EBUSY:
        case ETXTBSY: return err::pathAccess;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return err::diskFull;
        case EMFILE:
        case ENFILE: return err::tooManyFiles;
        case ENAMETOOLONG: return err::badFileName;
        case EEXIST:
        case ENOTEMPTY: return err::fileExists;
        case EXDEV: return err::renameAcrossDisks;
        case ENXIO:
        case ENODEV: return err::deviceUnavailable;
        default: return err::deviceIo;
    }
}

// The entry of `dir` that `name` stands for: the exact name when it exists,
// else the first case-insensitive match in byte order.
std::optional<std::string> findEntry(const std::string& dir, const std::string& name) {
    struct stat st{};
    if (::lstat(join(dir, name).c_str(), &st) == 0) return name;
    const Directory d(::opendir(dir.empty() ? "." : dir.c_str()), &::closedir);
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(d.get())) {
        const std::string_view candidate = entry->d_name;
        if (equalIgnoringCase(candidate, name) && (!best || candidate < *best))
            best = std::string(candidate);
    }
    return best;
}

void checkName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) fail(err::badFileName);
}

}  // namespace

struct PosixFiles::OpenFile {
    OpenFile(int descriptor, FileMode m) : fd(descriptor), mode(m) {}
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd;
    FileMode mode;
    std::string buffer;    // reading: bytes read ahead; writing: bytes not yet written
    std::size_t pos = 0;   // reading: the next unread byte of `buffer`
    bool drained = false;  // reading: the file itself has no more bytes
    bool wrote = false;    // writing: bytes went to the file, which a close makes durable

    // Reading: makes sure an unread byte is buffered unless the file has ended.
    bool fill() {
        if (pos < buffer.size()) return true;
        buffer.clear();
        pos = 0;
        if (drained) return false;
        buffer.resize(chunkSize);
        ssize_t got;
        do {
            got = ::read(fd, buffer.data(), chunkSize);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            const int error = errno;
            buffer.clear();
            fail(codeFor(error));
        }
        buffer.resize(static_cast<std::size_t>(got));
        if (got == 0) drained = true;
        return got > 0;
    }

    // Writing: hands the buffered bytes to the system. On failure they stay
    // buffered, so a later close reports the failure again.
    void flush() {
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t written = ::write(fd, buffer.data() + done, buffer.size() - done);
            if (written < 0) {
                if (errno == EINTR) continue;
                const int error = errno;
                buffer.erase(0, done);
                fail(codeFor(error));
            }
            done += static_cast<std::size_t>(written);
            wrote = true;
        }
        buffer.clear();
    }

    void put(std::string_view bytes) {
        buffer.append(bytes);
        if (buffer.size() >= chunkSize) flush();
    }
};

PosixFiles::PosixFiles() = default;

// This class's own files: a derived class is already gone here.
PosixFiles::~PosixFiles() { PosixFiles::closeAll(); }

PosixFiles::OpenFile& PosixFiles::get(FileHandle file) {
    if (file < 1 || file > static_cast<FileHandle>(open_.size()) || !open_[file - 1])
        fail(err::badFileNumber);
    return *open_[file - 1];
}

std::string PosixFiles::resolve(const std::string& name) const {
    checkName(name);
    std::string base;
    std::string_view rest = name;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        const std::string variable = std::string("OKUPAD_DRIVE_") + upperAscii(name[0]);
        const char* mapped = std::getenv(variable.c_str());
        if (mapped == nullptr || *mapped == '\0') fail(err::pathNotFound);
        base = mapped;
        rest.remove_prefix(2);
    } else if (isSeparator(name[0])) {
        base = "/";
    }

    std::vector<std::string> parts;
    std::string part;
    for (char c : rest) {
        if (isSeparator(c)) {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    if (parts.empty()) return base.empty() ? "." : base;

    std::string path = base;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        std::string component = parts[i];
        if (component != "." && component != "..") {
            auto found = findEntry(path, component);
            if (found) {
                component = std::move(*found);
            } else if (!last) {
                fail(err::pathNotFound);
            }
        }
        path = join(path, component);
        if (!last && !isDirectory(path)) fail(err::pathNotFound);
    }
    if (isSeparator(name.back())) path += '/';
    return path;
}

FileHandle PosixFiles::open(const std::string& name, FileMode mode) {
    const auto used = std::count_if(open_.begin(), open_.end(), [](const auto& f) { return f != nullptr; });
    if (used >= maxOpenFiles) fail(err::tooManyFiles);
    const std::string path = resolve(name);

    int flags = O_CLOEXEC;
    switch (mode) {
        case FileMode::read: flags |= O_RDONLY; break;
        case FileMode::write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
        case FileMode::append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(codeFor(errno, path));
    auto file = std::make_unique<OpenFile>(fd, mode);
    struct stat st{};
    if (::fstat(fd, &st) != 0) fail(codeFor(errno));
    if (S_ISDIR(st.st_mode)) fail(err::pathAccess);

    auto slot = std::find(open_.begin(), open_.end(), nullptr);
    if (slot == open_.end()) slot = open_.insert(open_.end(), nullptr);
    *slot = std::move(file);
    return static_cast<FileHandle>(slot - open_.begin()) + 1;
}

std::string PosixFiles::readLine(FileHandle file, std::size_t limit) {
    OpenFile& f = get(file);
    if (f.mode != FileMode::read) fail(err::badFileMode);
    if (!f.fill()) fail(err::inputPastEnd);
    std::string line;
    while (f.fill()) {
        const char* begin = f.buffer.data() + f.pos;
        const char* end = f.buffer.data() + f.buffer.size();
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        line.append(begin, std::min(static_cast<std::size_t>(stop - begin), limit - line.size()));
        f.pos += static_cast<std::size_t>(stop - begin);
        if (stop == end) continue;
        ++f.pos;
        // A CR ends the line on its own as well; an LF right behind it belongs to it.
        if (*stop == '\r' && f.fill() && f.buffer[f.pos] == '\n') ++f.pos;
        break;
    }
    return line;
}

bool PosixFiles::atEnd(FileHandle file) {
    OpenFile& f = get(file);
    if (f.mode != FileMode::read) fail(err::badFileMode);
    return !f.fill();
}

void PosixFiles::writeLine(FileHandle file, const std::string& text) {
    OpenFile& f = get(file);
    if (f.mode == FileMode::read) fail(err::badFileMode);
    f.put(text);
    f.put("\r\n");
}

void PosixFiles::write(FileHandle file, const std::string& bytes) {
    OpenFile& f = get(file);
    if (f.mode == FileMode::read) fail(err::badFileMode);
    f.put(bytes);
}

void PosixFiles::close(FileHandle file) {
    get(file);
    // The slot is freed whatever happens, so a failed close cannot leak the file.
    const std::unique_ptr<OpenFile> f = std::move(open_[file - 1]);
    while (!open_.empty() && !open_.back()) open_.pop_back();

    int code = 0;
    if (f->mode != FileMode::read) {
        try {
            f->flush();
        } catch (const DosError& e) {
            code = e.code();
        }
        // Only written bytes need the disk (an empty work file does not). Devices
        // and pipes cannot be synced; that is no failure.
        if (f->wrote && ::fsync(f->fd) != 0 && code == 0 && errno != EINVAL && errno != EROFS &&
            errno != ENOTSUP)
            code = codeFor(errno);
    }
    const int fd = f->fd;
    f->fd = -1;
    if (::close(fd) != 0 && code == 0 && errno != EINTR) code = codeFor(errno);
    if (code != 0) fail(code);
}

void PosixFiles::closeAll() {
    // close() drops trailing free slots, so the last slot always holds a file.
    while (!open_.empty()) {
        try {
            close(static_cast<FileHandle>(open_.size()));
        } catch (const DosError&) {
            // Ending everything: a file that cannot be flushed is given up.
        }
    }
}

bool PosixFiles::exists(const std::string& name) {
    std::string path;
    try {
        path = resolve(name);
    } catch (const DosError&) {
        return false;
    }
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void PosixFiles::remove(const std::string& name) {
    const std::string path = resolve(name);
    if (::unlink(path.c_str()) != 0) fail(codeFor(errno, path));
}

void PosixFiles::rename(const std::string& from, const std::string& to) {
    const std::string source = resolve(from);
    struct stat st{};
    if (::lstat(source.c_str(), &st) != 0) fail(codeFor(errno, source));
    const std::string target = resolve(to);
    // Never replace an existing file: a plain rename would silently destroy it.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) fail(codeFor(errno, target));
    if (::lstat(target.c_str(), &st) == 0) fail(err::fileExists);
    if (::rename(source.c_str(), target.c_str()) != 0) fail(codeFor(errno, target));
}

std::vector<std::string> PosixFiles::list(const std::string& pattern) {
    const ListScope scope = listScope(pattern);
    if (!scope.directory) return {};
    const std::string dir = scope.directory->empty() ? "." : *scope.directory;
    const Directory d(::opendir(dir.c_str()), &::closedir);
    if (!d) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        fail(codeFor(errno));
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(d.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !wildcardMatch(scope.names, name)) continue;
        // The entry's type comes with it; only a link, or a file system that does not say, needs a look.
        if (entry->d_type == DT_REG) {
            names.emplace_back(name);
            continue;
        }
        if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) continue;
        struct stat st{};
        if (::fstatat(::dirfd(d.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(name);
    }
    return names;
}

}  // namespace okupad
