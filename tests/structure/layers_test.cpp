// Every #include between the source folders goes down the layers: platform,
// model, core, screen, the shared edits, the command folders, the application. A command folder uses
// the layers below it and never another command folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders a command may include from besides its own. The edits layer has the same set, as it
// is the top one of these.
const std::set<std::string> below_commands = {"platform", "model", "core", "screen", "edits"};

// The lambda fills the map on the first call and later calls share it, so the iterators that the
// test compares come from one map.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> rules = {
            {"platform", {"platform"}},
            {"model", {"platform", "model"}},
            {"core", {"platform", "model", "core"}},
            {"screen", {"platform", "model", "core", "screen"}},
            {"edits", below_commands},
        };
        const std::vector<std::string> commands = {"editing", "blocks", "search", "format", "files"};
        for (const std::string& folder : commands) {
            // Each command folder gets its own copy of the set plus itself, so an include of
            // another command folder finds no entry and fails.
            rules[folder] = below_commands;
            rules[folder].insert(folder);
        }
        rules["app"] = below_commands;
        rules["app"].insert(commands.begin(), commands.end());
        rules["app"].insert("app");
        return rules;
    }();
    return allowed;
}

struct IncludeEdge {
    std::string file;
    std::string included;
};

// The header a line names in `#include "..."`, or nothing.
std::string quotedInclude(const std::string& line) {
    // Blanks are allowed before the #, after it and before the quote. An include in angle brackets
    // gives an empty string, and so does a line that starts with //.
    std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#') return {};
    std::size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string::npos || line.compare(word, 7, "include") != 0) return {};
    std::size_t open = line.find_first_not_of(" \t", word + 7);
    if (open == std::string::npos || line[open] != '"') return {};
    std::size_t close = line.find('"', open + 1);
    // For #include "a/b.hpp" open is 9 and close is 17, so 7 characters from index 10 are taken:
    // a/b.hpp.
    return close == std::string::npos ? std::string{} : line.substr(open + 1, close - open - 1);
}

std::vector<IncludeEdge> sourceIncludes() {
    const fs::path sources = fs::path(OKUPAD_SOURCE_DIR) / "src";
    std::vector<IncludeEdge> edges;
    // Files are read whatever their extension, and their paths are kept relative to src so that
    // the first part is the layer folder.
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::string included = quotedInclude(line);
            if (!included.empty()) edges.push_back({fs::relative(entry.path(), sources).string(), included});
        }
    }
    return edges;
}

// Gives the part before the first slash: a/b/c.hpp gives a. A file directly in src gives an empty
// name, which has no rule and so fails the test.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

TEST(Layers, EveryIncludeGoesDownTheLayers) {
    std::vector<IncludeEdge> edges = sourceIncludes();
    // With few or no edges the loop below would pass while checking next to nothing.
    ASSERT_GT(edges.size(), 50u) << "the sources were not found under " << OKUPAD_SOURCE_DIR;
    for (const IncludeEdge& edge : edges) {
        std::string from = folderOf(edge.file);
        std::string to = folderOf(edge.included);
        auto rule = allowedIncludes().find(from);
        // Has to be an ASSERT, because rule is dereferenced below and must not be the end of the
        // map.
        ASSERT_NE(rule, allowedIncludes().end()) << edge.file << " is in no layer";
        if (to.empty()) {
            // The generated version header is the application's alone.
            EXPECT_TRUE(from == "app" && edge.included == "version.hpp") << edge.file << " includes " << edge.included;
            continue;
        }
        EXPECT_TRUE(rule->second.count(to) == 1) << edge.file << " includes " << edge.included;
    }
}

TEST(Layers, IncludedHeadersExist) {
    for (const IncludeEdge& edge : sourceIncludes()) {
        // This header is generated, so it is not looked for in the source tree.
        if (edge.included == "version.hpp") continue;
        // The path is taken from src, so an include written relative to its own file's folder
        // fails here.
        EXPECT_TRUE(fs::exists(fs::path(OKUPAD_SOURCE_DIR) / "src" / edge.included))
            << edge.file << " includes " << edge.included;
    }
}

}  // namespace
