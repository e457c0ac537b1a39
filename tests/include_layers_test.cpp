// The folders of src/ are layers: a file includes only its own folder and the
// folders below it, in the order docs/architecture.md writes down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Both the architecture page and the sources are reached from here, one level above the tests'
// folder.
const fs::path kRoot = fs::path(SLIME_TEST_DIR).parent_path();

// The lines of the fenced block ```name ... ``` in the architecture page, comments dropped.
std::vector<std::string> block(const std::string& name) {
    // A page that can't be opened gives an empty list, just like a missing block; the first test
    // asserts on that.
    std::ifstream in(kRoot / "docs" / "architecture.md");
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "```" + name)
            inside = true;
        else if (inside && line == "```")
            break;
        else if (inside) {
            // Without a '#', find returns npos and the whole line is kept. On a line of blanks the
            // search below also returns npos, and adding 1 wraps it to 0, so the line is erased
            // entirely and skipped. Leading blanks stay, so a name has to start in the first
            // column.
            line = line.substr(0, line.find('#'));
            line.erase(line.find_last_not_of(" \t") + 1);
            if (!line.empty()) lines.push_back(line);
        }
    }
    return lines;
}

// "folder/file.cpp -> folder/header.h" for every include of another folder of src/.
std::vector<std::string> crossFolderIncludes() {
    std::vector<std::string> found;
    const fs::path src = kRoot / "src";
    // Captures just the first folder of a quoted path. System includes and quoted names without a
    // folder don't match.
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]+")");
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::string rel = fs::relative(e.path(), src).generic_string();
        // For a file directly in src/ this is the file's own name, which has no layer, so
        // NoIncludeRunsUpward passes over it.
        std::string own = rel.substr(0, rel.find('/'));
        std::ifstream in(e.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && m[1] != own &&
                fs::is_directory(src / m[1].str()))
                found.push_back(
                    rel + " -> " +
                    line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1));
    }
    // Directory iteration has no fixed order; sorting keeps the failure output the same from run
    // to run.
    std::sort(found.begin(), found.end());
    return found;
}

// Also works on a whole "from -> to" entry, since the first slash ends the including file's
// folder.
std::string folderOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}
}  // namespace

TEST(IncludeLayers, EveryFolderOfSrcHasItsPlace) {
    std::vector<std::string> layers = block("layers");
    ASSERT_FALSE(layers.empty()) << "no ```layers block in docs/architecture.md";
    for (const auto& e : fs::directory_iterator(kRoot / "src")) {
        if (!e.is_directory()) continue;
        EXPECT_NE(std::find(layers.begin(), layers.end(), e.path().filename().string()),
                  layers.end())
            << e.path().filename() << " is in no layer of docs/architecture.md";
    }
}

TEST(IncludeLayers, NoIncludeRunsUpward) {
    std::vector<std::string> layers = block("layers");
    std::map<std::string, size_t> rank;
    // The block lists the lowest layer first, so an include is allowed when its target has the
    // smaller rank.
    for (size_t i = 0; i < layers.size(); ++i) rank[layers[i]] = i;
    for (const std::string& inc : crossFolderIncludes()) {
        std::string from = folderOf(inc), to = folderOf(inc.substr(inc.find("-> ") + 3));
        if (!rank.count(from) || !rank.count(to)) continue;  // the test above reports it
        EXPECT_LT(rank[to], rank[from]) << "upward include: " << inc << " (" << to << " is above " << from << ")";
    }
}
