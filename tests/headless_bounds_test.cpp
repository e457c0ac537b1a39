// What the headless runner keeps does not grow with the length of the run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "engine/json_record.h"
#include "engine/rich_text.h"
#include "test_support.h"

TEST(HeadlessBounds, DumpKeepsTheLastThousandMessagesOfALongRun) {
    TempDir dir;
    dir.Write("run.txt",
              "new-game\nstep 0.1\npress 选择难度_0\npress 关闭新手指引界面\npress 关闭地城石柱界面\n"
              "set PlayerUnit.Exp 30000\nstep 1\npress 切换挂机设置\npress 开始挂机\nstep 5400\ndump\n");
    std::string cmd = std::string(SLIME_EXE) + " --plain --seed 7 --resources " + SLIME_SOURCE_DATA +
                      " --data-dir " + dir.str() + " --script " + (dir.path / "run.txt").string() + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 65536> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto start = out.rfind("\n{\n");
    ASSERT_NE(start, std::string::npos);
    std::string log = out.substr(0, start + 1);
    OrderedJson dump = OrderedJson::parse(out.substr(start + 1), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    const auto& kept = dump["MesManager"]["messages"];
    ASSERT_EQ(kept.size(), 1000u) << "a run this long posts more than a thousand";
    // The newest are kept, in order: the last one kept is the last message printed
    // (printed plain, kept with its colour tags).
    std::string last = StripRichText(kept.back());
    EXPECT_NE(log.rfind(last + "\n"), std::string::npos);
}
