// Bad command lines and scripts are refused with a message naming the option
// or the line; nothing hangs and no number is converted out of its range.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "app/options.h"
#include "engine/json_record.h"
#include "test_support.h"

namespace {
// The code is the exit status, or -1 if the program couldn't be started or didn't exit normally,
// for example when a signal ended it. The text holds stdout and stderr together.
struct GameRun {
    int code;
    std::string out;
};

// Runs the real game without a window and waits for it to end. The shell splits args at spaces, so
// a path passed in must not contain one.
GameRun runGame(const std::string& args) {
    std::string cmd = std::string(SLIME_EXE) + " --headless --plain --resources " +
                      SLIME_SOURCE_DATA + " " + args + " 2>&1";
    GameRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    // Reads to the end of the output before closing the pipe, so the game can't block on a full
    // pipe or lose its reader. Appending by length keeps NUL bytes in the text.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The strings are taken by value because argv needs writable characters; the pointers into them
// hold until this function returns.
bool parse(std::vector<std::string> args, Options& o, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("slime-dungeon")};
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(int(argv.size()), argv.data(), o, error);
}
}  // namespace

TEST(CommandLine, BadNumbersAndEmptyValuesAreRefusedByName) {
    TempDir dir;
    // The second member is a piece the error must contain: mostly the option's name, but for a bad
    // size the expected form or the refused text, and for a folder given as script the word for
    // folder.
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--seconds", "1x"}, "--seconds"},
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "1e-50"}, "--dt"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "2"}, "--dt"},
        {{"--dt", "-inf"}, "--dt"},
        {{"--frames", "nan"}, "--frames"},
        {{"--frames", "1e10"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "2.5"}, "--frames"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--size", "1280x720junk"}, "1280x720"},
        {{"--size", "1280"}, "宽x高"},
        {{"--size", "99999999999x720"}, "宽x高"},
        {{"--size", "100x100"}, "宽x高"},
        {{"--size", "x720"}, "宽x高"},
        {{"--script", ""}, "--script"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--resources", ""}, "--resources"},
        {{"--font", ""}, "--font"},
        {{"--script", dir.str()}, "文件夹"},
        {{"--seconds"}, "--seconds"},
        {{"--away", "-5"}, "--away"},
        {{"--away", "nan"}, "--away"},
        {{"--away", "60", "--demo"}, "--away"},
        {{"--away", "60", "--script", "run.txt"}, "away 命令"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
        // Fresh for each case, so a message left by an earlier one can't satisfy the check.
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
    Options o;
    std::string error;
    // The seed is the largest unsigned 64-bit number. A double would round it up to 2^64, so
    // getting it back exactly shows that no digits were lost on the way.
    ASSERT_TRUE(parse({"--seconds", "2.5", "--dt", "0.02", "--frames", "7", "--seed",
                       "18446744073709551615", "--size", "1920x1080"},
                      o, error))
        << error;
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.frames, 7);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    // Refused options exit with 2, while a script that fails exits with 1 in the tests below.
    EXPECT_EQ(runGame("--dt nan").code, 2);
}

TEST(CommandLine, ScriptNumbersAreCheckedAndNothingHangs) {
    TempDir saves;
    struct Case {
        std::string script;
        const char* said;  // empty: the script runs
    } cases[] = {
        {"new-game\nwalk nan 0\n", "脚本第 2 行: walk 需要两个数字"},
        {"new-game\nwalk inf 0\n", "脚本第 2 行: walk"},
        {"new-game\nwalk 1e300 0\n", "脚本第 2 行: walk"},
        {"new-game\nwalk 0 -1e7\n", "脚本第 2 行: walk"},
        {"new-game\nstep nan\n", "脚本第 2 行: step"},
        {"new-game\nstep inf\n", "脚本第 2 行: step"},
        {"new-game\nstep 1e300\n", "脚本第 2 行: step"},
        {"new-game\nset PlayerUnit.LV 2147483648\n", "不是整数"},
        {"new-game\nset PlayerUnit.LV 1.5\n", "不是整数"},
        {"new-game\nset PlayerUnit.LV 1e3\n", "不是整数"},
        {"new-game\nset PlayerUnit.Hp nan\n", "不是有限的数字"},
        {"new-game\nset PlayerUnit.Hp 1e39\n", "不是有限的数字"},
        {"new-game\nset GameManager.是否自动挖矿 1\n", "只接受 true 或 false"},
        {"new-game\nset GameManager.是否自动挖矿 yes\n", "只接受 true 或 false"},
        {"new-game\nst" + std::string(1, '\0') + "ep 1\n", "脚本第 2 行: 行中有 NUL 字节"},
        {"\xEF\xBB\xBFnew-game\nstep 0.1\n", ""},
        {"new-game\nset GameManager.是否自动挖矿 true\nset PlayerUnit.Hp 12.5\nstep 0\n", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        saves.Write("s.txt", c.script);
        GameRun r =
            runGame("--data-dir " + saves.str() + " --script " + (saves.path / "s.txt").string());
        // An empty text means the script must run to its end and exit with 0.
        if (*c.said) {
            EXPECT_EQ(r.code, 1) << r.out;
            EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.code, 0) << r.out;
        }
    }
}

TEST(CommandLine, ScriptIntsAreReadAsIntsAndLongLinesAreQuotedShort) {
    TempDir saves;
    saves.Write(
        "s.txt",
        "new-game\nset PlayerUnit.LV 123456789\nset GameManager.gemstone -2147483648\ndump\n");
    GameRun r =
        runGame("--data-dir " + saves.str() + " --script " + (saves.path / "s.txt").string());
    ASSERT_EQ(r.code, 0) << r.out;
    // The dump starts at the first brace, after whatever was printed before it. With exceptions
    // turned off, bad JSON gives a discarded value, which the next check reports.
    auto dump = OrderedJson::parse(r.out.substr(r.out.find('{')), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    // A float can't hold this number and would give 123456792, so the exact value shows that it
    // was read as an int. The gem count below is the lowest int.
    EXPECT_EQ(dump["PlayerUnit"]["LV"], 123456789);
    EXPECT_EQ(dump["GameManager"]["gemstone"], -2147483648LL);

    // The refused line is a million characters long, yet the whole output must stay under 2000
    // bytes, so the message may quote just a part of it.
    saves.Write("long.txt", "new-game\npress " + std::string(1000000, 'a') + "\n");
    r = runGame("--data-dir " + saves.str() + " --script " + (saves.path / "long.txt").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("脚本第 2 行"), std::string::npos);
    EXPECT_LT(r.out.size(), 2000u);
}

// Saves that cannot be written (here: the data folder lies under a plain file)
// are reported with the system's reason and make the run exit non-zero.
TEST(CommandLine, FailedWritesEndTheRunWithTheirOwnCode) {
    TempDir dir;
    // A plain file stands where the save path needs a folder, so the system refuses the write with
    // ENOTDIR. The output must carry that reason and the name of the save.
    dir.Write("file", "x");
    dir.Write("s.txt", "new-game\npress GameManager.SaveTalentSkill\n");
    GameRun r = runGame("--data-dir " + (dir.path / "file" / "saves").string() + " --script " +
                        (dir.path / "s.txt").string());
    EXPECT_EQ(r.code, kExitWriteFailed) << r.out;
    EXPECT_NE(r.out.find(std::strerror(ENOTDIR)), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("talent_skill.dat"), std::string::npos) << r.out;
}
