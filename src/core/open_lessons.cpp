/*
 * Lets running editors learn of each other's open file through one note per process in the runtime
 * directory. Opening a lesson writes this editor's note (header, process id, absolute path) and
 * then scans the notes for the same path under another process. The same scan runs again before a
 * save, unless a save over that path was already agreed to. A DosError while writing, listing or
 * reading notes is caught here and counts as no note.
 */
#include "core/open_lessons.hpp"

#include <charconv>
#include <filesystem>
#include <vector>

#include "core/editor.hpp"
#include "platform/dos_error.hpp"

namespace okupad {

namespace {

constexpr const char* header = "OKUPAD open 1";
constexpr std::size_t lineLimit = 4096;

// Absolute: editors in other directories name the same file alike.
std::optional<std::string> pathOf(const Files& files, const std::string& name) {
    try {
        // The dots are folded by spelling alone, so that paths can be compared as strings:
        // /a/x/../b becomes /a/b.
        return std::filesystem::absolute(files.resolve(name)).lexically_normal().string();
    } catch (const DosError&) {
        return std::nullopt;
    } catch (const std::filesystem::filesystem_error&) {
        return std::nullopt;
    }
}

struct Note {
    int processId = 0;
    std::string path;
};

std::optional<Note> readNote(Files& files, const std::string& name) {
    std::optional<FileHandle> file;
    try {
        file = files.open(name, FileMode::read);
        Note note;
        const bool known = files.readLine(*file, lineLimit) == header;
        const std::string id = files.readLine(*file, lineLimit);
        note.path = files.readLine(*file, lineLimit);
        // Closed before the contents are judged, so the early return below leaves no file open.
        files.close(*file);
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), note.processId);
        if (!known || error != std::errc() || end != id.data() + id.size()) return std::nullopt;
        return note;
    } catch (const DosError&) {
        closeQuietly(files, file);
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> OpenLessons::noteName(Editor& ed) const {
    try {
        return ed.files.runtimeDirectory() + "okupad-" + std::to_string(ed.files.processId()) + ".open";
    } catch (const DosError&) {
        return std::nullopt;
    }
}

bool OpenLessons::openElsewhere(Editor& ed, const std::string& path) const {
    const int self = ed.files.processId();
    std::vector<std::string> notes;
    std::string directory;
    try {
        directory = ed.files.runtimeDirectory();
        notes = ed.files.list(directory + "okupad-*.open");
    } catch (const DosError&) {
        return false;
    }
    bool elsewhere = false;
    for (const std::string& bare : notes) {
        std::optional<Note> note = readNote(ed.files, directory + bare);
        // This editor's own note must be skipped, or its lesson would be reported as open
        // elsewhere. A note that cannot be read is passed over and stays on disk.
        if (!note || note->processId == self) continue;
        if (!ed.files.processRunning(note->processId)) {
            // Left by an editor killed outright: no one else clears it.
            removeQuietly(ed.files, directory + bare);
        } else if (note->path == path) {
            // The scan goes on after a match, so notes of ended editors further down the list are
            // still cleared.
            elsewhere = true;
        }
    }
    return elsewhere;
}

bool OpenLessons::open(Editor& ed, const std::string& name) {
    const std::optional<std::string> path = name.empty() ? std::nullopt : pathOf(ed.files, name);
    // Opening the agreed path again keeps the agreement; another path, or none, ends it.
    if (path != agreed_) agreed_.reset();
    if (!path) {
        close(ed);
        return false;
    }
    // The note only helps the other editors: one that cannot be written
    // costs this editor nothing.
    if (const std::optional<std::string> note = noteName(ed)) {
        try {
            const FileHandle file = ed.files.openPrivate(*note, Files::Flush::none);
            try {
                ed.files.writeLine(file, header);
                ed.files.writeLine(file, std::to_string(ed.files.processId()));
                ed.files.writeLine(file, *path);
            } catch (const DosError&) {
                ed.files.discard(file);
                throw;
            }
            ed.files.close(file);
            // Set only once the note is written and closed; close removes nothing while this is
            // empty.
            noted_ = note;
        } catch (const DosError&) {
        }
    }
    return openElsewhere(ed, *path);
}

void OpenLessons::close(Editor& ed) {
    agreed_.reset();
    if (!noted_) return;
    removeQuietly(ed.files, *noted_);
    noted_.reset();
}

bool OpenLessons::saveAsks(Editor& ed, const std::string& name) const {
    const std::optional<std::string> path = pathOf(ed.files, name);
    // The order matters: the path is tested before it is dereferenced, and an agreed path spares
    // the scan. A name without a path never asks.
    return path && path != agreed_ && openElsewhere(ed, *path);
}

// Holds one path at a time: a new agreement replaces the last, and a name that cannot be resolved
// leaves none.
void OpenLessons::agreeToSave(const Editor& ed, const std::string& name) { agreed_ = pathOf(ed.files, name); }

}  // namespace okupad
