// The command line: what --help lists, the README's option table and what the
// parser accepts are the same set of options.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {
std::set<std::string> optionsIn(const std::string& text, const std::regex& pattern) {
    std::set<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) out.insert((*it)[1]);
    return out;
}

std::string readme() {
    std::ifstream in(std::string(SLIME_TEST_DIR) + "/../README.md");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(CommandLine, HelpReadmeAndParserAgree) {
    // "| `--seed N` | ..." and "| `--help`, `-h` | ...": the first option of each table row.
    std::set<std::string> table = optionsIn(readme(), std::regex(R"(\n\| `(--[a-z-]+))"));
    std::set<std::string> help = optionsIn(UsageText(), std::regex(R"(\n  (--[a-z-]+))"));
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(table, help);
    EXPECT_TRUE(help.count("--demo"));

    const std::map<std::string, std::string> sample = {
        {"--script", "run.txt"}, {"--seconds", "2"},    {"--dt", "0.5"},    {"--seed", "7"},
        {"--data-dir", "/tmp"},  {"--resources", "."}, {"--font", "f.ttf"}, {"--size", "800x600"},
        {"--screenshot", "x.png"}, {"--frames", "2"}, {"--away", "3600"}};
    for (const std::string& option : help) {
        std::vector<std::string> words{"slime-dungeon", option};
        if (auto it = sample.find(option); it != sample.end()) words.push_back(it->second);
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        Options o;
        std::string error;
        EXPECT_TRUE(ParseOptions(int(argv.size()), argv.data(), o, error)) << option << ": " << error;
    }
}
