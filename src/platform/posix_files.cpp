#include "platform/posix_files.hpp"

#include <dirent.h>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.hpp"
#include "platform/dos_error.hpp"

namespace okupad {

namespace {

constexpr std::size_t chunkSize = std::size_t{64} * 1024;
// Linux gives up after as many; a longer chain is taken for a loop.
constexpr int maxLinkHops = 40;

using Directory = std::unique_ptr<DIR, int (*)(DIR*)>;

[[noreturn]] void fail(int code) { throw DosError(code); }

// A failure of an operation on `name` carries the name, unless it names a file already.
template <typename Operation>
decltype(auto) onFile(const std::string& name, Operation&& operation) {
    try {
        return operation();
    } catch (const DosError& e) {
        if (!e.fileName().empty()) throw;
        throw DosError(e.code(), e.what(), name);
    }
}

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

// The last component of a name as it was written, behind any drive prefix.
std::string writtenLastComponent(const std::string& name) {
    std::string_view rest = name;
    if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
    const auto cut = rest.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? rest : rest.substr(cut + 1));
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first{}, second{};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 && first.st_ino == second.st_ino &&
           first.st_dev == second.st_dev;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string readLink(const std::string& path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) fail(codeFor(errno, path));
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// A rename is only lasting once its directory is on disk too.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where a new file for a name goes: beside the entry the name stands for,
// under a temporary name until it is complete.
struct Placement {
    std::string directory;
    std::string entry;  // the last component
    std::string path;

    std::string temporaryName(int attempt) const {
        return directory + "/." + entry + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    }
    // What mkostemp() fills in to name a new file's text while it is written.
    std::string writingTemplate() const {
        return directory + "/." + entry + "." + std::to_string(::getpid()) + ".XXXXXX";
    }
    void removeLeftovers() const;
    // The entry spelt as `name` spells it, and whether that is another spelling.
    std::string spelt(const std::string& name) const {
        return path.substr(0, path.size() - entry.size()) + writtenLastComponent(name);
    }
    bool speltOtherwise(const std::string& name) const { return writtenLastComponent(name) != entry; }
};

// The process that a temporary name of this entry was made by: ".ENTRY.PID-N"
// (a backup's link) or ".ENTRY.PID.XXXXXX" (a new file's text); nothing
// for a name of any other form.
std::optional<pid_t> leftoverMaker(std::string_view name, std::string_view entry) {
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!name.starts_with('.')) return std::nullopt;
    name.remove_prefix(1);
    if (!name.starts_with(entry) || name.size() <= entry.size() + 1 || name[entry.size()] != '.') return std::nullopt;
    name.remove_prefix(entry.size() + 1);
    const auto mark = name.find_first_of("-.");
    if (mark == std::string_view::npos || !digits(name.substr(0, mark)) || mark > 9) return std::nullopt;
    const std::string_view rest = name.substr(mark + 1);
    const bool ours = name[mark] == '-' ? digits(rest) : rest.size() == 6;
    if (!ours) return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, mark))));
}

// A save that was killed leaves its temporary files behind; the next save
// of the name removes those whose process is gone. Anything else, and
// anything of a process still running, is left alone.
void Placement::removeLeftovers() const {
    const Directory d(::opendir(directory.c_str()), &::closedir);
    if (!d) return;
    std::vector<std::string> gone;
    while (const dirent* found = ::readdir(d.get())) {
        const std::optional<pid_t> maker = leftoverMaker(found->d_name, entry);
        if (!maker || *maker == ::getpid() || *maker <= 0) continue;
        if (::kill(*maker, 0) == 0 || errno != ESRCH) continue;
        gone.emplace_back(found->d_name);
    }
    for (const std::string& name : gone) {
        const std::string leftover = directory + "/" + name;
        struct stat st{};
        if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(leftover.c_str());
    }
}

// `path`: what the name resolves to.
Placement placementOf(const std::string& path) {
    if (path.back() == '/') fail(err::pathAccess);
    const auto slash = path.rfind('/');
    Placement place;
    place.directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    place.entry = slash == std::string::npos ? path : path.substr(slash + 1);
    if (place.entry == "." || place.entry == "..") fail(err::pathAccess);
    place.path = path;
    return place;
}

// Copies a regular file's bytes and permission bits to a new file `to`.
void copyFile(const std::string& from, const struct stat& source, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) fail(codeFor(errno, from));
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        fail(codeFor(error, to));
    }
    int error = 0;
    std::array<char, chunkSize> buffer{};
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = errno;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno != EINTR) error = errno;
            if (put > 0) done += put;
        }
        if (error != 0) break;
    }
    (void)::fchmod(out, source.st_mode & 07777);  // as far as the file system takes them
    if (error == 0 && ::fsync(out) != 0) error = errno;
    ::close(in);
    if (::close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(to.c_str());
        fail(codeFor(error, to));
    }
}

// Whether the system refuses this user the access (not: the place is missing).
bool accessRefused(const std::string& path, int mode) {
    if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

// The directory `name` in `base`, made for the owner alone when missing;
// nothing unless it is a directory (no link) of this user's.
std::optional<std::string> ownDirectoryIn(const std::string& base, const std::string& name) {
    const std::string path = join(base, name);
    if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    bool safe = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // Made earlier under a looser umask, or opened up since: it is this user's to close again.
    if (safe && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) safe = ::fchmod(fd, S_IRWXU) == 0;
    ::close(fd);
    if (!safe) return std::nullopt;
    return path + "/";
}

}  // namespace

struct PosixFiles::OpenFile {
    OpenFile(int descriptor, FileMode m) : fd(descriptor), mode(m) {}
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
        if (!temporary.empty()) ::unlink(temporary.c_str());
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd;
    FileMode mode;
    std::string name;  // as the editor named it
    // Writing: the file is made under a temporary name and takes its own
    // only when it is complete, so the name never holds a part of it.
    std::string temporary;  // empty once the file has its name
    std::optional<Placement> placement;
    mode_t permissions = 0;
    std::optional<std::pair<uid_t, gid_t>> owner;  // of the file replaced
    std::string buffer;    // reading: bytes read ahead; writing: bytes not yet written
    std::size_t pos = 0;   // reading: the next unread byte of `buffer`
    bool drained = false;  // reading: the file itself has no more bytes
    bool wrote = false;    // writing: bytes went to the file, which a close makes durable
    bool durable = true;   // writing: the close waits until the file and its name are on the disk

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

    // Writing: the complete file on disk, then under its name; a failure
    // leaves the name as it was.
    void finish() {
        flush();
        mode_t bits = permissions;
        if (owner && (owner->first != ::geteuid() || owner->second != ::getegid()) &&
            ::fchown(fd, owner->first, owner->second) != 0 && ::fchown(fd, static_cast<uid_t>(-1), owner->second) != 0)
            bits &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        // A file system without Unix permissions (FAT) refuses; the file is
        // no less the new text for that.
        (void)::fchmod(fd, bits);
        if (durable && ::fsync(fd) != 0) fail(codeFor(errno));
        const int descriptor = fd;
        fd = -1;
        if (::close(descriptor) != 0 && errno != EINTR) fail(codeFor(errno));
        if (::rename(temporary.c_str(), placement->path.c_str()) != 0) fail(codeFor(errno, placement->path));
        temporary.clear();
        if (durable) syncDirectory(placement->directory);
    }
};

std::unique_ptr<PosixFiles::OpenFile> PosixFiles::openReplacement(const std::string& name) const {
    Placement place = placementOf(resolve(name));
    struct stat old{};
    const bool replacing = ::lstat(place.path.c_str(), &old) == 0;
    // A directory, a device or a FIFO is never replaced; a link is, itself.
    if (replacing && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) fail(err::pathAccess);
    // A file its owner made read-only stays so, as if it were written in place.
    if (replacing && S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, place.path.c_str(), W_OK, AT_EACCESS) != 0)
        fail(codeFor(errno, place.path));
    place.removeLeftovers();
    std::string temporary = place.writingTemplate();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) fail(codeFor(errno, place.path));
    auto file = std::make_unique<OpenFile>(fd, FileMode::write);
    file->temporary = std::move(temporary);
    if (replacing && S_ISREG(old.st_mode)) {
        file->permissions = old.st_mode & 07777;
        file->owner = std::pair{old.st_uid, old.st_gid};
    } else {
        file->permissions = 0666 & ~currentUmask();
    }
    file->placement = std::move(place);
    return file;
}

PosixFiles::PosixFiles() = default;

int PosixFiles::processId() const { return static_cast<int>(::getpid()); }

// A process that exists but belongs to someone else (EPERM) runs all the same.
bool PosixFiles::processRunning(int id) const {
    if (id <= 0) return false;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

bool PosixFiles::hold(FileHandle file) {
    const OpenFile& f = get(file);
    if (::flock(f.fd, LOCK_EX | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK;
}

std::string PosixFiles::runtimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string directory = runtime != nullptr && *runtime == '/'
                                      ? std::string(runtime) + "/okupad"
                                      : "/tmp/okupad-" + std::to_string(::geteuid());
    if (::mkdir(directory.c_str(), S_IRWXU) != 0 && errno != EEXIST) fail(codeFor(errno));
    // Anyone could have made it first in /tmp: only a directory of this
    // user's own that no one else may enter will do.
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0) fail(codeFor(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        fail(err::pathAccess);
    return directory + "/";
}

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

// Reading and appending. Neither waits for a FIFO's other end; only a
// regular file is read, and appending never follows a link.
std::unique_ptr<PosixFiles::OpenFile> PosixFiles::openExisting(const std::string& name, FileMode mode) const {
    const std::string path = resolve(name);
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    flags |= mode == FileMode::read ? O_RDONLY : O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(codeFor(errno, path));
    auto file = std::make_unique<OpenFile>(fd, mode);
    struct stat st{};
    if (::fstat(fd, &st) != 0) fail(codeFor(errno));
    if (S_ISDIR(st.st_mode)) fail(err::pathAccess);
    if (!S_ISREG(st.st_mode)) fail(mode == FileMode::read ? err::fileNotFound : err::pathAccess);
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) fail(codeFor(errno));
    return file;
}

FileHandle PosixFiles::open(const std::string& name, FileMode mode) {
    const auto used = std::count_if(open_.begin(), open_.end(), [](const auto& f) { return f != nullptr; });
    std::unique_ptr<OpenFile> file = onFile(name, [&] {
        if (used >= maxOpenFiles) fail(err::tooManyFiles);
        return mode == FileMode::write ? openReplacement(name) : openExisting(name, mode);
    });
    file->name = name;
    return keep(std::move(file));
}

FileHandle PosixFiles::openPrivate(const std::string& name, Flush flush) {
    const auto used = std::count_if(open_.begin(), open_.end(), [](const auto& f) { return f != nullptr; });
    std::unique_ptr<OpenFile> file = onFile(name, [&] {
        if (used >= maxOpenFiles) fail(err::tooManyFiles);
        return openReplacement(name);
    });
    file->name = name;
    file->permissions = S_IRUSR | S_IWUSR;
    file->owner.reset();
    file->durable = flush == Flush::toDisk;
    return keep(std::move(file));
}

FileHandle PosixFiles::keep(std::unique_ptr<OpenFile> file) {
    auto slot = std::find(open_.begin(), open_.end(), nullptr);
    if (slot == open_.end()) slot = open_.insert(open_.end(), nullptr);
    *slot = std::move(file);
    return static_cast<FileHandle>(slot - open_.begin()) + 1;
}

std::string PosixFiles::readLine(FileHandle file, std::size_t limit) {
    OpenFile& f = get(file);
    return onFile(f.name, [&] { return readLineOf(f, limit); });
}

std::string PosixFiles::readLineOf(OpenFile& f, std::size_t limit) {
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
    onFile(f.name, [&] {
        if (f.mode == FileMode::read) fail(err::badFileMode);
        f.put(text);
        f.put("\r\n");
    });
}

void PosixFiles::write(FileHandle file, const std::string& bytes) {
    OpenFile& f = get(file);
    onFile(f.name, [&] {
        if (f.mode == FileMode::read) fail(err::badFileMode);
        f.put(bytes);
    });
}

void PosixFiles::close(FileHandle file) {
    const std::string name = get(file).name;
    onFile(name, [&] { closeOf(file); });
}

void PosixFiles::closeOf(FileHandle file) {
    // The slot is freed whatever happens, so a failed close cannot leak the file.
    const std::unique_ptr<OpenFile> f = std::move(open_[file - 1]);
    while (!open_.empty() && !open_.back()) open_.pop_back();

    if (f->mode == FileMode::write) return f->finish();
    int code = 0;
    if (f->mode == FileMode::append) {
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

void PosixFiles::discard(FileHandle file) {
    get(file);
    open_[file - 1].reset();
    while (!open_.empty() && !open_.back()) open_.pop_back();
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
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string PosixFiles::followLinks(const std::string& name) {
    std::string path;
    try {
        path = resolve(name);
    } catch (const DosError&) {
        return name;  // what the name is used for reports it
    }
    for (int hops = 0; hops <= maxLinkHops; ++hops) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return hops == 0 ? name : path;
        // A link to nothing is never followed: the file would be made elsewhere.
        if (::stat(path.c_str(), &st) != 0) fail(err::pathAccess);
        const std::string target = readLink(path);
        const auto slash = path.rfind('/');
        // A relative target is relative to the link's directory.
        if (!target.starts_with('/') && slash != std::string::npos) path.erase(slash + 1);
        else path.clear();
        path += target;
    }
    fail(err::pathAccess);
}

void PosixFiles::keepCopy(const std::string& name, const std::string& copyName) {
    const std::string source = resolve(name);
    struct stat st{};
    if (::stat(source.c_str(), &st) != 0) fail(codeFor(errno, source));
    if (!S_ISREG(st.st_mode)) fail(err::pathAccess);
    const Placement place = placementOf(resolve(copyName));
    place.removeLeftovers();
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = place.temporaryName(attempt);
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno == EEXIST && attempt < maxLinkHops) continue;
        // Where the file system has no hard links, a copy does.
        if (errno == EPERM || errno == EMLINK || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EXDEV) {
            copyFile(source, st, temporary);
            break;
        }
        fail(codeFor(errno, place.path));
    }
    // The copy takes the name as written; an old copy spelt otherwise goes.
    const std::string copy = place.spelt(copyName);
    if (::rename(temporary.c_str(), copy.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        // An old copy that cannot be replaced (a directory of that name) is
        // a rename onto an existing name.
        fail(error == EISDIR ? err::fileExists : codeFor(error, copy));
    }
    if (place.speltOtherwise(copyName) && !sameFile(copy, place.path)) ::unlink(place.path.c_str());
    // The old file counts as moved to the copy now, so the name is spelt as
    // written from here on, as a new file made under it would be.
    const Placement original = placementOf(source);
    if (original.speltOtherwise(name))
        ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, original.spelt(name).c_str(), RENAME_NOREPLACE);
}

std::optional<FileStamp> PosixFiles::stamp(const std::string& name) {
    std::string path;
    try {
        path = resolve(name);
    } catch (const DosError&) {
        return std::nullopt;
    }
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
    return FileStamp{static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * nanosecondsPerSecond + st.st_mtim.tv_nsec};
}

void PosixFiles::remove(const std::string& name) {
    onFile(name, [&] {
        const std::string path = resolve(name);
        if (::unlink(path.c_str()) != 0) fail(codeFor(errno, path));
    });
}

void PosixFiles::rename(const std::string& from, const std::string& to) {
    onFile(from, [&] { renameUnnamed(from, to); });
}

void PosixFiles::renameUnnamed(const std::string& from, const std::string& to) const {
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

bool PosixFiles::writable(const std::string& name) {
    std::string path;
    try {
        path = name.empty() ? std::string(".") : resolve(name);
    } catch (const DosError&) {
        return true;
    }
    if (path.back() == '/' || name.empty()) return !isDirectory(path) || !accessRefused(path, W_OK | X_OK);
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && accessRefused(path, W_OK)) return false;
    const std::string directory = parentOf(path);
    return !isDirectory(directory) || !accessRefused(directory, W_OK | X_OK);
}

std::optional<std::string> PosixFiles::privateDirectory() {
    const std::string name = "okupad-" + std::to_string(::geteuid());
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* base = std::getenv(variable);
        if (base == nullptr || base[0] != '/') continue;
        if (std::optional<std::string> directory = ownDirectoryIn(base, name)) return directory;
    }
    return ownDirectoryIn("/tmp", name);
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
