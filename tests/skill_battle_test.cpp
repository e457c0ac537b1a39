#include "skills_support.h"

namespace {
std::vector<std::string> skillLines(const std::string& log) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(at, end - at);
        if (line.find("释放") != std::string::npos) out.push_back(line);
        at = end + 1;
    }
    return out;
}
}  // namespace

// A real battle on the frame clock: the monster's fireball and the player's
// learned sword light fire from their timers, in the battle log's exact texts.
TEST_F(SkillsTest, InABattleBothSidesCastTheirSkillsOnTheirTimers) {
    mon->Hp = mon->MaxHp = 1e5f;
    mon->Mp = mon->MaxMp = 1000;
    mon->MagicAtk = 100;
    mon->PhysicalDef = 10;
    player->Hp = player->MaxHp = 1e5f;
    player->Mp = player->MaxMp = 1000;
    player->PhysicalAtk = 50;
    player->MagicDef = 20;
    // As the table has them: 火球术 bd 17.5, 49 % magic, every 4 s; 圣光剑气 bd 21, 56 % physical, every 6 s.
    sm->AddSkill(mon->entity, 6, 10, mon->skillGird);
    sm->AddSkill(player->entity, 7, 10, player->skillGird);
    startBattle();
    w->Run(9);
    ASSERT_EQ(w->fm->fightType, FightType::fighting);
    std::vector<std::string> expected = {
        "【<color='#7298FF'>水史莱姆释放火球术对你造成了46点魔法伤害！</color>】",    // ⟦17.5 + 49 − 20⟧, half to even
        "【<color='#7298FF'>你释放圣光剑气对水史莱姆造成了39点物理伤害！ </color>】",  // ⟦21 + 28⟧ − 10
        "【<color='#7298FF'>水史莱姆释放火球术对你造成了46点魔法伤害！</color>】",
    };
    EXPECT_EQ(skillLines(w->fm->fightMes->text), expected);
}

TEST_F(SkillsTest, AfterTheBattleTheTimersKeepTheirValues) {
    mon->Hp = mon->MaxHp = 200;
    player->PhysicalAtk = 1000;  // one normal attack ends it
    startBattle();
    w->Run(2.5f);
    EXPECT_EQ(w->fm->fightType, FightType::fightEnd);
    float kept = sm->玩家_火球术计时器;
    EXPECT_GT(kept, 0);
    w->Run(5);
    EXPECT_FLOAT_EQ(sm->玩家_火球术计时器, kept);
}
