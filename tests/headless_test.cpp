/*
 * Runs the game's executable in a child process and judges it from outside, by its exit code and
 * printed text. A typical test writes a script into a temporary folder, passes that same folder as
 * the data directory, and parses the JSON dump out of the captured output. Two tests start the
 * process themselves instead of going through runGame: the signal test needs the child's pid, and
 * the file-size test needs a shell to set the limit.
 */
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // Script and saves share the temporary folder, so a run starts without a save and leaves
    // nothing behind for the next test.
    GameRun r = runGame("--seed 1 --data-dir " + saves.str() + " --script " + (saves.path / "t.txt").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("已启用2倍数！"), std::string::npos);
    // The parse takes the text from the first brace to the end of the output, so dump has to be
    // the script's last command; text printed after the object would make the parse fail. With
    // exceptions turned off, a failed parse gives a discarded value, which the assertion below
    // catches.
    auto start = r.out.find('{');
    ASSERT_NE(start, std::string::npos);
    auto dump = OrderedJson::parse(r.out.substr(start), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.out;
    EXPECT_EQ(dump["PlayerUnit"]["LV"], 40);
    EXPECT_EQ(dump["GameManager"]["gemstone"], 12);
    // The button and its message speak of double speed, but the value the game stores is 1.7.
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
    // The dump's keys follow the scene that is running, so a missing MapManager shows that the
    // main scene is gone and not merely covered by the title.
    EXPECT_FALSE(dump.contains("MapManager"));
    EXPECT_EQ(dump["LoginManager"]["gameType"], "开始游戏");
}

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
    // The list holds objects keyed by the relic's full id, here R7_兽角, so the test goes through
    // that key to reach the name and level.
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["R7_兽角"]["relicsName"], "兽角");
    EXPECT_EQ(held[0]["R7_兽角"]["relicsLv"], 1);
    const auto& monsters = dump["MonsterManager"]["live_mon_List"];
    ASSERT_FALSE(monsters.empty());
    // The key has to be there even for a monster that may hold no relics, so the content is not
    // checked.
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

TEST(Headless, BadCommandLineIsRefused) {
    GameRun r = runGame("--dt 0");
    EXPECT_EQ(r.code, 2);
    r = runGame("--no-such-option");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("未知选项"), std::string::npos);
}

// A script stopped from outside ends at once: the commands after the signal never run.
TEST(Headless, ASignalStopsTheScriptAndSkipsTheRest) {
    // The codes follow the shell's habit of 128 plus the signal number: 128 + 2 for SIGINT and 128
    // + 15 for SIGTERM.
    struct Case {
        int sig;
        int code;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (auto& c : cases) {
        TempDir saves;
        // One dump to say the script runs, then a step far longer than any test.
        saves.Write("run.txt", "new-game\ndump\nstep 1000000\ndump\nsave-all\n");
        std::string script = (saves.path / "run.txt").string();
        std::string dir = saves.str();
        // The array keeps bare pointers into script and dir, so both strings must outlive the
        // spawn. The null at the end marks the end of the argument list.
        const char* argv[] = {SLIME_EXE, "--headless", "--plain", "--seed", "3", "--resources", SLIME_SOURCE_DATA,
                              "--data-dir", dir.c_str(), "--script", script.c_str(), nullptr};
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The child writes its standard output into the pipe and drops the read end. No shell
        // stands in between, so pid is the game itself and the signal reaches it directly.
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, SLIME_EXE, &fa, nullptr, const_cast<char* const*>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        // The parent has to give up its own copy of the write end; otherwise read would never
        // report the end of the output and the loop below would hang.
        close(out[1]);
        std::string text;
        std::array<char, 4096> buf;
        bool signalled = false;
        ssize_t n;
        // The end of the dump is looked for in the whole text so far, because one read may stop in
        // the middle of the marker. After the signal the loop keeps draining the pipe until the
        // child closes it.
        while ((n = read(out[0], buf.data(), buf.size())) > 0) {
            text.append(buf.data(), size_t(n));
            // The first dump is out: the script is stepping now.
            if (!signalled && text.find("\n}\n") != std::string::npos) {
                kill(pid, c.sig);
                signalled = true;
            }
        }
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(signalled) << text.substr(0, 400);
        // The game has to catch the signal and exit by itself; a process killed by it would not
        // count as exited.
        ASSERT_TRUE(WIFEXITED(status)) << c.sig;
        EXPECT_EQ(WEXITSTATUS(status), c.code);
        size_t first = text.find("\n}\n");
        EXPECT_EQ(text.find("\n}\n", first + 1), std::string::npos) << "a second dump ran";
        EXPECT_EQ(text.find("保存成功"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(saves.path / "playerDate.dat"));
    }
}

// Past the file-size limit a save fails like any other failed write: said, and exit code 4.
TEST(Headless, AFileSizeLimitFailsTheSaveInsteadOfKillingTheGame) {
    TempDir saves;
    saves.Write("run.txt", "new-game\nstep 0.1\npress 选择难度_0\nstep 0.1\nsave-all\n");
    // The shell sets the limit and exec then replaces it with the game, so pclose reports the
    // game's own end. Without exec the shell could turn a death by signal into an ordinary exit
    // code, and the WIFEXITED check would prove nothing.
    std::string cmd = "ulimit -f 1; exec " + std::string(SLIME_EXE) + " --headless --plain --seed 3 --resources " +
                      SLIME_SOURCE_DATA + " --data-dir " + saves.str() + " --script " +
                      (saves.path / "run.txt").string() + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 8192> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal\n" << out.substr(0, 400);
    EXPECT_EQ(WEXITSTATUS(status), 4) << out.substr(0, 400);
    EXPECT_NE(out.find("保存失败"), std::string::npos) << out.substr(0, 400);
}
