/*
 * Resolves names to canonical keys and keeps file contents in maps under those keys, throwing a
 * DosError for anything refused. Calls that take a name go through resolve or componentsOf, then
 * look the key up among files, directories and read-only marks. Open files sit in a table of slots
 * and share their bytes with the stored file through a shared_ptr. A file opened for writing
 * gathers its text in a buffer of its own, and close puts that buffer into the map while discard
 * drops it. Appended text goes straight into the stored bytes, so discard does not take it back.
 */
#include "support/memory_files.hpp"

#include <algorithm>
#include <functional>

#include "platform/ascii.hpp"
#include "platform/dos_error.hpp"

namespace okupad::test {

namespace {

[[noreturn]] void fail(int code) { throw DosError(code); }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Also holds for a whole key made of one drive component: "C:" passes, "C:\A" does not.
bool isDrive(const std::string& component) { return component.size() == 2 && component[1] == ':'; }

// The longest component the real file systems take.
constexpr std::size_t longestComponent = 255;

// "A\B" gives "A", and "A" gives the empty key, which is the top directory.
std::string parentOf(const std::string& key) {
    const auto cut = key.rfind('\\');
    return cut == std::string::npos ? std::string{} : key.substr(0, cut);
}

// Works on the name as typed, so the case is kept: "c:notes.txt" gives "notes.txt". A name ending
// in a separator gives an empty string.
std::string lastComponent(const std::string& name) {
    const auto cut = name.find_last_of("\\/");
    if (cut != std::string::npos) return name.substr(cut + 1);
    return name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
}

}  // namespace

// The upper-cased components of a name, ".." and "." taken out; a drive
// prefix is the first component.
std::vector<std::string> MemoryFiles::componentsOf(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) fail(err::badFileName);
    std::vector<std::string> parts;
    std::string_view rest = name;
    // The prefix comes off before splitting, so "C:NOTE" and "C:\NOTE" both become "C:", "NOTE".
    if (name.size() >= 2 && name[1] == ':') {
        parts.push_back(upperAscii(name.substr(0, 2)));
        rest.remove_prefix(2);
    }
    std::string part;
    // Empty parts vanish, so leading, doubled and trailing separators make no difference here.
    // ".." never climbs above the top or a drive: "a\..\..\b" becomes just "B".
    auto endPart = [&] {
        if (part.size() > longestComponent) fail(err::badFileName);
        if (part == "..") {
            if (!parts.empty() && !isDrive(parts.back())) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(upperAscii(part));
        }
        part.clear();
    };
    for (char c : rest) {
        if (isSeparator(c)) endPart();
        else part += c;
    }
    // The last component has no separator behind it to end it.
    endPart();
    return parts;
}

std::string MemoryFiles::resolve(const std::string& name) const {
    const std::vector<std::string> parts = componentsOf(name);
    std::string key;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) key += '\\';
        key += parts[i];
        // Parents and drives must exist, while the last component may be missing: "X:\A\B" needs
        // "X:" and "X:\A" but not "X:\A\B". A component cancelled by ".." is already gone and is
        // not looked for.
        if ((isDrive(key) || i + 1 < parts.size()) && directories_.count(key) == 0) fail(err::pathNotFound);
    }
    return key;
}

const MemoryFiles::StoredFile* MemoryFiles::find(const std::string& key) const {
    const auto found = files_.find(key);
    return found == files_.end() ? nullptr : &found->second;
}

// A missing file is code 53 in an existing directory and 76 elsewhere.
int MemoryFiles::missingCode(const std::string& key) const {
    return directories_.count(parentOf(key)) != 0 ? err::fileNotFound : err::pathNotFound;
}

void MemoryFiles::checkParent(const std::string& key) const {
    if (directories_.count(parentOf(key)) == 0) fail(err::pathNotFound);
}

void MemoryFiles::checkDirectoryWritable(const std::string& key) const {
    if (readOnly_.count(key) != 0) fail(err::permissionDenied);
}

// Making or replacing the file of that key.
void MemoryFiles::checkWritable(const std::string& key) const {
    checkDirectoryWritable(parentOf(key));
    if (readOnly_.count(key) != 0) fail(err::permissionDenied);
}

// Handles count from 1, slots from 0. The reference lasts until the slot is discarded or open_
// grows.
MemoryFiles::OpenFile& MemoryFiles::get(FileHandle file) {
    if (file < 1 || file > static_cast<FileHandle>(open_.size()) || !open_[file - 1]) fail(err::badFileNumber);
    return *open_[file - 1];
}

FileHandle MemoryFiles::open(const std::string& name, FileMode mode) {
    // Closed slots may remain between open ones, so the size of open_ would count too many.
    const auto used = std::count_if(open_.begin(), open_.end(), [](const auto& f) { return f.has_value(); });
    if (used >= maxOpenFiles) fail(err::tooManyFiles);
    const std::string key = resolve(name);
    // Must follow resolve, which refuses an empty name; back() needs at least one character.
    const bool namesADirectory = isSeparator(name.back());
    if (directories_.count(key) != 0) fail(err::pathAccess);
    const StoredFile* stored = find(key);
    if (stored != nullptr && namesADirectory) fail(err::pathNotFound);
    OpenFile opened{nullptr, mode, 0, {}, {}};
    if (mode != FileMode::read) checkWritable(key);
    if (mode == FileMode::write) {
        // A new file, which takes its name when closed.
        checkParent(key);
        if (namesADirectory) fail(err::pathAccess);
        // The stored file stays untouched until close, and handles already reading it keep the old
        // bytes.
        opened.bytes = std::make_shared<std::string>();
        opened.key = key;
        // Replacing a file keeps the spelling it already has; a new one is spelt as given.
        opened.written = stored != nullptr ? stored->name : lastComponent(name);
    } else {
        if (stored == nullptr) {
            if (mode == FileMode::read) fail(missingCode(key));
            checkParent(key);
            if (namesADirectory) fail(err::pathAccess);
            // A missing file opened for appending enters the map at once, without waiting for
            // close. The pointer stays good because map entries do not move.
            stored = &(files_[key] = StoredFile{lastComponent(name), std::make_shared<std::string>()});
        }
        opened.bytes = stored->bytes;
    }

    // The lowest free slot is used again before the table grows.
    auto slot = std::find(open_.begin(), open_.end(), std::nullopt);
    if (slot == open_.end()) {
        open_.emplace_back(std::in_place, std::move(opened));
        return static_cast<FileHandle>(open_.size());
    }
    slot->emplace(std::move(opened));
    return static_cast<FileHandle>(slot - open_.begin()) + 1;
}

std::string MemoryFiles::readLine(FileHandle file, std::size_t limit) {
    OpenFile& f = get(file);
    if (f.mode != FileMode::read) fail(err::badFileMode);
    const std::string& bytes = *f.bytes;
    if (f.pos >= bytes.size()) fail(err::inputPastEnd);
    std::size_t stop = bytes.find_first_of("\r\n", f.pos);
    if (stop == std::string::npos) stop = bytes.size();
    // A limit cuts the returned text, but the rest of the line is skipped: with limit 3, "abcdef"
    // CR LF "x" reads as "abc", then "x".
    std::string line = bytes.substr(f.pos, std::min(stop - f.pos, limit));
    f.pos = stop;
    if (f.pos < bytes.size()) {
        ++f.pos;
        // CR LF counts as one ending; a lone CR or LF also ends a line.
        if (bytes[stop] == '\r' && f.pos < bytes.size() && bytes[f.pos] == '\n') ++f.pos;
    }
    return line;
}

bool MemoryFiles::atEnd(FileHandle file) {
    OpenFile& f = get(file);
    if (f.mode != FileMode::read) fail(err::badFileMode);
    return f.pos >= f.bytes->size();
}

void MemoryFiles::writeLine(FileHandle file, const std::string& text) {
    write(file, text);
    write(file, "\r\n");
}

void MemoryFiles::write(FileHandle file, const std::string& bytes) {
    OpenFile& f = get(file);
    if (f.mode == FileMode::read) fail(err::badFileMode);
    f.bytes->append(bytes);
}

void MemoryFiles::close(FileHandle file) {
    const OpenFile& f = get(file);
    // Must come before discard, which resets the slot f refers to.
    if (f.mode == FileMode::write) files_[f.key] = StoredFile{f.written, f.bytes};
    discard(file);
}

void MemoryFiles::discard(FileHandle file) {
    get(file);
    // The slot is emptied in place so that other handles keep their numbers. Trimming the empty
    // tail then leaves the last slot occupied, which closeAll relies on to find a valid handle and
    // to finish.
    open_[file - 1].reset();
    while (!open_.empty() && !open_.back()) open_.pop_back();
}

void MemoryFiles::closeAll() {
    while (!open_.empty()) close(static_cast<FileHandle>(open_.size()));
}

bool MemoryFiles::exists(const std::string& name) {
    try {
        // Directories and names ending in a separator do not count as files.
        return find(resolve(name)) != nullptr && !isSeparator(name.back());
    } catch (const DosError&) {
        return false;
    }
}

std::optional<FileStamp> MemoryFiles::stamp(const std::string& name) {
    if (!exists(name)) return std::nullopt;
    const std::string& bytes = *find(resolve(name))->bytes;
    // Rewriting the same bytes gives an equal stamp.
    return FileStamp{bytes.size(), static_cast<std::int64_t>(std::hash<std::string>{}(bytes))};
}

void MemoryFiles::remove(const std::string& name) {
    const std::string key = resolve(name);
    if (directories_.count(key) != 0) fail(err::pathAccess);
    if (find(key) == nullptr) fail(missingCode(key));
    // The directory's mark decides here, not the file's own. Handles still open on the file keep
    // its bytes alive.
    checkDirectoryWritable(parentOf(key));
    files_.erase(key);
}

void MemoryFiles::rename(const std::string& from, const std::string& to) {
    const std::string source = resolve(from);
    if (directories_.count(source) != 0) fail(err::pathAccess);
    if (find(source) == nullptr) fail(missingCode(source));
    const std::string target = resolve(to);
    checkParent(target);
    // Names differing only in case share a key, so renaming "a.txt" to "A.TXT" is refused as
    // existing.
    if (find(target) != nullptr || directories_.count(target) != 0) fail(err::fileExists);
    checkDirectoryWritable(parentOf(source));
    checkDirectoryWritable(parentOf(target));
    // Built before the erase, which ends the life of the entry find points to.
    StoredFile moved{lastComponent(to), find(source)->bytes};
    files_.erase(source);
    files_[target] = std::move(moved);
}

std::vector<std::string> MemoryFiles::list(const std::string& pattern) {
    const ListScope scope = listScope(pattern);
    if (!scope.directory) return {};
    std::vector<std::string> names;
    // Names come out in the order of their resolved keys.
    for (const auto& [key, stored] : files_)
        if (parentOf(key) == *scope.directory && wildcardMatch(scope.names, stored.name)) names.push_back(stored.name);
    return names;
}

std::string MemoryFiles::followLinks(const std::string& name) { return name; }

// As on disk, the old file counts as moved to the copy: both names are
// spelt as written from then on.
void MemoryFiles::keepCopy(const std::string& name, const std::string& copyName) {
    const std::string source = resolve(name);
    if (directories_.count(source) != 0) fail(err::pathAccess);
    if (find(source) == nullptr) fail(missingCode(source));
    const std::string copy = resolve(copyName);
    checkParent(copy);
    if (directories_.count(copy) != 0) fail(err::pathAccess);
    checkDirectoryWritable(parentOf(copy));
    // The bytes are duplicated, not shared, since a later append to the source would otherwise
    // change the copy as well.
    files_[copy] = StoredFile{lastComponent(copyName), std::make_shared<std::string>(*files_[source].bytes)};
    files_[source].name = lastComponent(name);
}

bool MemoryFiles::writable(const std::string& name) {
    std::string key;
    try {
        if (!name.empty()) key = resolve(name);
    } catch (const DosError&) {
        // No read-only mark applies to a name that does not resolve; opening it fails with its own
        // error.
        return true;
    }
    // An empty name or a trailing separator asks about the directory itself, the empty key being
    // the top.
    if (name.empty() || isSeparator(name.back())) return readOnly_.count(key) == 0;
    if (find(key) != nullptr && readOnly_.count(key) != 0) return false;
    return readOnly_.count(parentOf(key)) == 0;
}

std::optional<std::string> MemoryFiles::privateDirectory() {
    if (!privatePlace) return std::nullopt;
    addDirectory(*privatePlace);
    return privatePlace;
}

// The top is entered by its key directly because resolve refuses an empty name.
void MemoryFiles::makeReadOnly(const std::string& name) { readOnly_.insert(name.empty() ? std::string{} : resolve(name)); }

std::string MemoryFiles::runtimeDirectory() {
    addDirectory("RUN");
    return "RUN\\";
}

void MemoryFiles::addDirectory(const std::string& name) {
    std::string key;
    // Uses componentsOf, since resolve would demand parents that are only now being made: "A\B"
    // adds "A", then "A\B". Adding an existing directory changes nothing.
    for (const std::string& part : componentsOf(name)) {
        if (!key.empty()) key += '\\';
        key += part;
        if (files_.count(key) != 0) fail(err::pathNotFound);
        directories_.insert(key);
    }
}

void MemoryFiles::put(const std::string& name, const std::string& bytes) {
    const std::vector<std::string> parts = componentsOf(name);
    std::string dir;
    // Leaves out the last component, the file itself: "C:\A\N.TXT" gives "C:\A\".
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) dir += parts[i] + '\\';
    if (!dir.empty()) addDirectory(dir);
    // Going through open applies its checks, so read-only marks and the open-file limit hold here
    // too.
    const FileHandle file = open(name, FileMode::write);
    write(file, bytes);
    close(file);
}

std::optional<std::string> MemoryFiles::contents(const std::string& name) const {
    // Shows what the map holds: text from a file open for writing appears after close, appended
    // text at once.
    const StoredFile* stored = find(resolve(name));
    if (stored == nullptr) return std::nullopt;
    return *stored->bytes;
}

}  // namespace okupad::test
