/*
 * Casts single skills for the player or the monster and compares life, mana, shields, states,
 * timers and log text with amounts worked out by hand. In the table-driven tests build() sets up
 * fresh fighters, give() hands the caster a skill at a level, the test overwrites that skill's
 * numbers, and cast() fires it. The overwriting has to sit between give() and cast(), so that the
 * expected amount rests on the row and not on the skill's own data. The type string decides which
 * effect of a skill runs, so one id appears with several types.
 */
#include "skills_support.h"

namespace {
// One cast by the player. Ap and Am become the player's physical and magic attack, and the two
// percentages say how much of each a skill may add. The life lost and the number shown are
// separate columns because they can differ: a hit of 40.5 is displayed as it is but takes 40.
struct AmountRow {
    int id;
    const char* type;
    int lv;
    float bd;
    float physicalPer, magicPer;
    float Ap, Am, casterMaxHp;
    float loss;         // life the monster loses
    const char* shown;  // the amount in the message
};
}  // namespace

// Whole tenths of the level against the real tenth, percentages, rounding to even.
TEST_F(SkillsTest, AmountsFollowTheirFormulaForEachDamageType) {
    // A row pins one formula by choosing a level at which the variants part. At level 9 a
    // fractional tenth gives 100 × 0.9 = 90, while a whole tenth gives 0 and the hit falls back to
    // 1, so swapping the two shows up at once.
    const AmountRow rows[] = {
        {6, "魔法伤害", 9, 100, 0, 0, 0, 0, 1000, 90, "90"},      // 火球术 M(f): 9/10 of bd
        {6, "物理伤害", 9, 100, 0, 0, 0, 0, 1000, 1, "1"},        // P(i): ⌊9/10⌋ = 0, a hit of 0 still costs 1
        {7, "物理伤害", 9, 100, 0, 0, 0, 0, 1000, 90, "90"},      // 圣光剑气 P(f)
        {7, "物理伤害", 10, 30, 80, 0, 25, 0, 1000, 50, "50"},    // 30 + 25 × 0.8
        {4, "物理伤害", 15, 10, 50, 0, 40, 0, 1000, 35, "35"},    // 碎盾重击 P(f): 15 + 20
        {4, "魔法伤害", 9, 100, 0, 0, 0, 0, 1000, 1, "1"},        // M(i) gets nothing below level 10
        {0, "魔法伤害", 10, 20, 0, 40, 0, 50, 1000, 40, "40"},    // 灵魂烈焰 X = 20 + 50 × 40 / 100
        {0, "物理伤害", 10, 20, 0, 40, 0, 50, 1000, 40, "40"},    // the same X as physical damage
        {0, "真实伤害", 19, 20, 0, 40, 0, 50, 1000, 40, "40"},    // ⌊19/10⌋ = 1
        {9, "魔法伤害", 12, 50, 0, 0, 0, 0, 1000, 80, "80"},      // 血爆 H(f) = 60 + 1000 × 2 %
        {10, "魔法伤害", 12, 50, 0, 0, 0, 0, 1000, 70, "70"},     // 防护屏障 H(i) = 50 + 20
        {13, "魔法伤害", 9, 50, 0, 0, 0, 0, 2000, 20, "20"},      // 救赎之光 H(i): ⌊9/5⌋ = 1 → 1 %
        {8, "真实伤害", 9, 45, 0, 0, 0, 0, 1000, 40, "40.5"},     // 贯穿死棘之枪 not rounded: shows 40.5, takes ⟦40.5⟧
        {6, "真实伤害", 10, 2.5f, 0, 0, 0, 0, 1000, 2, "2"},      // T(i) = ⟦2.5⟧ = 2
        {6, "真实伤害", 10, 3.5f, 0, 0, 0, 0, 1000, 4, "4"},      // ⟦3.5⟧ = 4
        {17, "真实伤害", 2, 20, 0, 0, 0, 0, 1000, 30, "30"},      // 吞噬者 bd + 5 × lv
        {15, "魔法伤害", 20, 10, 0, 30, 0, 50, 1000, 35, "35"},   // 时光之术 M(i) = 20 + 15
    };
    for (const AmountRow& r : rows) {
        // A fresh monster has 1000 life, which the loss below is measured from. Without the
        // rebuild, damage and attack values from the previous row would carry over.
        build();
        SkillBase* s = give(player, r.id, r.lv);
        s->skillType = r.type;
        s->baseDamage = r.bd;
        s->physicalPer = r.physicalPer;
        s->magicPer = r.magicPer;
        player->PhysicalAtk = r.Ap;
        player->MagicAtk = r.Am;
        // Only the maximum is changed, not the current life. It matters to the rows whose damage
        // takes a share of it: 1 % of 2000 gives the 20 of skill 13.
        player->MaxHp = r.casterMaxHp;
        cast(player, r.id);
        EXPECT_FLOAT_EQ(1000 - mon->Hp, r.loss) << r.id << " " << r.type << " lv " << r.lv;
        // The characters before and after the number fix both its ends, so an expected 1 is not
        // found inside 21, and 40 does not match 40.5.
        EXPECT_NE(lastBattleLine().find(std::string("了") + r.shown + "点"), std::string::npos)
            << r.id << " " << lastBattleLine();
    }
}

namespace {
// One message for one caster. The same skill has two wordings, since the player is addressed as
// "you" whether casting or being hit, so most skills need a row for either side.
struct MessageRow {
    int id;
    const char* type;
    bool byPlayer;
    int lv;
    float bd;
    const char* message;
};
}  // namespace

TEST_F(SkillsTest, MessagesHaveTheCastersFormExactly) {
    // The strings are compared whole, irregularities included: skill 0 has no colour tag, and
    // skill 7 has a space before its closing tag. The amounts follow from level and base damage,
    // as in skill 13 at level 10: 5.7 % of 1000 is 57, plus 30 base, plus 3 × 10, makes 117.
    const MessageRow rows[] = {
        {6, "魔法伤害", true, 10, 25, "【<color='#7298FF'>你释放火球术对水史莱姆造成了25点魔法伤害！</color>】"},
        {6, "魔法伤害", false, 10, 25, "【<color='#7298FF'>水史莱姆释放火球术对你造成了25点魔法伤害！</color>】"},
        {0, "魔法伤害", true, 10, 20, "【你释放灵魂烈焰对水史莱姆造成了20点魔法伤害！】"},
        {0, "魔法伤害", false, 10, 20, "【水史莱姆释放灵魂烈焰对你造成了20点魔法伤害！】"},
        {7, "物理伤害", true, 10, 30, "【<color='#7298FF'>你释放圣光剑气对水史莱姆造成了30点物理伤害！ </color>】"},
        {7, "物理伤害", false, 10, 30, "【<color='#7298FF'>水史莱姆释放圣光剑气对你造成了30点物理伤害！ </color>】"},
        {17, "真实伤害", true, 2, 20, "【<color='#7298FF'>你释放吞噬者对水史莱姆造成了30点真实伤害！</color>】"},
        {17, "真实伤害", false, 2, 20, "【<color='#7298FF'>水史莱姆释放吞噬者对你造成了30点真实伤害！</color>】"},
        {1, "无", true, 10, 0, "【<color='#7298FF'>你释放禁魔对水史莱姆附加了沉默状态！</color>】"},
        {1, "无", false, 10, 0, "【<color='#7298FF'>水史莱姆释放禁魔对你附加了沉默状态！</color>】"},
        {3, "无", true, 10, 0, "【<color='#7298FF'>你释放复苏之光对自身附加了复苏状态！</color>】"},
        {12, "无", false, 10, 0, "【<color='#7298FF'>水史莱姆释放冥想对自身附加了冥想状态！</color>】"},
        {4, "无", true, 10, 0, "【<color='#7298FF'>你释放碎盾重击对水史莱姆附加了碎盾状态！</color>】"},
        {5, "无", true, 8, 0, "【<color='#7298FF'>你释放圣盾守护自身护甲提升：22，自身魔抗提升：22！</color>】"},
        {5, "无", false, 8, 0, "【<color='#7298FF'>水史莱姆释放圣盾守护自身护甲提升：22，自身魔抗提升：22！</color>】"},
        {10, "无", true, 10, 0, "【<color='#7298FF'>你释放防护屏障获得了150护盾！</color>】"},
        {10, "无", false, 10, 0, "【<color='#7298FF'>水史莱姆释放防护屏障获得了150护盾！</color>】"},
        {13, "无", true, 10, 30, "【<color='#7298FF'>你释放救赎之光回复了117生命值！</color>】"},
        {13, "无", false, 10, 30, "【<color='#7298FF'>水史莱姆释放救赎之光回复了117生命值！</color>】"},
        {15, "无", true, 10, 0, "【<color='#7298FF'>你释放时光之术使所有技能吟唱时间缩短1.3秒！</color>】"},
        {15, "无", false, 10, 0, "【<color='#7298FF'>水史莱姆释放时光之术使所有技能吟唱时间缩短1.3秒！</color>】"},
        {16, "无", true, 100, 0, "【<color='#7298FF'>你释放精神干扰使水史莱姆所有技能吟唱时间延长4秒！</color>】"},
        {16, "无", false, 100, 0, "【<color='#7298FF'>水史莱姆释放精神干扰使你所有技能吟唱时间延长4秒！</color>】"},
        {18, "无", true, 2, 0, "【<color='#7298FF'>你释放蓝霸服恢复10点魔法值！</color>】"},
        {18, "无", false, 2, 0, "【<color='#7298FF'>水史莱姆释放蓝霸服恢复10点魔法值！</color>】"},
        {19, "无", true, 10, 0, "【<color='#7298FF'>你释放绝对防御获得了80护盾！</color>】"},
    };
    for (const MessageRow& r : rows) {
        build();
        FightUnit* caster = r.byPlayer ? static_cast<FightUnit*>(player) : static_cast<FightUnit*>(mon);
        caster->Hp = 500;  // room for a heal
        SkillBase* s = give(caster, r.id, r.lv);
        s->skillType = r.type;
        s->baseDamage = r.bd;
        // With no share of the attack values, the number in the text is just base damage times the
        // level factor, 25 × 10/10 = 25, whatever attack the fighter was built with.
        s->physicalPer = s->magicPer = 0;
        cast(caster, r.id);
        EXPECT_EQ(lastBattleLine(), r.message) << r.id << (r.byPlayer ? " player" : " monster");
    }
}

namespace {
// A state expected after the player's cast. onCaster tells helpful states, which land on the
// player, from harmful ones, which land on the monster; seconds is the duration at that level.
struct StateRow {
    int id;
    const char* type;
    int lv;
    const char* state;
    bool onCaster;
    float seconds;
};
}  // namespace

// The state goes on whatever the type, for its time by level.
TEST_F(SkillsTest, StateSkillsApplyTheirStateForEveryType) {
    const StateRow rows[] = {
        {0, "魔法伤害", 10, "燃烧", false, 4.1f}, {0, "无", 100, "燃烧", false, 14},
        {1, "物理伤害", 100, "沉默", false, 5},  {2, "真实伤害", 20, "腐败", false, 3},
        {3, "无", 20, "复苏", true, 3},          {12, "物理伤害", 20, "冥想", true, 3},
        {4, "物理伤害", 10, "碎盾", false, 2.3f}, {5, "魔法伤害", 10, "坚盾", true, 2.3f},
    };
    for (const StateRow& r : rows) {
        build();
        SkillBase* s = give(player, r.id, r.lv);
        s->skillType = r.type;
        cast(player, r.id);
        FightUnit* on = r.onCaster ? static_cast<FightUnit*>(player) : static_cast<FightUnit*>(mon);
        BuffBase* b = buffOn(on, r.state);
        ASSERT_NE(b, nullptr) << r.id << " " << r.type;
        EXPECT_FLOAT_EQ(b->buffTime, r.seconds) << r.id;
        // The state must be missing on the opposite side too, otherwise a skill that applied it to
        // both fighters would pass.
        EXPECT_EQ(buffOn(other(on), r.state), nullptr) << r.id;
    }
    // A state skill dealing physical damage both applies its state and hits.
    build();
    SkillBase* s = give(player, 1, 10);
    s->skillType = "物理伤害";
    s->baseDamage = 30;
    s->magicPer = 0;
    cast(player, 1);
    EXPECT_NE(buffOn(mon, "沉默"), nullptr);
    // Level 10 makes the level factor 1, so the hit is the base 30 and 1000 life drops to 970.
    EXPECT_FLOAT_EQ(mon->Hp, 970);
}

TEST_F(SkillsTest, AFailedCostCheckTellsOnlyThePlayerAndChangesNothing) {
    for (bool byPlayer : {true, false}) {
        build();
        FightUnit* caster = byPlayer ? static_cast<FightUnit*>(player) : static_cast<FightUnit*>(mon);
        SkillBase* s = give(caster, 0, 10);
        s->needMp = 500;  // exactly the caster's mana: not enough
        // Counted before the cast so that both outcomes can be checked against it: one more line
        // when the player fails, no more lines when the monster does.
        size_t before = battleLines().size();
        cast(caster, 0);
        EXPECT_FLOAT_EQ(caster->Mp, 500);
        EXPECT_FLOAT_EQ(other(caster)->Hp, 1000);
        EXPECT_EQ(buffOn(other(caster), "燃烧"), nullptr);
        if (byPlayer) {
            ASSERT_EQ(battleLines().size(), before + 1);
            EXPECT_EQ(lastBattleLine(), "【<color=red>所需生命值或魔法值不足，释放灵魂烈焰失败,重新吟唱中...】</color>");
        } else {
            EXPECT_EQ(battleLines().size(), before);
        }
    }
}

TEST_F(SkillsTest, OwnEffectsOfTheNoneType) {
    // 圣盾守护 stacks its defence with every cast.
    SkillBase* s = give(player, 5, 8);
    s->skillType = "无";
    cast(player, 5);
    cast(player, 5);
    // One cast at level 8 gives 22 of either defence, the figure in its message, so two casts must
    // add up to 44 and not replace one another.
    EXPECT_FLOAT_EQ(player->ExtraPhysicalDef, 44);
    EXPECT_FLOAT_EQ(player->ExtraMagicDef, 44);

    // 吸星大法 shows what the opponent had, but the caster gets the whole drain, past its maximum.
    build();
    s = give(player, 11, 10);
    s->skillType = "无";
    s->baseDamage = 10;
    mon->Mp = 5;
    player->Mp = 490;
    cast(player, 11);
    EXPECT_FLOAT_EQ(mon->Mp, 0);
    // The drain is 25, though the monster had only 5 to lose: 490 + 25 = 515. Its mana stops at 0,
    // and the message reports those 5 and not the 25 gained.
    EXPECT_FLOAT_EQ(player->Mp, 515);  // 10 + ⟦15⟧
    EXPECT_EQ(lastBattleLine(), "【<color='#7298FF'>你释放吸星大法吸取了水史莱姆5魔法值！</color>】");

    // 救赎之光 heals (5 + 0.7) % of MaxHp + bd + 3 × lv.
    build();
    s = give(player, 13, 10);
    s->skillType = "无";
    s->baseDamage = 30;
    player->Hp = 500;
    cast(player, 13);
    // From 500 life the heal adds 57 + 30 + 30 = 117.
    EXPECT_FLOAT_EQ(player->Hp, 617);

    // 蓝霸服 gives mana back.
    build();
    s = give(mon, 18, 2);
    s->skillType = "无";
    s->baseDamage = 0;
    mon->Mp = 100;
    cast(mon, 18);
    EXPECT_FLOAT_EQ(mon->Mp, 110);
}

TEST_F(SkillsTest, ExplosionSpendsUpToAThousandMana) {
    // mana is what the player starts with, kept what remains after the cast, and loss the
    // monster's damage when the type is magic.
    struct Row {
        float mana, kept, loss;
    };
    // bd 50, level 10: the blast is ⟦50 + spent × 10 / 10⟧.
    for (Row r : {Row{1500, 500, 1050}, Row{300, 0, 350}}) {
        // With 1500 mana the cast spends 1000 and hits for 50 + 1000 = 1050; with 300 it spends
        // everything and hits for 350. The none type spends the same mana but deals no damage and
        // shows no message.
        for (const char* type : {"魔法伤害", "无"}) {
            build();
            // The larger blast exceeds the usual 1000 life, so the monster needs more for the full
            // loss to be measurable.
            mon->Hp = mon->MaxHp = 5000;
            SkillBase* s = give(player, 14, 10);
            s->skillType = type;
            s->baseDamage = 50;
            player->Mp = player->MaxMp = r.mana;
            cast(player, 14);
            EXPECT_FLOAT_EQ(player->Mp, r.kept) << r.mana << type;
            bool magic = std::string(type) == "魔法伤害";
            EXPECT_FLOAT_EQ(5000 - mon->Hp, magic ? r.loss : 0) << r.mana << type;
            EXPECT_EQ(w->Count("message:Explosion!在红莲之中，燃烧殆尽吧,爆裂魔法！"), magic ? 1 : 0);
        }
    }
}

TEST_F(SkillsTest, TheSpearCallsOutAfterItsTrueDamage) {
    for (bool byPlayer : {true, false})
        for (const char* type : {"真实伤害", "魔法伤害"}) {
            build();
            FightUnit* caster = byPlayer ? static_cast<FightUnit*>(player) : static_cast<FightUnit*>(mon);
            SkillBase* s = give(caster, 8, 10);
            s->skillType = type;
            cast(caster, 8);
            // The count starts again with build(): the magic case expects 0 right after a
            // true-damage case that expected 1.
            EXPECT_EQ(w->Count("message:贯穿死棘之枪！！！"), std::string(type) == "真实伤害" ? 1 : 0) << type;
        }
}

namespace {
// gained is what one cast adds on top of shieldBefore, not the shield that results.
struct ShieldRow {
    float shieldBefore;
    float gained;
};
}  // namespace

TEST_F(SkillsTest, AbsoluteDefenceGrowsAShieldUpToItsCap) {
    // Level 10: 8 × lv without a shield, else the shield × 1.1 up to 200000.
    for (ShieldRow r : {ShieldRow{0, 80}, ShieldRow{1000, 1100}, ShieldRow{190000, 200000}}) {
        build();
        SkillBase* s = give(player, 19, 10);
        s->skillType = "无";
        player->MonShield = r.shieldBefore;
        cast(player, 19);
        // The cap limits the gain and not the total. A shield of 190000 would gain 209000, is held
        // to 200000, and ends at 390000; one of 1000 gains 1100 and ends at 2100.
        EXPECT_FLOAT_EQ(player->MonShield, r.shieldBefore + r.gained) << r.shieldBefore;
        EXPECT_NE(lastBattleLine().find("获得了" + ToText(r.gained) + "护盾"), std::string::npos);
    }
}

TEST_F(SkillsTest, TheDevourerGrowsOnEveryPaidCastUpTo300PerLevel) {
    struct Row {
        const char* type;
        int lv;
        float bd, after;
    };
    // The limit is tested before the 10 is added and the sum is not cut back. At level 3 the limit
    // is 900, so 895 still grows, to 905, while 300 at level 1 stays put. The damage type makes no
    // difference.
    for (Row r : {Row{"真实伤害", 1, 300, 300}, Row{"真实伤害", 1, 290, 300}, Row{"无", 2, 100, 110},
                  Row{"魔法伤害", 3, 895, 905}}) {
        build();
        SkillBase* s = give(player, 17, r.lv);
        s->skillType = r.type;
        s->baseDamage = r.bd;
        cast(player, 17);
        EXPECT_FLOAT_EQ(s->baseDamage, r.after) << r.type << " " << r.bd;
    }
    // Nothing grows when the cost is not met.
    build();
    SkillBase* s = give(player, 17, 1);
    s->baseDamage = 100;
    s->needMp = 1e6f;
    cast(player, 17);
    EXPECT_FLOAT_EQ(s->baseDamage, 100);
}

TEST_F(SkillsTest, TimeArtAndMindDisruptionMoveTheRightSidesTimers) {
    // The shifts are what one cast adds to either side's timers, which stand at zero after
    // build(). A positive shift brings the next cast nearer, and a negative one puts it off.
    struct Row {
        int id;
        bool byPlayer;
        int lv;
        float playerShift, monsterShift;
    };
    for (Row r : {Row{15, true, 10, 1.3f, 0}, Row{15, false, 10, 0, 1.3f}, Row{16, true, 100, 0, -4},
                  Row{16, false, 100, -4, 0}}) {
        build();
        FightUnit* caster = r.byPlayer ? static_cast<FightUnit*>(player) : static_cast<FightUnit*>(mon);
        SkillBase* s = give(caster, r.id, r.lv);
        s->skillType = "无";
        cast(caster, r.id);
        for (int id = 0; id < SkillManager::kSkillCount; ++id) {
            // Skill 15's own timer is left out of the shift on both sides, also when skill 16 does
            // the shifting. The others may go below zero, as the -4 shows.
            float p = id == 15 ? 0 : r.playerShift, m = id == 15 ? 0 : r.monsterShift;
            EXPECT_FLOAT_EQ(sm->PlayerTimer(id), p) << r.id << " skill " << id;
            EXPECT_FLOAT_EQ(sm->MonsterTimer(id), m) << r.id << " skill " << id;
        }
    }
}

// 火球术 type none: nothing but the cost.
TEST_F(SkillsTest, ADamageSkillOfTypeNoneStillPays) {
    SkillBase* s = give(player, 6, 10);
    s->skillType = "无";
    s->needMp = 20;
    cast(player, 6);
    // The cost is taken from the starting 500 before the type matters, so a cast without effect
    // still leaves 480 and writes no line.
    EXPECT_FLOAT_EQ(player->Mp, 480);
    EXPECT_FLOAT_EQ(mon->Hp, 1000);
    EXPECT_TRUE(battleLines().empty());
}
