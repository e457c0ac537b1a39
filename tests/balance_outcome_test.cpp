// Tuned outcomes the tables must keep: a few fixed seeds played headless as a
// new player would. Outcomes only, never timings.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/balance/balance_play.h"
#include "test_support.h"

namespace {
// Idle hunting saves before every fight: on a memory folder where there is one, as the tool does.
struct RunFolder {
    std::filesystem::path path;
    RunFolder() {
        std::error_code ec;
        auto root = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                  : std::filesystem::temp_directory_path();
        path = root / ("slime-balance-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
};

balance::RunPlan plan(uint64_t seed, balance::Way way, int difficulty, const RunFolder& dir) {
    balance::RunPlan p;
    p.difficulties = {difficulty};
    p.way = way;
    p.seed = seed;
    p.dataDir = dir.str();
    return p;
}
}  // namespace

// Idle hunting on 新手 is safe from the first fight: floor 1 never kills the slime.
TEST(BalanceOutcome, NoviceIdleHuntingClearsFloorOneOnEverySeed) {
    GameFolders folders;
    LogCapture log;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        RunFolder dir;
        auto p = plan(seed, balance::Way::idle, 0, dir);
        p.stopAtFloor = 2;
        auto runs = balance::Play(p);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0]["result"], "reached") << "seed " << seed << ": " << runs[0].dump();
        EXPECT_TRUE(runs[0]["deaths"].empty()) << "seed " << seed;
    }
}

// A whole 新手 run, idle hunting alone, is won; so is one on 简单 by a player.
TEST(BalanceOutcome, WholeRunsAreWon) {
    GameFolders folders;
    LogCapture log;
    struct Case {
        uint64_t seed;
        balance::Way way;
        int difficulty;
    } cases[] = {{1, balance::Way::idle, 0}, {2, balance::Way::player, 1}};
    for (auto c : cases) {
        RunFolder dir;
        auto runs = balance::Play(plan(c.seed, c.way, c.difficulty, dir));
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0]["result"], "won") << c.difficulty << " " << balance::WayName(c.way);
        EXPECT_FALSE(runs[0]["loop"].get<bool>());
    }
}
