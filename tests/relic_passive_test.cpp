// Relics that act where other code asks whether a fighter holds them.
#include "relics_support.h"
#include "skills/skill_base.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "talents/talent_catalogue.h"

namespace {
class RelicPassive : public RelicsTest {
protected:
    MonsterUnit* mon = nullptr;
    // Overrides the base set-up and is also called in the test bodies, so that each case starts
    // from a fresh world and the same random sequence.
    void SetUp() override {
        Random::Seed(5);
        // The old world goes before the new one is built; assignment alone would construct the new
        // one while the old still existed.
        w.reset();
        w = std::make_unique<UnitWorld>(std::vector<int>{1, 3, 100}, true, true, true);
        rm = w->relics;
        player = w->player;
        plain(*player);
        mon = monster(1, 10);
        // ReleaseById is told only which side casts, so the opposing monster is registered here by
        // hand, without starting a battle.
        w->fm->Monster = mon->entity;
    }
};
}  // namespace

TEST_F(RelicPassive, FlameTomeDoublesTheFireballForEitherCaster) {
    struct Case {
        bool byPlayer, tome;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byPlayer << " " << c.tome);
        SetUp();
        FightUnit* caster = c.byPlayer ? static_cast<FightUnit*>(player) : mon;
        FightUnit* target = c.byPlayer ? static_cast<FightUnit*>(mon) : player;
        caster->MagicAtk = 0;
        target->MagicDef = 0;
        if (c.tome) give(caster, 11);
        w->skills->AddSkill(caster->entity, 6, 9, caster->skillGird);
        SkillBase* s = caster->mon_skill_list.back();
        w->scene.Frame(0);
        // Set after the frame that wakes the skill. With its costs at zero, the move of mana from
        // 100 to 150 can only come from the tome.
        s->needHp = s->needMp = s->growNeedHp = s->growNeedMp = 0;
        s->skillType = "魔法伤害";
        s->baseDamage = 100;
        caster->MagicAtk = 55;
        caster->Mp = 100;
        w->posted.clear();
        w->skills->ReleaseById(6, c.byPlayer);
        float once = 1000 - target->Hp;
        if (c.tome) {
            // 5.5 is a tenth of the 55 MagicAtk set above, and its even neighbour is 6.
            EXPECT_FLOAT_EQ(caster->ExtraMagicAtk, 6);  // ⟦5.5⟧
            EXPECT_FLOAT_EQ(caster->Mp, 150);
            EXPECT_TRUE(said("【触发烈焰宝典】"));
            EXPECT_GT(once, 0);
        } else {
            EXPECT_FLOAT_EQ(caster->ExtraMagicAtk, 0);
            EXPECT_FALSE(said("【触发烈焰宝典】"));
        }
    }
}

TEST_F(RelicPassive, FlameTomeHitIsTheSameAmountAgain) {
    float loss[2];
    for (bool tome : {false, true}) {
        SetUp();
        if (tome) give(player, 11);
        w->skills->AddSkill(player->entity, 6, 9, player->skillGird);
        SkillBase* s = player->mon_skill_list.back();
        w->scene.Frame(0);
        s->needHp = s->needMp = s->growNeedHp = s->growNeedMp = 0;
        s->skillType = "魔法伤害";
        s->baseDamage = 100;
        mon->Hp = mon->MaxHp = 1000;
        mon->MagicDef = 0;
        // Without magic attack the tome's attack bonus adds nothing, so the second hit equals the
        // first and 90 becomes 180.
        player->MagicAtk = 0;
        w->skills->ReleaseById(6, true);
        loss[tome] = 1000 - mon->Hp;
    }
    EXPECT_FLOAT_EQ(loss[0], 90);
    EXPECT_FLOAT_EQ(loss[1], 180);
}

TEST_F(RelicPassive, GlovesStealMoreByDifficulty) {
    struct Case {
        bool gloves;
        int difficulty, amount;
    } cases[] = {{false, 2, 15}, {true, 0, 22}, {true, 2, 36}, {true, 5, 57}};
    // The gloves add 7 × (difficulty + 1) to the 15 paid without them: 15 + 21 = 36 at difficulty
    // 2, and 15 + 42 = 57 at difficulty 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gloves << " " << c.difficulty);
        SetUp();
        w->map->当前难度 = c.difficulty;
        w->talents->AddTalent(player->entity, 3, 5, player->talentGird);
        w->scene.Frame(0);
        if (c.gloves) give(player, 16);
        auto* greed = TalentManager::FindTalent<宝箱怪_贪婪>("贪婪", player);
        ASSERT_NE(greed, nullptr);
        // Cleared so that the gloves' message can only come from the call below.
        w->posted.clear();
        EXPECT_EQ(greed->贪婪天赋方法(), c.amount);
        EXPECT_EQ(said("<color=yellow>--你触发窃贼手套，获得额外经验值！</color>"), c.gloves);
    }
}

TEST_F(RelicPassive, ArcaneTomeAllowsTwoSkillPicks) {
    for (bool tome : {false, true}) {
        SCOPED_TRACE(tome);
        SetUp();
        MainSceneRefs refs;
        refs.managers = w->scene.FindEntity("Managers");
        refs.canvas = w->scene.FindEntity("Canvas");
        BuildSkillPanels(w->scene, refs);
        if (tome) give(player, 4);
        // Two skills are given so that a second pick would have something left to take.
        w->skills->AddSkill(mon->entity, 6, 5, mon->skillGird);
        w->skills->AddSkill(mon->entity, 0, 3, mon->skillGird);
        auto* p = OpenSkillChoice(mon->entity, 1);
        w->scene.Frame(0.02f);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->技能选择次数, tome ? 2 : 1);
    }
}
