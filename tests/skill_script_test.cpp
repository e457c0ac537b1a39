// A battle driven by an automation script: the monster casts every skill it
// was given at creation, and the dump lists them with their levels and timers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "engine/json_record.h"
#include "test_support.h"

namespace {
// Runs dir/run.txt in the headless game; its output and its last dump.
void runScript(const TempDir& dir, std::string& out, OrderedJson& dump) {
    std::string cmd = std::string(SLIME_EXE) + " --plain --seed 5 --resources " +
                      SLIME_SOURCE_DATA + " --data-dir " + dir.str() + " --script " +
                      (dir.path / "run.txt").string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 8192> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    auto start = out.rfind("\n{\n");
    ASSERT_NE(start, std::string::npos);
    dump = OrderedJson::parse(out.substr(start + 1), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
}
}  // namespace

TEST(SkillScript, AMonsterCastsItsSkillsOnThePlayerAndTheDumpListsThem) {
    TempDir dir;
    const std::string m = "MonsterManager.live_mon_List.0.";
    dir.Write("run.txt",
              "new-game\n"
              "step 0.1\n"
              "press 选择难度_0\n"
              "set PlayerUnit.Hp 1000000\n"
              "set PlayerUnit.MaxHp 1000000\n"
              "set " +
                  m +
                  "Hp 1000000\n"
                  "set " +
                  m +
                  "MaxHp 1000000\n"
                  "set " +
                  m +
                  "Mp 100000\n"
                  "set " +
                  m +
                  "MaxMp 100000\n"
                  "press " +
                  m +
                  "StartFihgt\n"
                  "step 31\n"
                  "dump\n");
    std::string out;
    OrderedJson dump;
    ASSERT_NO_FATAL_FAILURE(runScript(dir, out, dump));

    const auto& monster = dump["FightManager"]["Monster"]["MonsterUnit"];
    std::string name = monster["Name"];
    const auto& skills = monster["mon_skill_list"];
    ASSERT_GE(skills.size(), 1u);
    for (const auto& s : skills) {
        std::string skill = s["skillName"];
        EXPECT_GE(s["skillLV"].get<int>(), 1);
        EXPECT_TRUE(s.contains("sideTimer")) << skill;
        // Every monster form of a skill message starts with the caster and the skill.
        EXPECT_NE(out.find("[战斗] 【" + name + "释放" + skill), std::string::npos) << skill << "\n"
                                                                                    << out;
    }
    EXPECT_TRUE(dump["SkillManager"].contains("怪物_绝对防御计时器"));
}

// A script raises and learns a skill in the skill space; the dump shows the
// entry, the counters and the player's new skill at the entry's level.
TEST(SkillScript, TheSkillSpaceRaisesAndLearnsASkillAndTheDumpShowsIt) {
    TempDir dir;
    dir.Write("run.txt",
              "new-game\n"
              "step 0.1\n"
              "press 选择难度_0\n"
              "set GameManager.skillPonit 100\n"
              "set GameManager.studySkillTimes 1\n"
              "press 打开技能空间\n"
              "press 升级技能_6\n"
              "press 领悟技能_6\n"
              "press 关闭技能空间\n"
              "step 0.1\n"
              "dump\n");
    std::string out;
    OrderedJson dump;
    ASSERT_NO_FATAL_FAILURE(runScript(dir, out, dump));

    // Levels 1 to 14 cost 1 + 2 + ... + 13 = 91 of the 100 points.
    const auto& entry = dump["SkillManager"]["skill_Space_List"][6]["SkillSpace"];
    EXPECT_EQ(entry["skillName"], "火球术");
    EXPECT_EQ(entry["skillLV"].get<int>(), 14);
    EXPECT_EQ(dump["GameManager"]["skillPonit"].get<int>(), 9);
    EXPECT_EQ(dump["GameManager"]["studySkillTimes"].get<int>(), 0);
    EXPECT_NE(out.find("恭喜升级火球术成功!"), std::string::npos);
    EXPECT_NE(out.find("恭喜领悟火球术技能成功！"), std::string::npos);
    bool learned = false;
    for (const auto& s : dump["PlayerUnit"]["mon_skill_list"])
        if (s["skillName"] == "火球术" && s["skillLV"].get<int>() == 14) learned = true;
    EXPECT_TRUE(learned) << dump["PlayerUnit"]["mon_skill_list"].dump();
}
