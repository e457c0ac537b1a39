/*
 * Checks how a combat unit gets its stats from a monster table, and how damage, healing, shield
 * and mana change it. The fixture writes a small table to a temporary folder, points the resource
 * root there, then builds the managers and one player. Tests set level and difficulty before
 * monsterGetData(), which works from them. A call ending in Value returns an amount, and its
 * partner without that ending applies it.
 */
#include <gtest/gtest.h>

#include "combat/buff_manager.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "scenes/main_scene_parts.h"
#include "test_support.h"

namespace {
// A tiny table: kind 1 has base 100 and growth 10 everywhere, kind 2 base 50 growth 5.
const char* kTable = R"({"data_list":[
 {"monID":1,"monName":"测试一","monHp":100,"MaxHp":100,"monMp":100,"MaxMp":100,"monPhysicalAtk":100,
  "monPhysicalDef":100,"monMagicAtk":100,"monMagicDef":100,"growHp":10,"growMp":10,"growPhysicalAtk":10,
  "growPhysicalDef":10,"growMagicAtk":10,"growMagicDef":10,"isLock":"no"},
 {"monID":2,"monName":"测试二","monHp":50,"MaxHp":50,"monMp":50,"MaxMp":50,"monPhysicalAtk":50,
  "monPhysicalDef":50,"monMagicAtk":50,"monMagicDef":50,"growHp":5,"growMp":5,"growPhysicalAtk":5,
  "growPhysicalDef":5,"growMagicAtk":5,"growMagicDef":5,"isLock":"no"}]})";

class FightUnitTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the scene goes first, while the table folder and
    // log capture still exist.
    TempDir res;
    LogCapture log;
    Scene scene;
    PlayerUnit* unit = nullptr;
    MapManager* map = nullptr;
    BuffManager* buffs = nullptr;

    // The table and the resource root must be in place before SaveLoadManager is added and
    // started, or it would not read this table.
    void SetUp() override {
        res.Write("Json/MonsterJson", kTable);
        Resources::SetRoot(res.str());
        Entity* managers = scene.CreateEntity("Managers");
        managers->AddComponent<SaveLoadManager>();
        managers->AddComponent<MonsterManager>();
        map = managers->AddComponent<MapManager>();
        buffs = managers->AddComponent<BuffManager>();
        BuildBuffTemplates(scene, *buffs);
        Entity* p = scene.CreateEntity("Player");
        p->tag = "Player";
        unit = p->AddComponent<PlayerUnit>();
        scene.Start();
    }
    void Buff(const char* name) { buffs->AddBuffByName(name, unit->entity, 10); }
};
}  // namespace

// The rows fit base + LV * growth + 0.003 * LV * LV * growth, rounded. Kind 1 at level 5 gives 100
// + 50 + 0.75, so 151; kind 2 at level 50 gives 50 + 250 + 37.5, so 338.
TEST_F(FightUnitTest, StatsGrowWithTheHalfEvenTerm) {
    struct Case {
        int id, lv;
        float expected;
    } cases[] = {
        {1, 10, 203},  // 100 + 100 + ⟦3⟧
        {1, 5, 151},   // 0.75 rounds up
        {2, 50, 338},  // exactly 37.5 goes to the even 38
        {1, 0, 100},
    };
    for (auto c : cases) {
        unit->LV = c.lv;
        unit->monsterGetData(c.id);
        EXPECT_EQ(unit->MaxHp, c.expected) << "kind " << c.id << " level " << c.lv;
        EXPECT_EQ(unit->Hp, c.expected);
        EXPECT_EQ(unit->PhysicalAtk, c.expected);
        EXPECT_EQ(unit->MagicDef, c.expected);
    }
}

TEST_F(FightUnitTest, MissingKindGivesZeroStats) {
    unit->LV = 7;
    // Kind 42 is not in the table; needExp still comes out as 11 * 7 = 77.
    unit->monsterGetData(42);
    EXPECT_EQ(unit->Name, "");
    EXPECT_EQ(unit->MaxHp, 0);
    EXPECT_EQ(unit->isLock, "");
    EXPECT_EQ(unit->needExp, 77);  // still follows the level
}

// The factor per level rises in steps: 11 at level 19, 13 at 20, 44 at 110, 44.1 at 120. Levels
// 125 and 135 pin the rounding: 5512.5 goes down to 5512 and 5953.5 up to 5954, both even.
TEST(FightUnitRules, NeedExpThresholds) {
    struct Case {
        int lv;
        float exp;
    } cases[] = {{1, 11},     {19, 209},     {20, 260},     {30, 480},     {100, 3800},  {110, 4840},
                 {120, 5292}, {125, 5512},   {135, 5954},   {150, 8115},   {300, 19230}, {800, 67280}};
    for (auto c : cases) EXPECT_EQ(FightUnit::NeedExpAt(c.lv), c.exp) << "level " << c.lv;
}

TEST_F(FightUnitTest, DropExpByDifficulty) {
    for (auto [difficulty, expected] : {std::pair{0, 20}, {1, 40}, {2, 60}, {6, 140}}) {
        // Set before monsterGetData(), which works out the drop: here 20 * (difficulty + 1), so
        // difficulty 6 gives 140.
        map->当前难度 = difficulty;
        unit->LV = 10;
        unit->monsterGetData(1);
        EXPECT_EQ(unit->DropExp, expected) << "difficulty " << difficulty;
    }
}

// The shield takes its part first, then defence cuts the rest: 50 - 30 leaves 20, and 20 - 10
// costs 10 life. A hit that gets past the shield costs at least 1, but one swallowed whole costs
// 0.
TEST_F(FightUnitTest, HitsMeetShieldThenDefence) {
    struct Case {
        const char* what;
        bool magic;
        float defence, shield, hit;
        float preview, hpLoss, shieldLeft;
    } cases[] = {
        {"shield soaks part, defence the rest", false, 10, 30, 50, 10, 10, 0},
        {"shield soaks all", false, 10, 30, 30, 0, 0, 0},
        {"no shield, hit equals defence costs one", false, 10, 0, 10, 1, 1, 0},
        {"zero hit still costs one", false, 10, 0, 0, 1, 1, 0},
        {"magic beats magic defence", true, 40, 0, 100, 60, 60, 0},
        {"fraction: preview keeps it, life rounds", false, 10, 0, 22.5f, 12.5f, 12, 0},
    };
    for (auto c : cases) {
        unit->Hp = 1000;
        // The other defence is zeroed, so a hit that used the wrong one would show a different
        // loss.
        unit->PhysicalDef = c.magic ? 0 : c.defence;
        unit->MagicDef = c.magic ? c.defence : 0;
        unit->MonShield = c.shield;
        float preview = c.magic ? unit->takeMagicDamageValue(c.hit) : unit->takePhysicalDamageValue(c.hit);
        EXPECT_EQ(unit->MonShield, c.shield) << c.what << ": the preview changes nothing";
        EXPECT_EQ(unit->Hp, 1000) << c.what;
        if (c.magic) unit->takeMagicDamage(c.hit);
        else unit->takePhysicalDamage(c.hit);
        EXPECT_EQ(preview, c.preview) << c.what;
        EXPECT_EQ(1000 - unit->Hp, c.hpLoss) << c.what;
        EXPECT_EQ(unit->MonShield, c.shieldLeft) << c.what;
    }
}

TEST_F(FightUnitTest, BattleBonusDefenceCounts) {
    unit->Hp = 100;
    unit->PhysicalDef = 10;
    unit->ExtraPhysicalDef = 15;
    unit->takePhysicalDamage(30);
    EXPECT_EQ(unit->Hp, 95);
}

// The shield still counts: 80.5 against 50 previews 30.5 and costs 30 life, the even neighbour.
TEST_F(FightUnitTest, TrueDamageIgnoresDefence) {
    unit->PhysicalDef = unit->MagicDef = 9999;
    struct Case {
        float shield, hit, preview, hpLoss, shieldLeft;
    } cases[] = {{100, 60, 0, 0, 40}, {0, 60, 60, 60, 0}, {50, 80.5f, 30.5f, 30, 0}};
    for (auto c : cases) {
        unit->Hp = 500;
        unit->MonShield = c.shield;
        EXPECT_EQ(unit->takeTrueDamageValue(c.hit), c.preview);
        unit->takeTrueDamage(c.hit);
        EXPECT_EQ(500 - unit->Hp, c.hpLoss);
        EXPECT_EQ(unit->MonShield, c.shieldLeft);
    }
}

TEST_F(FightUnitTest, HealingAndShieldModifiersTogether) {
    unit->Hp = 0;
    EXPECT_EQ(unit->ReplyHpValue(100), 100);
    Buff("复苏");
    EXPECT_EQ(unit->ReplyHpValue(100), 140);
    Buff("腐败");
    // The modifiers multiply: 100 * 1.4 * 0.6 is 84, where adding +40% and -40% would give 100.
    EXPECT_EQ(unit->ReplyHpValue(100), 84);
    unit->ReplyHp(100);
    EXPECT_EQ(unit->Hp, 84);

    EXPECT_EQ(unit->GetShieldValue(100), 100);
    Buff("坚盾");
    EXPECT_EQ(unit->GetShieldValue(100), 140);
    Buff("碎盾");
    EXPECT_EQ(unit->GetShieldValue(100), 84);
    unit->GetShield(100);
    EXPECT_EQ(unit->MonShield, 84);
}

TEST_F(FightUnitTest, HealsOvershootAndManaRules) {
    unit->Hp = unit->MaxHp = 100;
    unit->ReplyHp(50);
    EXPECT_EQ(unit->Hp, 150);  // the owner's frame clamps it, not the heal

    unit->Mp = 10;
    // Halves go to the even number: 2.5 gives 2, and 3.5 gives 4, so 10 becomes 14.
    EXPECT_EQ(unit->ReplyMpValue(2.5f), 2);
    unit->ReplyMp(3.5f);
    EXPECT_EQ(unit->Mp, 14);

    unit->Mp = 30;
    // Spending is capped at the mana left, 30 of the 50 asked, but is not rounded: 30 - 12.5
    // leaves 17.5.
    EXPECT_EQ(unit->ReduceMpValue(50), 30);
    unit->ReduceMp(50);
    EXPECT_EQ(unit->Mp, 0);
    unit->Mp = 30;
    unit->ReduceMp(12.5f);
    EXPECT_EQ(unit->Mp, 17.5f);
}
