/*
 * Works out where rescued text may go and which rescues already wait there. Directories are
 * handled as prefixes and tried in a fixed order, each with the same 99 candidate names. One
 * listing per directory narrows these to the names present, and a closer look at each file decides
 * whether it holds a rescue. The code only looks and chooses names; it writes and deletes nothing.
 */
#include "core/rescue_files.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "platform/dos_error.hpp"

namespace okupad {

namespace {

constexpr int lastRescueNumber = 99;

// The resolved path of one fixed file name stands for the directory, so two prefixes that lead to
// the same path can be recognised as one.
std::optional<std::string> directoryPath(const Files& files, const std::string& directory) {
    try {
        return files.resolve(directory + "file2.BUF");
    } catch (const DosError&) {
        return std::nullopt;
    }
}

// Letter case is ignored, so file2.buf matches file2.BUF. Passing both ends makes lengths count
// too, and the casts are needed because tolower is undefined for negative char values.
bool sameBareName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// The rescue names of the directory that some file holds, found with one
// listing rather than a look-up for each name.
std::vector<std::string> presentRescueNames(Files& files, const std::string& directory) {
    std::vector<std::string> listed;
    try {
        listed = files.list(directory + "file2*.BUF");
    } catch (const DosError&) {
        return {};
    }
    std::vector<std::string> present;
    // The pattern also lets through names such as file2-old.BUF. Going by the candidate names
    // drops those and gives their order rather than the listing's.
    for (const std::string& name : rescueNames(directory)) {
        const std::string bare = name.substr(directory.size());
        if (std::any_of(listed.begin(), listed.end(), [&bare](const std::string& l) { return sameBareName(l, bare); }))
            present.push_back(name);
    }
    return present;
}

}  // namespace

std::vector<std::string> rescueDirectories(const Files& files, const std::string& workDirectory) {
    std::vector<std::string> candidates = {workDirectory, ""};
    // An unset or empty HOME adds no candidate; an empty one would otherwise become the root
    // directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        candidates.push_back(std::string(home) + "/");
    std::vector<std::string> directories;
    std::vector<std::optional<std::string>> paths;
    for (const std::string& candidate : candidates) {
        std::optional<std::string> path = directoryPath(files, candidate);
        // Two prefixes without a path must not count as equal for that, so the path is compared
        // only when there is one; the prefix's own spelling is compared in either case.
        const bool seen = std::find(directories.begin(), directories.end(), candidate) != directories.end() ||
                          (path && std::find(paths.begin(), paths.end(), path) != paths.end());
        if (seen) continue;
        directories.push_back(candidate);
        paths.push_back(std::move(path));
    }
    return directories;
}

std::vector<std::string> rescueNames(const std::string& directory) {
    std::vector<std::string> names = {directory + "file2.BUF"};
    for (int n = 2; n <= lastRescueNumber; ++n) names.push_back(directory + "file2-" + std::to_string(n) + ".BUF");
    return names;
}

bool isWaitingRescue(Files& files, const std::string& name) {
    const std::optional<FileStamp> stamp = files.stamp(name);
    // An empty file is no rescue, so its name can be taken by a new one.
    if (!stamp || stamp->size == 0) return false;
    try {
        return files.followLinks(name) == name;
    } catch (const DosError&) {
        return false;
    }
}

std::vector<std::string> waitingRescues(Files& files, const std::string& workDirectory) {
    std::vector<std::string> waiting;
    for (const std::string& directory : rescueDirectories(files, workDirectory)) {
        const std::vector<std::string> names = presentRescueNames(files, directory);
        std::copy_if(names.begin(), names.end(), std::back_inserter(waiting),
                     [&files](const std::string& name) { return isWaitingRescue(files, name); });
    }
    return waiting;
}

std::optional<std::string> freeRescueName(Files& files, const std::string& directory,
                                          const std::function<bool(const std::string&)>& mayReplace) {
    const std::vector<std::string> present = presentRescueNames(files, directory);
    for (const std::string& name : rescueNames(directory)) {
        const bool taken = std::find(present.begin(), present.end(), name) != present.end();
        // Tested from left to right: an absent name is returned without looking at the file, and
        // mayReplace is asked only about a name that holds a waiting rescue. If file2.BUF waits
        // and is refused and file2-2.BUF is absent, the answer is file2-2.BUF.
        if (!taken || !isWaitingRescue(files, name) || mayReplace(name)) return name;
    }
    return std::nullopt;
}

}  // namespace okupad
