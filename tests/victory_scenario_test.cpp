// A won run on 新手 and the run after it, played by automation scripts through
// the real program on one data folder: the victory pays reincarnation pieces,
// counts the clear, raises the beaten king's badge and deletes the run's
// files; the next run starts with the raised level cap and the badge acting.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "engine/json_record.h"
#include "program_run.h"
#include "test_support.h"

namespace {
using Outcome = ProgramRun;
Outcome play(const TempDir& data, const TempDir& scripts, const std::string& script) {
    return PlayScript(data, scripts, script);
}

bool has(const TempDir& d, const char* file) { return std::filesystem::exists(d.path / file); }

// The conqueror (征服者) summoned on the last floor of a novice run.
const std::string kKingOnTheLastFloor =
    "new-game\n"
    "step 0.1\n"
    "press 选择难度_0\n"
    "set MapManager.魔王ID 101\n"
    "set MapManager.map_layers 25\n"
    "press 延迟创造BOSS\n"
    "step 1.5\n";
}  // namespace

TEST(VictoryScenario, AWonNoviceRunPaysAndTheNextRunStartsStronger) {
    TempDir data, scripts;
    // Where the summoned king stands in the floor's list: the seed makes the floor the same every time.
    Outcome probe = play(data, scripts, kKingOnTheLastFloor + "dump\n");
    ASSERT_EQ(probe.code, 0) << probe.out;
    int king = -1;
    const auto& live = probe.dump["MonsterManager"]["live_mon_List"];
    for (size_t i = 0; i < live.size(); ++i)
        if (live[i].is_object() && live[i]["MonsterUnit"]["ID"] == 101) king = int(i);
    ASSERT_GE(king, 0);
    std::string kingPath = "MonsterManager.live_mon_List." + std::to_string(king);

    // An earlier win left three pieces; this run's own files are on disk.
    std::filesystem::remove_all(data.path);
    data.Write("reincarnation.dat", R"({"reincarnationPiece":3})");
    for (const char* f : {"playerDate.dat", "liveMonster.dat", "skill_space.dat", "loucengdata.dat"})
        data.Write(f, "{}");
    Outcome won = play(data, scripts,
                       kKingOnTheLastFloor +
                           // A dream worth 12 levels, chosen at the start of the run.
                           "press 梦境选项_0\npress 选择完毕\n"
                           "press 突破等级上限\npress 突破等级上限\npress 突破等级上限\n"
                           "set PlayerUnit.Hp 1000000\n"
                           "set PlayerUnit.MaxHp 1000000\n"
                           "set PlayerUnit.PhysicalAtk 100000\n"
                           "set " + kingPath + ".Hp 10\n"
                           "press " + kingPath + ".StartFihgt\n"
                           "step 5\n"
                           "dump\n");
    ASSERT_EQ(won.code, 0) << won.out;
    ASSERT_FALSE(won.dump.is_discarded());
    EXPECT_EQ(won.dump["FightManager"]["fightTypeName"], "gameVictory");
    const auto& rm = won.dump["ReincarnationManager"];
    EXPECT_EQ(rm["reincarnationPiece"], 20);  // 3 spent on the cap, 20 paid for 新手
    EXPECT_EQ(rm["levelCap"], 3);
    EXPECT_EQ(rm["新手_gamePass"], 1);
    EXPECT_EQ(rm["善战徽章等级上限"], 2);
    EXPECT_EQ(rm["梦境等级"], 12);
    const std::string summary = won.dump["UIManager"]["新王加冕解释"]["text"].dump();
    EXPECT_NE(summary.find("总通关次数：1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("新手难度通关次数"), std::string::npos);
    for (const char* f : {"playerDate.dat", "liveMonster.dat", "skill_space.dat", "loucengdata.dat", "dream.css"})
        EXPECT_FALSE(has(data, f)) << f;
    EXPECT_TRUE(has(data, "reincarnation.dat"));
    EXPECT_TRUE(has(data, "chat.css"));  // the run counters, with the clear

    // The next run: cap 100 + 3, and the warlike badge at every battle start.
    Outcome next = play(data, scripts,
                        "new-game\n"
                        "step 0.1\n"
                        "press 选择难度_0\n"
                        "set PlayerUnit.Hp 1000000\n"
                        "set PlayerUnit.MaxHp 1000000\n"
                        "set PlayerUnit.LV 100\n"
                        "set PlayerUnit.Exp 1e30\n"
                        "step 1\n"
                        "set PlayerUnit.PhysicalAtk 1000\n"
                        "set PlayerUnit.MagicAtk 1000\n"
                        "press MonsterManager.live_mon_List.0.StartFihgt\n"
                        "step 1\n"
                        "dump\n");
    ASSERT_EQ(next.code, 0) << next.out;
    EXPECT_EQ(next.dump["ReincarnationManager"]["levelCap"], 3);
    EXPECT_EQ(next.dump["ReincarnationManager"]["reincarnationPiece"], 20);
    EXPECT_EQ(next.dump["ReincarnationManager"]["梦境等级"], 12);
    EXPECT_EQ(next.dump["CheatManager"]["gamePass"], 1);
    EXPECT_EQ(next.dump["PlayerUnit"]["LV"], 103);
    // 1000 × 2 × 0.003 = 6 and 1000 × 2 × 0.006 = 12.
    EXPECT_NE(next.out.find("[战斗] 【你触发善战徽章，获得额外物理攻击力：6，获得额外魔法攻击力：12】"), std::string::npos)
        << next.out.substr(0, 2000);
}
