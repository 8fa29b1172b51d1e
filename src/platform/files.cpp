/*
 * Pattern splitting, name matching and failure-tolerant clean-up, built on the operations of the
 * Files interface alone.
 */
#include "platform/files.hpp"

#include "platform/ascii.hpp"
#include "platform/dos_error.hpp"

namespace okupad {

Files::ListScope Files::listScope(const std::string& pattern) const {
    if (pattern.empty() || pattern.find('\0') != std::string::npos) throw DosError(err::badFileName);
    std::size_t cut = pattern.find_last_of("\\/");
    cut = cut == std::string::npos ? 0 : cut + 1;
    // Without a separator a drive prefix is the directory part: "C:*.OKU" splits into "C:" and
    // "*.OKU".
    if (cut == 0 && pattern.size() >= 2 && pattern[1] == ':') cut = 2;
    ListScope scope{std::string{}, pattern.substr(cut)};
    if (cut == 0) return scope;
    try {
        scope.directory = resolve(pattern.substr(0, cut));
    } catch (const DosError& e) {
        // Only a missing path becomes "no directory"; other errors go on to the caller. An empty
        // string, by contrast, means the pattern named no directory.
        if (e.code() != err::pathNotFound) throw;
        scope.directory.reset();
    }
    return scope;
}

// On a mismatch the latest "*" takes one more character and matching resumes behind it. For "*AB"
// against "AAB" it first takes nothing, fails at the second A, then takes one A and matches.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars may stand for nothing; anything else left over means the name was too short.
    return p == pattern.size();
}

void closeQuietly(Files& files, std::optional<FileHandle> file) {
    if (!file) return;
    try {
        files.close(*file);
    } catch (const DosError&) {
    }
}

void removeQuietly(Files& files, const std::string& name) {
    // Looked for first: a failure thrown costs more than the look.
    if (!files.exists(name)) return;
    try {
        files.remove(name);
    } catch (const DosError&) {
    }
}

}  // namespace okupad
