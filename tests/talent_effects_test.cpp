// The talent effects that decide battles, on the frame clock.
#include "talents_support.h"

namespace {
// Matches whole lines, so a 第10层 line is not taken for 第1层. The lines belong to the world, so
// counts run on across battles until build() makes a new one.
int count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines)
        if (l == text) ++n;
    return n;
}
}  // namespace

TEST_F(TalentsTest, SplitBringsAFighterBackOncePerBattle) {
    // The owner comes back with 10 + 0.2·TL percent of its 1000 life: level 1 gives 102, level 60
    // gives 220 and level 10 gives 120.
    struct Case {
        bool playerOwns;
        int lv;
        float expectedHp;
        const char* message;
    } cases[] = {
        {false, 1, RoundHalfEven(1000 * (10 + 0.2f) * 0.01f), "水史莱姆 <color=yellow>触发了分裂天赋</color>"},
        {false, 60, RoundHalfEven(1000 * (10 + 0.2f * 60) * 0.01f), "水史莱姆 <color=yellow>触发了分裂天赋</color>"},
        {true, 10, 120, "史莱姆 <color=yellow>触发了分裂天赋</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lv);
        build();
        MonsterUnit* m = monster(1, c.lv, !c.playerOwns);
        m->needExp = 1e9f;
        if (c.playerOwns) learn(1, c.lv);
        FightUnit* owner = c.playerOwns ? static_cast<FightUnit*>(player) : m;
        player->Name = "史莱姆";
        fight(m);
        for (int battle = 0; battle < 2; ++battle) {
            owner->Hp = 0;
            w->scene.Frame(0.02f);
            EXPECT_FLOAT_EQ(owner->Hp, c.expectedHp);
            EXPECT_EQ(w->fm->fightType, FightType::fighting);
            EXPECT_EQ(count(battleLines(), c.message), battle + 1);
            // A new battle gives the split back.
            w->fm->fightType = FightType::fightEnd;
            // fm->Monster still holds this monster, so starting it again is enough. The second
            // pass also ends here, which leaves a third battle open for the kills below.
            m->StartFihgt();
        }
        // A second kill in the same battle is final.
        owner->Hp = 0;
        w->scene.Frame(0.02f);
        owner->Hp = 0;
        w->scene.Frame(0.02f);
        EXPECT_EQ(w->fm->fightType, c.playerOwns ? FightType::gameOver : FightType::fightEnd);
        // Two splits in the loop and one from the first kill after it make 3; the last kill adds
        // no line.
        EXPECT_EQ(count(battleLines(), c.message), 3);
    }
}

TEST_F(TalentsTest, RebirthGivesADemonKingThreeFullRevivalsPerBattle) {
    MonsterUnit* king = w->Spawn(102, 50);
    tm->AddTalent(king->entity, 102, 1, king->talentGird);
    plain(*king);
    w->scene.Frame(0);
    fight(king);
    for (int left : {2, 1, 0}) {
        // Starting from -30 shows that a revival sets life to MaxHp rather than adding MaxHp to
        // what was left.
        king->Hp = -30;
        w->scene.Frame(0.02f);
        EXPECT_FLOAT_EQ(king->Hp, king->MaxHp);
        EXPECT_EQ(count(battleLines(), "地狱三头犬 <color=yellow>触发了重生天赋</color>,剩余" + std::to_string(left) + "次！"), 1);
    }
    // The fourth death finds no revival left. A demon king's end gives gameVictory, where the
    // ordinary monster in the split test gives fightEnd.
    king->Hp = 0;
    w->scene.Frame(0.02f);
    EXPECT_FALSE(king->entity->activeSelf);
    EXPECT_EQ(w->fm->fightType, FightType::gameVictory);
}

TEST_F(TalentsTest, VoidReducesPhysicalAndMagicDamageAfterShieldAndDefence) {
    // The cut is 10 + 0.2·TL percent of what defence and shield let through. Level 50: 250 − 50 =
    // 200, less 20 % is 160. Level 10: 105 less 12 % is 92.4, which becomes 92.
    struct Case {
        int tl;
        float atk, def, shield, loss;
    } cases[] = {
        {0, 100, 0, 0, 90},     // 10 % less at level 0
        {100, 100, 0, 0, 70},   // 30 % at level 100
        {50, 250, 50, 0, 160},  // after the defence
        {10, 105, 0, 0, 92},    // ⟦92.4⟧
        {0, 150, 0, 50, 90},    // after the shield
        {100, 40, 40, 0, 1},    // not beating the defence: 1, untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tl);
        for (bool magic : {false, true}) {
            build();
            learn(2, c.tl);
            player->PhysicalDef = player->MagicDef = c.def;
            player->MonShield = c.shield;
            // The preview is asked for before the hit, while shield and life are still as set up.
            float shown = magic ? player->takeMagicDamageValue(c.atk) : player->takePhysicalDamageValue(c.atk);
            if (magic) player->takeMagicDamage(c.atk);
            else player->takePhysicalDamage(c.atk);
            EXPECT_FLOAT_EQ(1000 - player->Hp, c.loss);
            if (c.shield == 0) {
                EXPECT_FLOAT_EQ(shown, c.loss);
            }
        }
    }
    // True damage knows no talent.
    build();
    // At level 100 the talent would cut 30 %, so losing the full 100 shows that it is bypassed.
    learn(2, 100);
    player->takeTrueDamage(100);
    EXPECT_FLOAT_EQ(player->Hp, 900);
}

TEST_F(TalentsTest, GreedMovesExperienceBothWays) {
    // Both amounts fit 5 + 2·TL: level 10 moves 25, level 20 moves 45. What one side loses the
    // other gains, and the monster may end below zero.
    struct Case {
        bool playerOwns;
        int tl;
        float playerExp, monsterExp;
        const char* message;
    } cases[] = {
        {false, 10, 1000 - 25, 25, "<color=yellow>--贪婪宝箱窃取了你25点经验值！</color>"},
        {true, 20, 1000 + 45, -45, "<color=yellow>--你窃取了贪婪宝箱45点经验值！</color>"},
    };
    for (const Case& c : cases) {
        build();
        MonsterUnit* m = monster(3, c.tl, !c.playerOwns);
        if (c.playerOwns) learn(3, c.tl);
        m->Hp = m->MaxHp = 1e6f;
        m->Exp = 0;
        m->needExp = 1e9f;
        player->Exp = 1000;
        fight(m);
        // The theft has to fall between 6.9 and 7.1 seconds, and by then just once.
        w->Run(6.9f);
        EXPECT_FLOAT_EQ(player->Exp, 1000);
        w->Run(0.2f);
        EXPECT_FLOAT_EQ(player->Exp, c.playerExp);
        EXPECT_FLOAT_EQ(m->Exp, c.monsterExp);
        EXPECT_EQ(count(battleLines(), c.message), 1);
    }
}

TEST_F(TalentsTest, ParasiteKillsThroughItsBuffWhenTheSporeIsRipe) {
    struct Case {
        bool playerOwns;
        int playerLv, monsterLv, tl;
        float t;
        const char* message;
    } cases[] = {
        {false, 1, 60, 60, 17, "<color=yellow>--触须蘑菇对你使用了<寄生>，孢子成长所需时间：17秒！</color>"},
        {true, 60, 10, 50, 30, "<color=yellow>--你对触须蘑菇使用了<寄生>，孢子成长所需时间：30秒！</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerOwns);
        build();
        player->LV = c.playerLv;
        MonsterUnit* m = monster(13, c.monsterLv, !c.playerOwns);
        if (c.playerOwns) learn(13, c.tl);
        m->needExp = 1e9f;
        FightUnit* victim = c.playerOwns ? static_cast<FightUnit*>(m) : player;
        fight(m);
        // Regeneration comes before the death check: below full life and with the
        // regeneration half a second off, the ripe spore's frame is not undone.
        victim->Hp = 500;
        player->生命自动回复计时器 = m->生命自动回复计时器 = -0.5f;
        w->scene.Frame(0.02f);
        EXPECT_EQ(count(battleLines(), c.message), 1);
        BuffBase* spore = buffOn(victim, "寄生");
        ASSERT_NE(spore, nullptr);
        EXPECT_NEAR(spore->buffTime, c.t, 0.05f);
        // With the first frame this reaches about one second before ripeness; the next run ends
        // about half a second after it, so the battle's end is pinned between the two.
        w->Run(c.t - 1);
        EXPECT_EQ(w->fm->fightType, FightType::fighting);
        w->Run(1.5f);
        EXPECT_EQ(w->fm->fightType, c.playerOwns ? FightType::fightEnd : FightType::gameOver);
        EXPECT_EQ(w->Count("孢子生长已经成熟！"), 1);
    }
}

TEST_F(TalentsTest, DauntStopsTheOpponentsNormalAttacksThroughItsBuff) {
    for (bool playerOwns : {false, true}) {
        SCOPED_TRACE(playerOwns);
        build();
        MonsterUnit* m = monster(6, 10, !playerOwns);
        if (playerOwns) learn(6, 10);
        m->Hp = m->MaxHp = 1e6f;
        FightUnit* victim = playerOwns ? static_cast<FightUnit*>(m) : player;
        fight(m);
        w->Run(10.01f);
        BuffBase* daunt = buffOn(victim, "震慑");
        ASSERT_NE(daunt, nullptr) << playerOwns;
        EXPECT_NEAR(daunt->buffTime, 1.5f + 0.02f * 10, 0.05f);
        const std::string attack = playerOwns ? "迷城骷髅使用普通攻击对你" : "你使用普通攻击对迷城骷髅";
        auto attacks = [&] {
            int n = 0;
            for (const auto& l : battleLines())
                if (l.rfind(attack, 0) == 0) ++n;
            return n;
        };
        int before = attacks();
        // The buff lasts 1.5 + 0.02·10 = 1.7 seconds, so 1.6 seconds stay inside it, and the 2.5
        // after that leave time to attack again.
        w->Run(1.6f);
        EXPECT_EQ(attacks(), before);  // the daunted side waits
        w->Run(2.5f);
        EXPECT_GT(attacks(), before);
        EXPECT_EQ(count(battleLines(), playerOwns ? "<color=yellow>--你对迷城骷髅使用了<震慑>！</color>"
                                                  : "<color=yellow>--迷城骷髅对你使用了<震慑>！</color>"),
                  1);
    }
}

TEST_F(TalentsTest, OncePerBattleTalentsFireOncePerBattle) {
    // Kind 10 is set off with the opponent at 200 life, kind 15 with its owner at 600. The 550
    // points of kind 15 leave a victim of 1000 alive, and a spore of 105 seconds cannot ripen
    // within the 8 seconds run.
    struct Case {
        int kind;
        bool playerOwns;
        float playerHp, monsterHp;
        const char* message;
    } cases[] = {
        {7, false, 1000, 1000, "<color=yellow>--剧毒丧尸开始释放<毒雾>！</color>"},
        {9, false, 1000, 1000, "<color=yellow>--触发牛头人-纯爱天赋！！</color>"},
        {10, false, 200, 1000, "<color=yellow>--血眼狼人触发猩红天赋,攻速提升！</color>"},
        {15, false, 1000, 600, "<color=yellow>--红尾蜂使用<蜂刺>对你造成了550点真实伤害！</color>"},
        {7, true, 1000, 1000, "<color=yellow>--你开始释放<毒雾>！</color>"},
        {10, true, 1000, 200, "<color=yellow>--你触发猩红天赋,攻速提升！</color>"},
        {13, true, 1000, 1000, "<color=yellow>--你对剧毒丧尸使用了<寄生>，孢子成长所需时间：105秒！</color>"},
        {15, true, 600, 1000, "<color=yellow>--你使用<蜂刺>对剧毒丧尸造成了550点真实伤害！</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.playerOwns);
        build();
        // The player's talents fight a talentless 剧毒丧尸.
        MonsterUnit* m = monster(c.playerOwns ? 7 : c.kind, 10, !c.playerOwns);
        if (c.playerOwns) learn(c.kind, 10);
        m->needExp = 1e9f;
        for (int battle = 1; battle <= 2; ++battle) {
            player->Hp = c.playerHp;
            m->Hp = c.monsterHp;
            w->fm->fightType = FightType::fightEnd;
            fight(m);
            w->Run(8);
            EXPECT_EQ(count(battleLines(), c.message), battle);
        }
    }
}

TEST_F(TalentsTest, HarvestFiresOnceEvenWhenThePlayerSplitsBack) {
    MonsterUnit* king = w->Spawn(100, 50);
    tm->AddTalent(king->entity, 100, 1, king->talentGird);
    plain(*king);
    learn(1, 10);
    w->scene.Frame(0);
    fight(king);
    player->Hp = 150;  // below 20 %
    w->scene.Frame(0.02f);
    // The harvest kills within this frame and the split answers in the next, so -1 can be seen
    // between them.
    EXPECT_FLOAT_EQ(player->Hp, -1);
    w->scene.Frame(0.02f);
    EXPECT_FLOAT_EQ(player->Hp, 120);  // split back, still below 20 %
    // At 120 the condition still holds, so two more seconds would show a second harvest if the
    // first had not used it up.
    w->Run(2);
    EXPECT_EQ(w->Count("<color=yellow>--把你的灵魂交给我！</color>"), 1);
    EXPECT_EQ(w->fm->fightType, FightType::fighting);
}

TEST_F(TalentsTest, StackingTalentsStopAtTenStacksAndStartAgainNextBattle) {
    MonsterUnit* m = monster(4, 10);
    m->Hp = m->MaxHp = 1e6f;
    player->Hp = player->MaxHp = 1e6f;
    fight(m);
    // A stack comes every 3 seconds, so the tenth is in by 31. Each is 10 / 4 + 10 = 12 with
    // integer division, giving −120 after ten.
    w->Run(31);
    // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
    EXPECT_FLOAT_EQ(player->ExtraPhysicalDef, -10.0f * (10 / 4 + 10));
    EXPECT_EQ(count(battleLines(), "<color=yellow>--蓝沼蛙使用酸液腐蚀了你的护甲,--第10层！</color>"), 1);
    // Long enough for an eleventh step, which must change nothing.
    w->Run(4);
    EXPECT_FLOAT_EQ(player->ExtraPhysicalDef, -120);
    w->fm->fightType = FightType::fightEnd;
    m->StartFihgt();
    // The start wiped the old −120: one step gives −12, not −132.
    w->Run(3.01f);
    EXPECT_FLOAT_EQ(player->ExtraPhysicalDef, -12);
    EXPECT_EQ(count(battleLines(), "<color=yellow>--蓝沼蛙使用酸液腐蚀了你的护甲,--第1层！</color>"), 2);
}

TEST_F(TalentsTest, BiteAndShatterDamageFollowLevelAndShield) {
    // With an attack of 100 the bite losses fit 100·factor + 2·TL: 100 + 98 = 198, 200 + 100 =
    // 300, 198 + 98 = 296. For kind 18 the shield case is 160 · 2 − 50 = 270.
    struct Case {
        int kind;
        bool playerOwns;
        int tl;
        float shield, loss;
    } cases[] = {
        {11, false, 49, 0, 198},  // factor 1 below level 50 on a monster
        {11, false, 50, 0, 300},  // factor 2 from level 50
        {11, true, 49, 0, 296},   // 1.98 on the player
        {18, false, 10, 0, 160},
        {18, false, 10, 50, 270},  // doubled before the shield takes its part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 1000 + c.tl);
        build();
        MonsterUnit* m = monster(c.kind, c.tl, !c.playerOwns);
        if (c.playerOwns) learn(c.kind, c.tl);
        FightUnit* owner = c.playerOwns ? static_cast<FightUnit*>(player) : m;
        FightUnit* opp = c.playerOwns ? static_cast<FightUnit*>(m) : player;
        owner->PhysicalAtk = 100;
        fight(m);  // the start clears shields
        opp->MonShield = c.shield;
        // The talent method is called directly, without a frame, so no normal attack mixes into
        // the loss.
        if (c.kind == 11) talentOf<蜥蜴战士_撕咬>(owner, "撕咬")->撕咬天赋方法(owner->entity, opp->entity);
        else talentOf<魔王护卫_粉碎>(owner, "粉碎")->粉碎天赋方法(owner->entity, opp->entity);
        EXPECT_FLOAT_EQ(1000 - opp->Hp, c.loss);
    }
}

TEST_F(TalentsTest, EveryBattleStartResetsTheSixTalentCounters) {
    MonsterUnit* m = monster(1, 10, false);
    m->needExp = 1e9f;
    struct Case {
        int id;
        const char* name;
    } cases[] = {{1, "分裂"}, {102, "重生"}, {4, "酸液"}, {8, "猪皮"}, {14, "捕食"}, {16, "石肤"}};
    for (const Case& c : cases) {
        tm->AddTalent(m->entity, c.id, 10, m->talentGird);
        // 102 is given to the monster alone, which is why used() tests that pointer for null and
        // the last check reads it from the monster.
        if (c.id != 102) learn(c.id, 10);
    }
    w->scene.Frame(0);
    // Puts each counter at its spent end: no splits or revivals left, stacks at ten.
    auto used = [&](FightUnit* f) {
        talentOf<水史莱姆_分裂>(f, "分裂")->可分裂次数 = 0;
        if (auto* r = talentOf<T_102_重生>(f, "重生")) r->可重生次数 = 0;
        talentOf<蓝沼蛙_酸液>(f, "酸液")->酸液层数 = 10;
        talentOf<金刚猪_猪皮>(f, "猪皮")->猪皮层数 = 10;
        talentOf<洞穴蜘蛛_捕食>(f, "捕食")->捕食层数 = 10;
        talentOf<石巨人_石肤>(f, "石肤")->石肤层数 = 10;
    };
    used(m);
    used(player);
    // No frame runs between here and the checks, so the battle start itself must do the resetting.
    fight(m);
    for (FightUnit* f : {static_cast<FightUnit*>(m), static_cast<FightUnit*>(player)}) {
        EXPECT_EQ(talentOf<水史莱姆_分裂>(f, "分裂")->可分裂次数, 1);
        EXPECT_EQ(talentOf<蓝沼蛙_酸液>(f, "酸液")->酸液层数, 0);
        EXPECT_EQ(talentOf<金刚猪_猪皮>(f, "猪皮")->猪皮层数, 0);
        EXPECT_EQ(talentOf<洞穴蜘蛛_捕食>(f, "捕食")->捕食层数, 0);
        EXPECT_EQ(talentOf<石巨人_石肤>(f, "石肤")->石肤层数, 0);
    }
    EXPECT_EQ(talentOf<T_102_重生>(m, "重生")->可重生次数, 3);
}

TEST_F(TalentsTest, SpeedAndStatTalentsSetTheirNumbers) {
    MonsterUnit* m = monster(1, 10, false);
    // The value is −0.5 · (1 + TL/100) · max(1, 2 − 0.01·LV), with the opponent's level. At level
    // 150 the last part would be 0.5 and is held at 1, giving −1.
    struct Case {
        int id, tl, opponentLv;
        float atkSpeed;
    } fog[] = {
        {7, 0, 1, -0.5f * 1 * (2 - 0.01f)},
        {7, 100, 50, -0.5f * 2 * 1.5f},
        {7, 100, 150, -1},  // the level factor is at least 1
    };
    for (const Case& c : fog) {
        m->LV = c.opponentLv;
        m->ExtraAtkSpeed = 0.3f;  // set, not added to
        tm->AddTalent(player->entity, c.id, c.tl, player->talentGird);
        // The cast is unchecked: back() is the talent just added, and its id must belong to the
        // named class.
        static_cast<剧毒丧尸_毒雾*>(player->mon_talent_list.back())->毒雾天赋方法(m->entity);
        EXPECT_FLOAT_EQ(m->ExtraAtkSpeed, c.atkSpeed) << c.tl << " " << c.opponentLv;
    }
    // Crimson: the interval becomes x / (1.5 + 0.015·TL) with x = 2 − 0.01·LV.
    player->LV = 20;
    tm->AddTalent(player->entity, 10, 100, player->talentGird);
    static_cast<血眼狼人_猩红*>(player->mon_talent_list.back())->猩红天赋方法(player->entity);
    // Level 20 makes x = 1.8 and level 100 of the talent makes the divisor 3, so the interval
    // falls from 1.8 to 0.6.
    EXPECT_NEAR(1.8f - player->ExtraAtkSpeed, 1.8f / 3.0f, 1e-5f);
    // Pure love: both fighters of the battle.
    fight(m);
    tm->AddTalent(player->entity, 9, 10, player->talentGird);
    // The method takes no target; it finds both fighters through the battle started above.
    static_cast<牛头人_纯爱*>(player->mon_talent_list.back())->纯爱天赋方法();
    for (FightUnit* f : {static_cast<FightUnit*>(m), static_cast<FightUnit*>(player)}) {
        EXPECT_FLOAT_EQ(f->ExtraPhysicalAtk, 130);
        EXPECT_FLOAT_EQ(f->ExtraPhysicalDef, -70);
    }
}
