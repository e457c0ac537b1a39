// What the relics do at battle start, at a kill and while held.
#include "core/game_manager.h"
#include "map/map_manager.h"
#include "relics_support.h"

// Played once with each side as owner, since the relic must stop whoever is the opponent, player
// or monster.
TEST_F(RelicsTest, TimeStopHoldsTheOpponentForFiveSeconds) {
    for (bool playerOwns : {true, false}) {
        SCOPED_TRACE(playerOwns);
        build();
        MonsterUnit* m = monster(5);
        FightUnit* owner = playerOwns ? static_cast<FightUnit*>(player) : m;
        FightUnit* opp = playerOwns ? static_cast<FightUnit*>(m) : player;
        give(owner, 0);
        // Gives the opponent a blow that would hurt; otherwise unchanged life would prove nothing.
        opp->PhysicalAtk = 50;
        fight(m);
        ASSERT_NE(buffOn(opp, "时间暂停"), nullptr);
        EXPECT_FLOAT_EQ(buffOn(opp, "时间暂停")->buffTime, 5);
        EXPECT_EQ(buffOn(owner, "时间暂停"), nullptr);
        EXPECT_TRUE(said("【<color=purple>世界发动，对手的时间被暂停了！</color>】"));
        float ownerHp = owner->Hp;
        // Stops just short of the five seconds; the next 0.2 s carries the clock to 5.1 and past
        // the end.
        w->Run(4.9f);
        EXPECT_FLOAT_EQ(owner->Hp, ownerHp) << "the stopped side never struck";
        w->Run(0.2f);
        EXPECT_EQ(buffOn(opp, "时间暂停"), nullptr);
        EXPECT_TRUE(said("【<color=purple>时间开始流动!</color>】"));
    }
}

// The relic remembers life and maximum at release and compares them eight seconds later. Both
// start at 1000 here, so 400 of 800 goes back to 1000 of 1000, while 1100 of 1200 is left alone.
TEST_F(RelicsTest, CrimsonKingPutsLifeBackAfterEightSecondsOnlyIfLost) {
    struct Case {
        bool playerOwns;
        float hpAfter, maxHpAfter;
        bool restored;
    } cases[] = {
        {true, 400, 800, true},     // lost life and some of its maximum
        {false, 400, 1000, true},   // a monster owner the same
        {true, 1100, 1200, false},  // ended with more than it started
        {false, 1000, 1000, false}, // lost nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerOwns << " " << c.hpAfter);
        build();
        MonsterUnit* m = monster(5);
        FightUnit* owner = c.playerOwns ? static_cast<FightUnit*>(player) : m;
        FightUnit* opp = c.playerOwns ? static_cast<FightUnit*>(m) : player;
        give(owner, 1);
        rm->releaseAllRelics(owner->entity, opp->entity);  // outside any battle: it acts all the same
        // Changed only after the release, so that these values differ from the remembered ones.
        owner->MaxHp = c.maxHpAfter;
        owner->Hp = c.hpAfter;
        w->Run(7.9f);
        if (c.restored) {
            // A loose bound: life may drift from its set value in the meantime, as long as it has
            // not returned to 1000.
            EXPECT_LT(owner->Hp, 1000.0f - 1) << "not yet";
        }
        EXPECT_FALSE(said("【<color=purple>绯红之王发动，这段时间被删除了！</color>】"));
        w->Run(0.2f);
        if (c.restored) {
            EXPECT_FLOAT_EQ(owner->Hp, 1000);
            EXPECT_FLOAT_EQ(owner->MaxHp, 1000);
        } else {
            // For 1200 this shows that nothing was put back. In the row that lost nothing the
            // maximum is 1000 either way, and only the missing message below tells the difference.
            EXPECT_FLOAT_EQ(owner->MaxHp, c.maxHpAfter);
        }
        EXPECT_EQ(said("【<color=purple>绯红之王发动，这段时间被删除了！</color>】"), c.restored);
    }
}

TEST_F(RelicsTest, NecklacePinsManaAtOneAndTurnsItIntoAttack) {
    for (bool playerOwns : {true, false}) {
        SCOPED_TRACE(playerOwns);
        build();
        MonsterUnit* m = monster(5);
        FightUnit* owner = playerOwns ? static_cast<FightUnit*>(player) : m;
        // An odd maximum, so that half of it falls between two whole numbers and the rounding
        // shows: 150, not 151.
        owner->MaxMp = 301;
        give(owner, 9);
        EXPECT_FLOAT_EQ(owner->Mp, 1);
        // Raised by hand to show that the attack comes from the maximum: half of the current mana
        // would give 125. The release then empties it.
        owner->Mp = 250;
        rm->releaseAllRelics(owner->entity, nullptr);
        EXPECT_FLOAT_EQ(owner->Mp, 0);
        EXPECT_FLOAT_EQ(owner->ExtraPhysicalAtk, 150);  // ⟦150.5⟧ to the even neighbour
        // Mana is pushed up before each frame, so the pin has to act again each time and not just
        // when the necklace is given.
        for (int i = 0; i < 20; ++i) {
            owner->Mp = 200;
            w->scene.Frame(0.5f);
            EXPECT_FLOAT_EQ(owner->Mp, 1);
        }
    }
}

// The necklace's frame check remembers its answer while the list is unchanged:
// every way the list or the necklace changes is seen on the next frame.
TEST_F(RelicsTest, NecklaceCheckFollowsEveryChangeOfTheList) {
    struct Case {
        const char* change;
        void (*apply)(Scene&, MonsterUnit&, Entity* necklace, Entity* other);
        // Whether the frame after the change still sets mana back to 1.
        bool pinned;
    };
    const Case cases[] = {
        {"nothing", [](Scene&, MonsterUnit&, Entity*, Entity*) {}, true},
        {"necklace marked for removal",
         [](Scene& s, MonsterUnit&, Entity* n, Entity*) { s.Destroy(n); }, false},
        {"another relic marked for removal",
         [](Scene& s, MonsterUnit&, Entity*, Entity* o) { s.Destroy(o); }, true},
        {"list cleared", [](Scene&, MonsterUnit& m, Entity*, Entity*) { m.mon_relics_list.clear(); }, false},
        {"necklace taken out", [](Scene&, MonsterUnit& m, Entity* n, Entity*) { m.mon_relics_list.erase(n); },
         false},
        {"necklace written over in place",
         [](Scene&, MonsterUnit& m, Entity* n, Entity* o) {
             // Writes through edit() without changing the length: the list then holds the other
             // relic twice, which a check on size alone would miss.
             for (Entity*& e : m.mon_relics_list.edit())
                 if (e == n) e = o;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        build();
        MonsterUnit* m = monster(5);
        m->MaxMp = 300;
        Entity* other = give(m, 8)->entity;
        Entity* necklace = give(m, 9)->entity;
        // This frame makes the check form its answer before the change; without it the change
        // would be part of the first look and a stale answer could not show.
        w->scene.Frame(0.02f);
        ASSERT_FLOAT_EQ(m->Mp, 1);
        c.apply(w->scene, *m, necklace, other);
        // Any value away from 1 and below the maximum will do: one frame later it is either 1
        // again or still exactly 200.
        m->Mp = 200;
        w->scene.Frame(0.02f);
        EXPECT_FLOAT_EQ(m->Mp, c.pinned ? 1.f : 200.f);
    }
    // Given again after a change, it pins again; a copied list is a new one.
    build();
    MonsterUnit* m = monster(5);
    m->MaxMp = 300;
    give(m, 9);
    fight_hooks::CountedList copy = m->mon_relics_list;
    // The entries are equal, yet the change marks differ, so an answer remembered for one list
    // cannot be taken for the other.
    EXPECT_NE(copy.change(), m->mon_relics_list.change());
    m->mon_relics_list.clear();
    // Lets the check settle on "no necklace" before the necklace returns.
    w->scene.Frame(0.02f);
    m->Mp = 200;
    w->scene.Frame(0.02f);
    EXPECT_FLOAT_EQ(m->Mp, 200);
    give(m, 9);
    // Read with no frame in between: giving the necklace sets mana to 1 at once.
    EXPECT_FLOAT_EQ(m->Mp, 1);
}

TEST_F(RelicsTest, GrailGivesRewindForTwentyFiveSeconds) {
    MonsterUnit* m = monster(5);
    give(player, 8);
    fight(m);
    BuffBase* rewind = buffOn(player, "回溯");
    ASSERT_NE(rewind, nullptr);
    EXPECT_FLOAT_EQ(rewind->buffTime, 25);
    EXPECT_TRUE(said("【<color=purple>黄金圣杯发动，获得回溯状态！</color>】"));
    // Low mana is refilled once, and the state ends with it.
    player->Mp = 100;
    w->scene.Frame(0.02f);
    EXPECT_NEAR(player->Mp, 250, 1);
    // One more frame before looking for the state, since its removal need not show in the frame
    // that refills the mana.
    w->scene.Frame(0.02f);
    EXPECT_EQ(buffOn(player, "回溯"), nullptr);
}

// Mana is left alone here, so time is the only thing that can end the state: it is there at 24.9 s
// and gone at 25.1 s.
TEST_F(RelicsTest, GrailRewindRunsOutUnusedAfterTwentyFiveSeconds) {
    give(player, 8);
    rm->releaseAllRelics(player->entity, nullptr);
    w->Run(24.9f);
    EXPECT_NE(buffOn(player, "回溯"), nullptr);
    w->Run(0.2f);
    EXPECT_EQ(buffOn(player, "回溯"), nullptr);
}

// The rows fit straight lines. Relic 10 gives a shield of 150 + 50 per level, attack of 5 per
// level and magic of 25 + 5 per level, so level 6 has 450, 30 and 55. Relic 18 gives 3 attack per
// level.
TEST_F(RelicsTest, LevelledRelicsScaleWithTheirLevel) {
    struct Case {
        int id, lv;
        float shield, phys, magic;
    } cases[] = {
        {10, 1, 200, 5, 30},  {10, 6, 450, 30, 55},  {10, 15, 900, 75, 100},
        {18, 1, 0, 3, 0},     {18, 10, 0, 30, 0},    {18, 20, 0, 60, 0},
        {7, 1, 1000, 50, 80},  // the lord's horn has no levels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << "@" << c.lv);
        // A new world for each row, as the bonuses would otherwise add up.
        build();
        MonsterUnit* m = monster(5);
        give(player, c.id, c.lv);
        rm->releaseAllRelics(player->entity, m->entity);
        EXPECT_FLOAT_EQ(player->MonShield, c.shield);
        EXPECT_FLOAT_EQ(player->ExtraPhysicalAtk, c.phys);
        EXPECT_FLOAT_EQ(player->ExtraMagicAtk, c.magic);
    }
}

// Both sides hold the club at different levels, 10 × 3 = 30 and 3 × 3 = 9, so a message with the
// wrong holder or the wrong level cannot match.
TEST_F(RelicsTest, BoneClubNamesWhoseClubItIs) {
    MonsterUnit* m = monster(5);
    m->Name = "鱼人";
    give(player, 18, 10);
    give(m, 18, 3);
    fight(m);
    EXPECT_TRUE(said("【你触发骨棒获得了30额外物理攻击力】"));
    EXPECT_TRUE(said("【鱼人触发骨棒获得了9额外物理攻击力】"));
}

// Relic 2 gives twice as much against kind 9 as against kind 5. Relic 17 depends on the gems but
// not in proportion: 3 gems give 1 and 2, while 20000 give only 3000 and 6000.
TEST_F(RelicsTest, BattleStartStatRelics) {
    struct Case {
        int id, opponentKind, gems;
        float phys, magic, oppDef;
    } cases[] = {
        {2, 9, 0, 600, 0, 40},       {2, 5, 0, 300, 0, 40},
        {17, 5, 20000, 3000, 6000, 40}, {17, 5, 3, 1, 2, 40},
        {13, 5, 0, 0, 0, 30},  // base defence 40 loses ⟦10⟧
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " vs " << c.opponentKind << " gems " << c.gems);
        build();
        MonsterUnit* m = monster(c.opponentKind);
        // Defence and gems are set before the fight begins, because these relics act at its start.
        m->PhysicalDef = 40;
        w->gm->gemstone = c.gems;
        give(player, c.id);
        fight(m);
        EXPECT_FLOAT_EQ(player->ExtraPhysicalAtk, c.phys);
        EXPECT_FLOAT_EQ(player->ExtraMagicAtk, c.magic);
        EXPECT_FLOAT_EQ(m->PhysicalDef, c.oppDef);
    }
}

// Counts explosions over 400 releases. The accepted bands, 21 to 64 without the charger and 81 to
// 159 with it, do not overlap, so a charger without effect would fail.
TEST_F(RelicsTest, PhoneExplodesMoreOftenWithItsCharger) {
    for (bool charger : {false, true}) {
        SCOPED_TRACE(charger);
        build();
        MonsterUnit* m = monster(5);
        give(player, 14);
        if (charger) give(player, 15);
        int booms = 0, duds = 0;
        for (int i = 0; i < 400; ++i) {
            // Refilled each round, so the damage is measured from the same life and the monster
            // outlasts all the explosions.
            m->Hp = m->MaxHp = 1e9f;
            // Cleared so that said() sees this round's message and not an earlier one.
            w->posted.clear();
            rm->releaseAllRelics(player->entity, m->entity);
            if (said("【<color=purple>爆裂手机未爆炸</color>】")) ++duds;
            else if (m->Hp < 1e9f) {
                ++booms;
                // (100 + 0) × 15 against no defence, as the message reports it.
                EXPECT_FLOAT_EQ(m->Hp, 1e9f - 1500);
                // Near 1e9 neighbouring floats lie 64 apart and the life check accepts a few such
                // steps; the message is what pins the damage to exactly 1500.
                EXPECT_TRUE(said("【<color=purple>爆裂手机爆炸造成了：1500点物理伤害！</color>】"));
            }
        }
        // A round with neither the dud message nor lost life is counted nowhere and makes the sum
        // fall short.
        EXPECT_EQ(booms + duds, 400);
        if (charger) EXPECT_TRUE(booms > 80 && booms < 160) << booms;
        else EXPECT_TRUE(booms > 20 && booms < 65) << booms;
    }
}

// The monster is worth 40. The rows fit an orb bonus of 20 × (difficulty + 1) and 20 per crystal
// level: the last one is 40 + 40 + 40 = 120.
TEST_F(RelicsTest, KillsPayTheOrbAndTheCrystal) {
    struct Case {
        bool orb;
        int crystalLv;  // 0: none
        int difficulty;
        float exp;
    } cases[] = {
        {false, 0, 0, 40}, {true, 0, 0, 60}, {true, 0, 3, 120}, {false, 5, 0, 140}, {true, 2, 1, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orb << " " << c.crystalLv << " " << c.difficulty);
        build();
        w->map->当前难度 = c.difficulty;
        MonsterUnit* m = monster(5);
        m->DropExp = 40;
        if (c.orb) give(player, 5);
        if (c.crystalLv) give(player, 12, c.crystalLv);
        // Zeroed just before the fight, so the total read afterwards comes from this kill alone.
        player->Exp = 0;
        fight(m);
        // No blow is struck: life is set to zero and the next frame notices the death and pays
        // out.
        m->Hp = 0;
        w->scene.Frame(0.02f);
        EXPECT_FLOAT_EQ(player->Exp, c.exp);
    }
}
