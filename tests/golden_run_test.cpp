// A seeded half hour of play must print exactly what it printed when recorded:
// every message, battle line and state dump, byte for byte. When the game is
// changed on purpose, record it again with SLIME_RECORD_GOLDEN=1 and say so in
// the commit.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "test_support.h"

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Line number and both lines at the first difference, to point at what changed.
std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int n = 1;; ++n) {
        bool ha = bool(std::getline(a, la)), hb = bool(std::getline(b, lb));
        if (!ha && !hb) return "same lines, different bytes";
        if (!ha || !hb || la != lb)
            return "line " + std::to_string(n) + "\n recorded: " + (ha ? la : "<end>") + "\n now:      " +
                   (hb ? lb : "<end>");
    }
}
}  // namespace

TEST(GoldenRun, SeededHalfHourPrintsExactlyTheRecordedRun) {
    TempDir dir;
    std::string golden = std::string(SLIME_TEST_DIR) + "/golden/";
    std::string cmd = std::string(SLIME_EXE) + " --plain --seed 7 --resources " + SLIME_SOURCE_DATA +
                      " --data-dir " + dir.str() + " --script " + golden + "seeded_run.txt 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 65536> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.substr(0, 2000);

    if (std::getenv("SLIME_RECORD_GOLDEN")) {
        std::ofstream(golden + "seeded_run.out", std::ios::binary) << out;
        GTEST_SKIP() << "recorded";
    }
    std::string want = readFile(golden + "seeded_run.out");
    ASSERT_FALSE(want.empty()) << "no recording at " << golden << "seeded_run.out";
    if (out != want) {
        std::ofstream(dir.path.parent_path() / "seeded_run.now.out", std::ios::binary) << out;
        FAIL() << "the run differs from the recording at " << firstDifference(want, out)
               << "\n(this run is in " << (dir.path.parent_path() / "seeded_run.now.out").string() << ")";
    }
}
