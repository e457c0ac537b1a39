// Whole runs driven by automation scripts, the way a player (or a tool) plays.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "engine/json_record.h"
#include "program_run.h"
#include "test_support.h"

namespace {
using Outcome = ProgramRun;
// One folder fills both folder arguments of PlayScript; `extra` carries further options, such as
// "--dt 0.05".
Outcome play(const TempDir& dir, const std::string& script, const std::string& extra = "") {
    return PlayScript(dir, dir, script, extra);
}

// Counts matches that do not overlap, as the search resumes after each whole match: "aa" is found
// once in "aaa". `part` must not be empty, or the search would stay on the same spot forever.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}
}  // namespace

// The stats are set before the fight starts, and the single step of 60 covers both final moments
// with time left for the kill. The log lines show what happened on the way, the dump how it ended.
TEST(Scenario, ScriptedBattleRunsToTheFinalMomentAndEnds) {
    TempDir dir;
    // A sturdy monster and a sturdy player: the battle lasts past 40 s, then the monster dies.
    Outcome o = play(dir,
                     "new-game\n"
                     "step 0.1\n"
                     "press 选择难度_0\n"
                     "set PlayerUnit.Hp 100000\n"
                     "set PlayerUnit.MaxHp 100000\n"
                     "set PlayerUnit.PhysicalAtk 60\n"
                     "set MonsterManager.live_mon_List.0.Hp 1200\n"
                     "set MonsterManager.live_mon_List.0.MaxHp 1200\n"
                     "set MonsterManager.live_mon_List.0.PhysicalDef 0\n"
                     "press MonsterManager.live_mon_List.0.StartFihgt\n"
                     "step 60\n"
                     "dump\n");
    ASSERT_EQ(o.code, 0) << o.out;
    EXPECT_GT(count(o.out, "[战斗] 你使用普通攻击对"), 10);
    EXPECT_GT(count(o.out, "使用普通攻击对你造成了"), 10);
    // The exact count matters: one would mean the battle ended too early or the second trigger was
    // lost, three that it fired once too often.
    EXPECT_EQ(count(o.out, "[战斗] 触发最终时刻，敌我双方物理魔法攻击力提升!"), 2);  // 35 s and 40 s
    EXPECT_NE(o.out.find("点经验!"), std::string::npos);
    // A discarded value is output that did not parse as JSON, so this has to stop the test before
    // any field is looked up.
    ASSERT_FALSE(o.dump.is_discarded());
    EXPECT_EQ(o.dump["FightManager"]["fightTypeName"], "fightEnd");
    EXPECT_TRUE(o.dump["FightManager"]["Monster"].is_null());
}

// With 30 health against an attack of 500 the player falls first, while 100000 health keeps the
// monster standing. The 20 seconds end before the 35 s mark, so the loss does not depend on the
// final moment.
TEST(Scenario, ScriptedBattleCanBeLost) {
    TempDir dir;
    Outcome o = play(dir,
                     "new-game\n"
                     "step 0.1\n"
                     "press 选择难度_0\n"
                     "set PlayerUnit.Hp 30\n"
                     "set MonsterManager.live_mon_List.0.Hp 100000\n"
                     "set MonsterManager.live_mon_List.0.MaxHp 100000\n"
                     "set MonsterManager.live_mon_List.0.PhysicalAtk 500\n"
                     "press MonsterManager.live_mon_List.0.StartFihgt\n"
                     "step 20\n"
                     "dump\n");
    ASSERT_EQ(o.code, 0) << o.out;
    ASSERT_FALSE(o.dump.is_discarded());
    EXPECT_EQ(o.dump["FightManager"]["fightTypeName"], "gameOver");
    // The fight state and the panel are separate parts of the dump, so a loss that never reaches
    // the screen fails here.
    EXPECT_TRUE(o.dump["UIManager"]["游戏结束界面"]["active"].get<bool>());
}

TEST(Scenario, IdleHuntingPlaysANoviceRunByItself) {
    TempDir dir;
    Outcome o = play(dir,
                     "new-game\n"
                     "step 0.1\n"
                     "press 选择难度_0\n"
                     "set PlayerUnit.Exp 30000\n"  // a player who has levelled up a while
                     "step 1\n"
                     "press 切换挂机设置\n"
                     "press 开始挂机\n"
                     "step 1500\n"
                     "dump\n",
                     "--dt 0.05");
    // Only the first 2000 characters go into the failure message, as so long a run can print a
    // great deal.
    ASSERT_EQ(o.code, 0) << o.out.substr(0, 2000);
    ASSERT_FALSE(o.dump.is_discarded());
    int floor = o.dump["MapManager"]["map_layers"];
    std::string end = o.dump["FightManager"]["fightTypeName"];
    EXPECT_GT(floor, 1) << "idle hunting with extras descends";
    EXPECT_GT(o.dump["PlayerUnit"]["LV"].get<int>(), 1);
    EXPECT_NE(count(o.out, "开始挂机!"), 0);
    // How deep the run got and the state it ended in go into the test report; the end state is not
    // asserted, so a run that finishes in defeat can still pass.
    RecordProperty("floor", floor);
    RecordProperty("end", end);
}
