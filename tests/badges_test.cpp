// Badges: levels won from demon kings, the battle-start badges, the harvest
// badge on every battle frame, rebirth at the player's death, the endless
// horn's record, and the badges other parts read.
#include "meta_support.h"
#include "relics/relics_catalogue.h"
#include "skills/skill_learning.h"

namespace {
using Level = int ReincarnationManager::*;
}  // namespace

// A win adds difficulty + 2 levels to the badge tied to that king, and the total stops at 100:
// five wins on difficulty 5 give 5 × 7 = 35, while fifteen would give 105 and are cut to 100. A
// king without a badge, such as 42, changes nothing.
TEST_F(MetaTest, EachDemonKingRaisesItsOwnBadgeByDifficultyUpToAHundred) {
    struct Case {
        int king, difficulty, times;
        Level badge;
        int expected;
    } cases[] = {
        {101, 5, 5, &ReincarnationManager::善战徽章等级上限, 35},
        {101, 5, 15, &ReincarnationManager::善战徽章等级上限, 100},
        {99, 0, 1, &ReincarnationManager::全能徽章等级上限, 2},
        {100, 1, 1, &ReincarnationManager::收割徽章等级上限, 3},
        {102, 2, 2, &ReincarnationManager::重生徽章等级上限, 8},
        {103, 3, 1, &ReincarnationManager::魔眼徽章等级上限, 5},
        {104, 4, 1, &ReincarnationManager::龙焰徽章等级上限, 6},
        {105, 0, 50, &ReincarnationManager::霸气徽章等级上限, 100},
        {101, 6, 3, &ReincarnationManager::善战徽章等级上限, 0},  // endless pays no badge
        {42, 2, 1, nullptr, 0},
    };
    // With all seven listed, a case also proves that the other six stayed at 0, so a king wired to
    // two badges fails here even when its own total is right.
    const Level all[] = {&ReincarnationManager::全能徽章等级上限, &ReincarnationManager::收割徽章等级上限,
                         &ReincarnationManager::善战徽章等级上限, &ReincarnationManager::重生徽章等级上限,
                         &ReincarnationManager::魔眼徽章等级上限, &ReincarnationManager::龙焰徽章等级上限,
                         &ReincarnationManager::霸气徽章等级上限};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.king) + " on " + std::to_string(c.difficulty));
        // The expected levels are totals counted from 0, so what the previous case earned must be
        // gone first.
        Reload();
        m->w->map->当前难度 = c.difficulty;
        for (int i = 0; i < c.times; ++i) m->rm->判断当前魔王增加徽章等级(c.king);
        // A null badge matches none of the seven pointers, so for king 42 each one has to read 0.
        for (Level l : all) EXPECT_EQ(m->rm->*l, l == c.badge ? c.expected : 0);
    }
}

// No frame runs between StartFihgt and the checks, so the numbers are the work of the start alone,
// with no attack or regeneration mixed in. The shield case is 3 points a level, 100 × 3 = 300, and
// the damage case leaves 1000 - 150 = 850.
TEST_F(MetaTest, TheBattleStartBadgesAct) {
    struct Case {
        Level badge;
        int level, difficulty;
        float patk, matk, shield, monsterHp;
        const char* said;  // "" for nothing
    } cases[] = {
        // 100 × 14 × 0.003 = 4.2 → 4; 100 × 14 × 0.006 = 8.4 → 8
        {&ReincarnationManager::善战徽章等级上限, 14, 0, 4, 8, 0, 1000,
         "【你触发善战徽章，获得额外物理攻击力：4，获得额外魔法攻击力：8】"},
        {&ReincarnationManager::善战徽章等级上限, 0, 0, 0, 0, 0, 1000, ""},
        {&ReincarnationManager::霸气徽章等级上限, 100, 0, 0, 0, 300, 1000, "【你触发霸气徽章章，获得了300点护盾】"},
        {&ReincarnationManager::龙焰徽章等级上限, 50, 0, 0, 0, 0, 850, "【你触发龙焰徽章，对敌方造成了150点真实伤害】"},
        // The endless horn acts in endless mode only: floor 40 gives 40 % and 80 %.
        {&ReincarnationManager::无尽最高层数, 40, 6, 40, 80, 0, 1000,
         "【你触发无尽号角，获得额外物理攻击力：40，获得额外魔法攻击力：80】"},
        {&ReincarnationManager::无尽最高层数, 40, 0, 0, 0, 0, 1000, ""},
        // From 0, the first endless floor is recorded before the battle: 1 %, 2 %.
        {&ReincarnationManager::无尽最高层数, 0, 6, 1, 2, 0, 1000,
         "【你触发无尽号角，获得额外物理攻击力：1，获得额外魔法攻击力：2】"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.said);
        Reload();
        m->w->map->当前难度 = c.difficulty;
        // Floor 1 decides the horn cases: a record of 40 is higher and stays, while a record of 0
        // rises to 1 before the bonus is worked out, giving 1 and 2.
        m->w->map->map_layers = 1;
        m->rm->*c.badge = c.level;
        MonsterUnit* mon = m->Monster(1);
        m->player->ExtraPhysicalAtk = 77;  // cleared by the battle start first
        mon->StartFihgt();
        EXPECT_EQ(m->player->ExtraPhysicalAtk, c.patk);
        EXPECT_EQ(m->player->ExtraMagicAtk, c.matk);
        EXPECT_EQ(m->player->MonShield, c.shield);
        EXPECT_EQ(mon->Hp, c.monsterHp);
        std::string log = m->w->fm->fightMes->text;
        if (*c.said) {
            EXPECT_NE(log.find(c.said), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("徽章"), std::string::npos) << log;
        }
    }
}

// The limit is a tenth of a percent of full life per level, and reaching it counts: level 50
// executes at 50 of 1000 but not at 51. Level 0 executes nothing, even at 1 life.
TEST_F(MetaTest, TheHarvestBadgeExecutesAWeakenedMonster) {
    struct Case {
        int level;
        float hp;  // of 1000
        bool executed;
    } cases[] = {{50, 50, true}, {50, 51, false}, {0, 1, false}, {100, 100, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.hp));
        Reload();
        m->rm->收割徽章等级上限 = c.level;
        MonsterUnit* mon = m->Monster(1);
        mon->StartFihgt();
        mon->ReplyHp(0);
        // Life is lowered after the start, so it is a battle frame that has to notice it.
        mon->Hp = c.hp;
        m->player->PhysicalAtk = 0;  // only the badge may kill it
        mon->PhysicalAtk = mon->MagicAtk = 0;
        m->w->Run(0.04f);
        EXPECT_EQ(m->rm->收割徽章是否已经使用, c.executed);
        EXPECT_EQ(m->Count("【你触发收割徽章，斩杀了当前怪物！】"), c.executed ? 1 : 0);
        EXPECT_EQ(m->w->InPool(mon), c.executed);
        if (c.executed) {
            EXPECT_EQ(m->w->fm->fightType, FightType::fightEnd);
        }
    }
}

// The badge adds its level in percent of MaxHp to the life as it stands, without lifting it to 0
// first: at level 30, -5 + 300 = 295. A deep enough blow therefore still kills, as -30 + 20 = -10
// shows.
TEST_F(MetaTest, TheRebirthBadgeSavesThePlayerOnceABattle) {
    struct Case {
        int level;
        float hp, maxHp;
        float after;
        bool lost;
    } cases[] = {
        {20, -30, 100, -10, true},  // back at -10: the run is lost
        {30, 0, 100, 30, false},
        {30, -5, 1000, 295, false},
        {0, -1, 100, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.hp));
        Reload();
        m->rm->重生徽章等级上限 = c.level;
        MonsterUnit* mon = m->Monster(1);
        mon->PhysicalAtk = 0;
        mon->StartFihgt();
        m->player->MaxHp = c.maxHp;
        m->player->Hp = c.hp;
        // A frame of no length runs the death check without moving any timer on, so the exact life
        // can be compared.
        m->w->scene.Frame(0);
        EXPECT_EQ(m->player->Hp, c.after);
        EXPECT_EQ(m->w->fm->fightType == FightType::gameOver, c.lost);
        // The message follows the badge acting, not the player surviving: the lost case at level
        // 20 still posts it.
        EXPECT_EQ(m->Count("触发重生徽章！"), c.level > 0 ? 1 : 0);
    }
}

TEST_F(MetaTest, RebirthComesBackWithTheNextBattleOnly) {
    m->rm->重生徽章等级上限 = 30;
    MonsterUnit* first = m->Monster(1);
    first->PhysicalAtk = 0;
    first->StartFihgt();
    m->player->MaxHp = 100;
    m->player->Hp = 0;
    m->w->scene.Frame(0);
    EXPECT_EQ(m->player->Hp, 30);
    m->player->Hp = -1;  // a second death in the same battle ends the game
    m->w->scene.Frame(0);
    EXPECT_EQ(m->w->fm->fightType, FightType::gameOver);
    EXPECT_EQ(m->Count("触发重生徽章！"), 1);

    // The player is brought back above 0 before the next battle, so its start is not mixed up with
    // another death.
    m->player->Hp = 50;
    MonsterUnit* second = m->Monster(2);
    second->PhysicalAtk = 0;
    second->StartFihgt();
    // The start of a battle clears the used mark; without that the badge would work once in a
    // whole run.
    EXPECT_FALSE(m->rm->重生徽章是否已经使用);
    m->player->Hp = 0;
    m->w->scene.Frame(0);
    EXPECT_EQ(m->player->Hp, 30);
    EXPECT_EQ(m->Count("触发重生徽章！"), 2);
}

// The record moves on an ordinary frame, with no battle needed, and only upwards: floor 5 leaves
// 12 alone. Difficulty 5 does not count as endless, so floor 25 leaves the record at 0.
TEST_F(MetaTest, TheEndlessHornRecordsTheHighestEndlessFloor) {
    struct Case {
        int difficulty, floor, before, after;
    } cases[] = {{6, 40, 12, 40}, {6, 5, 12, 12}, {0, 40, 12, 12}, {5, 25, 0, 0}};
    for (const Case& c : cases) {
        m->w->map->当前难度 = c.difficulty;
        m->w->map->map_layers = c.floor;
        m->rm->无尽最高层数 = c.before;
        m->w->scene.Frame(0.02f);
        EXPECT_EQ(m->rm->无尽最高层数, c.after) << c.difficulty << " " << c.floor;
    }
}

TEST_F(MetaTest, BadgesOtherPartsReadAndTheLevelCap) {
    m->rm->全能徽章等级上限 = 12;
    EXPECT_EQ(SkillSpace::LevelCap(), 112);
    m->rm->魔眼徽章等级上限 = 40;
    EXPECT_EQ(relic_meta::魔眼徽章等级上限(), 40);

    // The player's level cap is 100 + the reincarnation level cap.
    struct Case {
        int cap, from, to;
    } cases[] = {{0, 100, 100}, {3, 100, 103}, {3, 103, 103}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        m->rm->levelCap = c.cap;
        m->player->LV = c.from;
        m->player->monsterGetData(kPlayerMonsterId);
        // Five tries are more than any case can use: from 100 with a cap of 103, three succeed and
        // the last two must be refused.
        for (int i = 0; i < 5; ++i) {
            m->player->Exp = m->player->needExp + 1;
            m->w->scene.Frame(0.02f);
        }
        EXPECT_EQ(m->player->LV, c.to);
        // Experience that can no longer buy a level is kept, not wiped, at the cap.
        EXPECT_GT(m->player->Exp, 0);
    }
}

TEST(Badges, EveryBadgeHasItsTitleAndAShippedPicture) {
    // The titles stand in the order of BadgeKind, since the loop index serves both; a new kind
    // needs its title at the same place here.
    const char* titles[] = {"善战徽章", "收割徽章", "无尽号角", "权能徽章", "重生徽章", "霸气徽章", "魔眼徽章", "龙焰徽章"};
    for (int i = 0; i < kBadgeCount; ++i) {
        const BadgeInfo& info = InfoOf(BadgeKind(i));
        EXPECT_STREQ(info.title, titles[i]);
        EXPECT_TRUE(std::string(info.description).find("（") != std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(std::string(SLIME_SOURCE_DATA) + "/Art/" + info.icon + ".svg"))
            << info.icon;
    }
}
