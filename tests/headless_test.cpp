/*
 * Starts the game's executable as a separate process and judges it by exit code and printed text.
 * A test writes a command script into a temporary folder, passes it with --script, and runGame
 * adds --headless before handing over to RunProgram. Where the script ends with dump, the JSON at
 * the end of the output is parsed and its fields are compared with what the script did. The saves
 * go to the same temporary folder, so each test begins without earlier ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "engine/json_record.h"
#include "program_run.h"
#include "test_support.h"

namespace {
using GameRun = ProgramRun;
// Runs the game's executable headless and collects what it prints.
GameRun runGame(const std::string& args) { return RunProgram("--headless " + args, true); }
}  // namespace

TEST(Headless, RunsForAGivenTimeAndExitsCleanly) {
    TempDir saves;
    GameRun r = runGame("--seconds 1 --seed 3 --data-dir " + saves.str());
    EXPECT_EQ(r.code, 0) << r.out;
}

// Covers the chain from script line to state: press runs a button's operation, set writes a field,
// step lets time pass, and dump prints the result.
TEST(Headless, ScriptDrivesTheGameAndDumpsState) {
    TempDir saves;
    saves.Write("t.txt",
                "# set-up\n"
                "new-game\n"
                "step 0.1\n"
                "press 设置二倍速\n"
                "set PlayerUnit.LV 40\n"
                "set GameManager.gemstone 12\n"
                "step 0.5\n"
                "dump\n");
    GameRun r = runGame("--seed 1 --data-dir " + saves.str() + " --script " + (saves.path / "t.txt").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("已启用2倍数！"), std::string::npos);
    // The dump is taken from the first brace to the end of the output, so no message printed
    // earlier may contain a brace.
    auto start = r.out.find('{');
    ASSERT_NE(start, std::string::npos);
    // With exceptions switched off, bad JSON gives a discarded value, and the assertion can then
    // print the output.
    auto dump = OrderedJson::parse(r.out.substr(start), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.out;
    EXPECT_EQ(dump["PlayerUnit"]["LV"], 40);
    EXPECT_EQ(dump["GameManager"]["gemstone"], 12);
    // The button for double speed really sets a factor of 1.7.
    EXPECT_FLOAT_EQ(dump["GameManager"]["当前倍速"].get<float>(), 1.7f);
    EXPECT_TRUE(dump.contains("FightManager"));
    EXPECT_TRUE(dump["MesManager"]["messages"].is_array());
    EXPECT_GT(dump["SaveLoadManager"]["tableRows"]["MonsterJson"].get<int>(), 0);
}

TEST(Headless, AScriptCanGoThroughTheTitleScreen) {
    TempDir saves;
    saves.Write("t.txt",
                "title\n"
                "press 读取游戏\n"      // no save yet: the no-save panel
                "press 关闭无存档记录\n"
                "press 开始游戏\n"
                "step 0.5\n"
                "press 返回主界面\n"
                "step 0.1\n"
                "dump\n");
    GameRun r = runGame("--seed 1 --data-dir " + saves.str() + " --script " + (saves.path / "t.txt").string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto dump = OrderedJson::parse(r.out.substr(r.out.find('{')), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.out;
    EXPECT_TRUE(dump.contains("LoginManager")) << "back on the title screen";
    // Without a MapManager in the dump, the main scene is gone and not merely covered by the
    // title.
    EXPECT_FALSE(dump.contains("MapManager"));
    EXPECT_EQ(dump["LoginManager"]["gameType"], "开始游戏");
}

// The gemstones are set first because the relic has to be bought. Each held relic is dumped under
// its type name, and a monster lists the field as well, whether or not it holds any.
TEST(Headless, TheDumpShowsEachFightersRelics) {
    TempDir saves;
    saves.Write("t.txt",
                "new-game\n"
                "set GameManager.gemstone 3000\n"
                "press 购买遗物_7\n"
                "step 0.1\n"
                "dump\n");
    GameRun r = runGame("--seed 1 --data-dir " + saves.str() + " --script " + (saves.path / "t.txt").string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto dump = OrderedJson::parse(r.out.substr(r.out.find('{')), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.out;
    const auto& held = dump["PlayerUnit"]["mon_relics_list"];
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["R7_兽角"]["relicsName"], "兽角");
    EXPECT_EQ(held[0]["R7_兽角"]["relicsLv"], 1);
    const auto& monsters = dump["MonsterManager"]["live_mon_List"];
    ASSERT_FALSE(monsters.empty());
    EXPECT_TRUE(monsters[0]["MonsterUnit"].contains("mon_relics_list"));
}

TEST(Headless, ScriptErrorsNameTheLine) {
    TempDir saves;
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"new-game\n\nfly 3\n", "脚本第 3 行: 未知命令: fly"},
        {"new-game\npress 没有这个按钮\n", "脚本第 2 行"},
        {"new-game\nset PlayerUnit.NoSuchField 1\n", "脚本第 2 行"},
        {"new-game\nset PlayerUnit.LV abc\n", "不是整数"},
        {"new-game\npress MonsterManager.live_mon_List.99.StartFihgt\n", "没有第 99 项"},
        {"step 1\n", "脚本第 1 行"},
    };
    for (auto& c : cases) {
        saves.Write("bad.txt", c.script);
        GameRun r = runGame("--data-dir " + saves.str() + " --script " + (saves.path / "bad.txt").string());
        EXPECT_NE(r.code, 0) << c.script;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.script << "\n" << r.out;
    }
}

// A refused command line ends with code 2, while the script errors above are only required to be
// nonzero. A time step of zero is among the refused values.
TEST(Headless, BadCommandLineIsRefused) {
    GameRun r = runGame("--dt 0");
    EXPECT_EQ(r.code, 2);
    r = runGame("--no-such-option");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("未知选项"), std::string::npos);
}
