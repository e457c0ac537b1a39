// Faults the long seeded runs (scripts/soak.sh) found where systems meet, each
// played again by a short automation script through the real program.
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

int kingIndex(const OrderedJson& dump) {
    const auto& live = dump["MonsterManager"]["live_mon_List"];
    for (size_t i = 0; i < live.size(); ++i)
        if (live[i].is_object() && live[i]["MonsterUnit"]["ID"].get<int>() > 98) return int(i);
    return -1;
}

// A novice run won against the conqueror summoned on the last floor, then the king summoned again.
const std::string kWonThenSummoned =
    "new-game\n"
    "step 0.1\n"
    "press 选择难度_0\n"
    "press 选择完毕\n"
    "set MapManager.魔王ID 101\n"
    "set MapManager.map_layers 25\n"
    "press 延迟创造BOSS\n"
    "step 1.5\n"
    "set PlayerUnit.Hp 1000000\n"
    "set PlayerUnit.MaxHp 1000000\n"
    "set PlayerUnit.PhysicalAtk 100000\n";
}  // namespace

// Won, the run was over only in name: the summon button put a new king on the floor, and
// beating it paid the pieces, the clear and the badge again, as often as one liked; the
// save panel and idle hunting brought the won run's files back.
TEST(SoakFindings, AWonRunCannotBeFoughtPaidOrSavedAgain) {
    TempDir data, scripts;
    Outcome probe = play(data, scripts, kWonThenSummoned + "dump\n");
    ASSERT_EQ(probe.code, 0) << probe.out;
    int king = kingIndex(probe.dump);
    ASSERT_GE(king, 0);
    const std::string won = kWonThenSummoned + "set MonsterManager.live_mon_List." + std::to_string(king) +
                            ".Hp 10\npress MonsterManager.live_mon_List." + std::to_string(king) +
                            ".StartFihgt\nstep 5\npress 关闭新王加冕界面\npress 延迟创造BOSS\ndump\n";

    std::filesystem::remove_all(data.path);
    Outcome summoned = play(data, scripts, won);
    ASSERT_EQ(summoned.code, 0) << summoned.out;
    ASSERT_EQ(summoned.dump["FightManager"]["fightTypeName"], "gameVictory");
    ASSERT_EQ(summoned.dump["ReincarnationManager"]["reincarnationPiece"], 20);
    int again = kingIndex(summoned.dump);
    ASSERT_GE(again, 0) << "the summon button places a king again";

    std::filesystem::remove_all(data.path);
    const std::string path = "MonsterManager.live_mon_List." + std::to_string(again);
    Outcome o = play(data, scripts,
                     won + "set " + path + ".Hp 10\npress " + path + ".StartFihgt\nstep 5\n"
                           "press 开始挂机\nstep 4\n"
                           "press 打开确认保存游戏界面\npress 保存所有数据\nsave-all\nstep 1\ndump\n");
    ASSERT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(o.dump["FightManager"]["fightTypeName"], "gameVictory");
    EXPECT_EQ(o.dump["ReincarnationManager"]["reincarnationPiece"], 20);
    EXPECT_EQ(o.dump["ReincarnationManager"]["新手_gamePass"], 1);
    EXPECT_EQ(o.dump["ReincarnationManager"]["善战徽章等级上限"], 2);
    EXPECT_EQ(o.dump["CheatManager"]["gamePass"], 1);
    EXPECT_EQ(o.dump["MonsterManager"]["is_begin"], false);
    EXPECT_NE(o.out.find("本局已经通关，存档已清除，无法再保存！"), std::string::npos);
    for (const char* f : {"playerDate.dat", "liveMonster.dat", "skill_space.dat", "loucengdata.dat", "dream.css"})
        EXPECT_FALSE(std::filesystem::exists(data.path / f)) << f;
}

// The player and the demon king falling in one frame (a burn, a last blow each): the win was
// paid and its files deleted, then the game over opened over it and its revival gave the won
// run back to be played, and won, again. Either order in the frame ends in the win alone.
TEST(SoakFindings, ThePlayerAndTheKingFallingInOneFrameEndInTheWinAlone) {
    TempDir data, scripts;
    Outcome probe = play(data, scripts, kWonThenSummoned + "dump\n");
    ASSERT_EQ(probe.code, 0) << probe.out;
    int king = kingIndex(probe.dump);
    ASSERT_GE(king, 0);
    const std::string path = "MonsterManager.live_mon_List." + std::to_string(king);

    std::filesystem::remove_all(data.path);
    Outcome o = play(data, scripts,
                     kWonThenSummoned + "set PlayerUnit.PhysicalAtk 10\npress " + path +
                         ".StartFihgt\nstep 0.5\n"
                         "set " + path + ".Hp -1000000\nset PlayerUnit.Hp -1000000\nstep 0.02\nstep 1\ndump\n");
    ASSERT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(o.dump["FightManager"]["fightTypeName"], "gameVictory");
    EXPECT_EQ(o.dump["ReincarnationManager"]["reincarnationPiece"], 20);
    EXPECT_EQ(o.dump["UIManager"]["游戏结束界面"]["active"], false);
    EXPECT_EQ(o.dump["UIManager"]["新王加冕界面"]["active"], true);
    EXPECT_FALSE(std::filesystem::exists(data.path / "playerDate.dat"));
}

// Endless floors have no top, and their monsters' levels grow with the square of the floor:
// level 1000000 is passed near floor 760. A save brought them back at level 1000000 (and
// stats at 1e15, floors at 10000), and past floor 10000 the drop experience and the
// experience need overflowed an int.
TEST(SoakFindings, DeepEndlessFloorsSaveAndLoadAsTheyAre) {
    for (int floor : {800, 14000}) {
        SCOPED_TRACE(floor);
        TempDir data, scripts;
        Outcome built = play(data, scripts,
                             "new-game\nstep 0.1\npress 选择难度_6\npress 选择完毕\n"
                             "set MapManager.map_layers " + std::to_string(floor) +
                                 "\npress MapManager.GoToNextLayers\nstep 0.1\nsave-all\ndump\n");
        ASSERT_EQ(built.code, 0) << built.out;
        Outcome loaded = play(data, scripts, "load-game\nstep 0.05\ndump\n");
        ASSERT_EQ(loaded.code, 0) << loaded.out;
        EXPECT_EQ(loaded.dump["MapManager"]["map_layers"], floor + 1);
        const auto& before = built.dump["MonsterManager"]["live_mon_List"];
        const auto& after = loaded.dump["MonsterManager"]["live_mon_List"];
        ASSERT_EQ(before.size(), after.size());
        ASSERT_FALSE(before.empty());
        for (size_t i = 0; i < before.size(); ++i) {
            const auto& a = before[i]["MonsterUnit"];
            const auto& b = after[i]["MonsterUnit"];
            EXPECT_GT(a["LV"].get<int>(), 1000000);
            EXPECT_GT(a["DropExp"].get<int>(), 0);
            EXPECT_GT(a["needExp"].get<double>(), 0);
            EXPECT_EQ(a["LV"], b["LV"]) << i;
            EXPECT_EQ(a["MaxHp"], b["MaxHp"]) << i;
            EXPECT_EQ(a["DropExp"], b["DropExp"]) << i;
        }
    }
}

// "返回主界面" asks for the title at the next frame; a script's new game right after it was
// built and then replaced by that title, so every later command failed or did nothing.
TEST(SoakFindings, ANewGameRightAfterReturningToTheTitleStays) {
    TempDir data, scripts;
    Outcome o = play(data, scripts,
                     "new-game\nstep 0.1\npress 选择难度_0\npress 选择完毕\nstep 2\n"
                     "press 返回主界面\nnew-game\nstep 0.1\npress 选择难度_1\nstep 0.1\ndump\n");
    ASSERT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(o.dump["MapManager"]["当前难度"], 1);
}
