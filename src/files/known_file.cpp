/*
 * Keeps the resolved path and stamp of one file in the session's document and compares a named
 * file against them. Paths must match first, so another file counts as neither changed nor
 * unchanged.
 */
#include "files/known_file.hpp"

#include <optional>

#include "platform/dos_error.hpp"

namespace okupad {

namespace {

std::optional<std::string> pathOf(const Files& files, const std::string& name) {
    try {
        return files.resolve(name);
    } catch (const DosError&) {
        return std::nullopt;
    }
}

}  // namespace

void rememberFile(Editor& ed, const std::string& name) {
    DocumentFile& document = ed.state.session.document;
    // Cleared first, so a name without a path or stamp leaves nothing known, not the previous
    // file.
    document.remember(std::nullopt);
    std::optional<std::string> path = pathOf(ed.files, name);
    std::optional<FileStamp> stamp = ed.files.stamp(name);
    if (path && stamp) document.remember(KnownFile{*path, *stamp});
}

bool changedSinceKnown(Editor& ed, const std::string& name) {
    const std::optional<KnownFile>& known = ed.state.session.document.knownFile();
    if (!known || pathOf(ed.files, name) != known->path) return false;
    std::optional<FileStamp> stamp = ed.files.stamp(name);
    return stamp && *stamp != known->stamp;
}

bool knownAndUnchanged(Editor& ed, const std::string& name) {
    const std::optional<KnownFile>& known = ed.state.session.document.knownFile();
    if (!known || pathOf(ed.files, name) != known->path) return false;
    // A missing stamp compares unequal, giving false here as in changedSinceKnown.
    return ed.files.stamp(name) == known->stamp;
}

}  // namespace okupad
