/*
 * Follows single monsters through their frames: regeneration, levelling, death and its payout, the
 * demon king's special rules and the lord marker. Most tests set health, experience or a timer by
 * hand and then run a frame, so one rule can be seen at work. A death reaches beyond the monster
 * to the player's experience, the fight state, the panels, the buffs, the save files and the pool,
 * and the tests check those as well. Setting the life timer to 0 before a death matters, since a
 * regeneration tick in that frame would revive the monster.
 */
#include <regex>

#include "units_fixture.h"

namespace {
using MonsterUnitTest = UnitTest;

// A monster that has just been handed out and has had its first frame.
MonsterUnit* placed(UnitWorld& w, int kind, int lv) {
    MonsterUnit* m = w.Spawn(kind, lv, {1, 1, 0});
    w.scene.Frame(0.02f);
    return m;
}
}  // namespace

// With the timer at 0.99 a frame of 0.02 passes the full second, so a level 5 monster at 0 gains 5
// + 2 = 7 and lives. From 0.5 the timer only reaches 0.52, nothing is added, and the monster dies
// in the same frame.
TEST_F(MonsterUnitTest, RegenerationComesBeforeTheDeathCheck) {
    struct Case {
        float lifeTimer;
        bool lives;
    } cases[] = {{0.99f, true}, {0.5f, false}};
    for (auto c : cases) {
        MonsterUnit* m = placed(*w, 1, 5);
        m->Hp = 0;
        m->生命自动回复计时器 = c.lifeTimer;
        w->scene.Frame(0.02f);
        if (c.lives) {
            EXPECT_EQ(m->Hp, 7);  // LV + 2, before the death check
            EXPECT_TRUE(m->entity->activeSelf);
            EXPECT_EQ(w->mm->findMonCountById(1), 1);
        } else {
            EXPECT_FALSE(m->entity->activeSelf);
            EXPECT_TRUE(w->InPool(m));
        }
        w->mm->清理全部怪物();
    }
}

TEST_F(MonsterUnitTest, OneLevelPerFrameAndTheLabelFollows) {
    MonsterUnit* m = placed(*w, 2, 5);
    // This is exactly the sum of three level-ups. The first three frames use one part each,
    // reaching 6, 7 and 8; the fourth finds nothing left and stays at 8.
    m->Exp = FightUnit::NeedExpAt(5) + FightUnit::NeedExpAt(6) + FightUnit::NeedExpAt(7);
    for (int lv : {6, 7, 8, 8}) {
        w->scene.Frame(0.02f);
        EXPECT_EQ(m->LV, lv);
        EXPECT_EQ(m->needExp, FightUnit::NeedExpAt(lv));
    }
    EXPECT_EQ(m->Exp, 0);
    EXPECT_EQ(m->Name, "迷城幽灵");
    w->scene.Frame(0.02f);
    EXPECT_EQ(m->lv_text->text, "LV. 8");
}

// The base amount here is 20, multiplied by the difficulty plus one: difficulty 2 pays 20 * 3 = 60
// and difficulty 6 pays 20 * 7 = 140.
TEST_F(MonsterUnitTest, DeathPaysExperienceByDifficulty) {
    struct Case {
        int difficulty, paid;
    } cases[] = {{0, 20}, {2, 60}, {6, 140}};
    for (auto c : cases) {
        w->map->当前难度 = c.difficulty;
        MonsterUnit* m = placed(*w, 1, 10);
        // The player lives on across the cases, so only the gain is compared. The message count
        // can still be 1 each time because every case pays a different amount.
        float before = w->player->Exp;
        m->StartFihgt();
        // Both sides carry a buff and the panel flag is set by hand, so the empty lists and the
        // cleared flag below are the work of the fight's end.
        w->buffs->AddBuffByName("燃烧", m->entity, 10);
        w->buffs->AddBuffByName("震慑", w->player->entity, 10);
        w->ui->is_open = true;
        m->Hp = 0;
        m->生命自动回复计时器 = 0;
        w->scene.Frame(0.02f);
        EXPECT_EQ(w->player->Exp - before, c.paid) << "difficulty " << c.difficulty;
        EXPECT_EQ(w->Count(Format("击败了水史莱姆获得了<color=purple> {0}</color> 点经验!", c.paid)), 1);
        EXPECT_EQ(w->fm->fightType, FightType::fightEnd);
        EXPECT_EQ(w->fm->Monster, nullptr);
        EXPECT_FALSE(w->fm->战斗面板->activeSelf);
        EXPECT_FALSE(w->ui->is_open);
        EXPECT_TRUE(m->mon_buff_list.empty());
        EXPECT_TRUE(w->player->mon_buff_list.empty());
        EXPECT_FALSE(m->GetComponent<Collider2D>()->enabled);
        EXPECT_TRUE(w->mm->live_mon_List.empty());
        EXPECT_TRUE(w->InPool(m));
    }
}

TEST_F(MonsterUnitTest, DemonKingWinsTheRunOnDifficultiesZeroToFive) {
    for (int difficulty : {0, 3, 5}) {
        Reload();
        w->map->当前难度 = difficulty;
        // Victory deletes both save files. They are written first and asserted to exist, or their
        // absence afterwards would prove nothing.
        w->player->save_Player_Data();
        MonsterUnit* king = placed(*w, 100, 30);
        w->mm->save_Monster_Data();
        ASSERT_TRUE(PersistentFiles::Exists("playerDate.dat"));
        ASSERT_TRUE(PersistentFiles::Exists("liveMonster.dat"));
        float before = w->player->Exp;
        king->StartFihgt();
        king->Hp = -3;
        king->生命自动回复计时器 = 0;
        w->scene.Frame(0.02f);
        EXPECT_EQ(w->fm->fightType, FightType::gameVictory) << "difficulty " << difficulty;
        EXPECT_TRUE(w->ui->新王加冕界面->activeSelf);
        // regex_match has to fit the whole text, so anything before or after the three pairs
        // fails. The numbers before the colons may vary in one or two digits, but only the middle
        // pair ends in 1.
        EXPECT_TRUE(std::regex_match(w->ui->新王加冕代码->text, std::regex(R"(_monster\d{1,2}:0\|\d{1,2}:1\|\d{1,2}:0)")))
            << w->ui->新王加冕代码->text;
        EXPECT_FALSE(w->mm->开始挂机按钮->activeSelf);
        EXPECT_FALSE(w->mm->停止挂机按钮->activeSelf);
        EXPECT_FALSE(PersistentFiles::Exists("playerDate.dat"));
        EXPECT_FALSE(PersistentFiles::Exists("liveMonster.dat"));
        EXPECT_EQ(w->player->Exp, before);  // demon kings pay no experience
        // The message still names the king's DropExp, although the player's experience did not
        // change.
        EXPECT_EQ(w->Count(Format("击败了地城死神获得了<color=purple> {0}</color> 点经验!", king->DropExp)), 1);
        EXPECT_TRUE(w->InPool(king));
    }
}

// On difficulty 6 the same kind of death ends as an ordinary fight: no coronation panel, the
// player's save stays on disk and the start button remains visible.
TEST_F(MonsterUnitTest, DemonKingInEndlessModeIsNoVictory) {
    w->map->当前难度 = 6;
    w->player->save_Player_Data();
    MonsterUnit* king = placed(*w, 102, 30);
    king->StartFihgt();
    king->Hp = 0;
    king->生命自动回复计时器 = 0;
    w->scene.Frame(0.02f);
    EXPECT_EQ(w->fm->fightType, FightType::fightEnd);
    EXPECT_FALSE(w->ui->新王加冕界面->activeSelf);
    EXPECT_TRUE(PersistentFiles::Exists("playerDate.dat"));
    EXPECT_TRUE(w->mm->开始挂机按钮->activeSelf);
    EXPECT_TRUE(w->InPool(king));
}

// The level is changed by a delayed call: after 0.9 s it is still the spawned one, and at 1.1 s
// the second has passed. Kind 100 goes from 37 to 100 on floor 1 but keeps 37 on floor 3, and the
// ordinary kind 1 keeps 5 even on floor 1.
TEST_F(MonsterUnitTest, DemonKingGetsLevelHundredOnlyOnTheFirstFloor) {
    struct Case {
        int kind, floor, lv;
    } cases[] = {{100, 1, 100}, {100, 3, 37}, {102, 1, 100}, {1, 1, 5}};
    for (auto c : cases) {
        w->map->map_layers = c.floor;
        MonsterUnit* m = w->Spawn(c.kind, c.kind >= 99 ? 37 : 5);
        w->Run(0.9f);
        EXPECT_EQ(m->LV, c.kind >= 99 ? 37 : 5);  // set 1 s after first activation
        w->Run(0.2f);
        EXPECT_EQ(m->LV, c.lv) << "kind " << c.kind << " floor " << c.floor;
        // The experience needed must be recalculated with the level, or a raised king would keep
        // the requirement of level 37.
        EXPECT_EQ(m->needExp, FightUnit::NeedExpAt(c.lv));
        w->mm->清理全部怪物();
    }
    MonsterUnit* odd = w->Spawn(3, 4);
    // Changing the ID after spawning and calling the method directly skips the delay. On the first
    // floor 106 is not treated as a demon king, so level 4 stands.
    odd->ID = 106;
    w->map->map_layers = 1;
    odd->创造魔王();
    EXPECT_EQ(odd->LV, 4);
}

TEST_F(MonsterUnitTest, LordMarkerShowsASecondAfterFirstActivation) {
    MonsterUnit* lord = w->Spawn(1, 3);
    // The flag is set after spawning but before any frame runs, so the delayed check sees it.
    lord->isLock = "yes";
    MonsterUnit* plain = w->Spawn(2, 3);
    w->Run(0.9f);
    EXPECT_FALSE(lord->is_lock_go->activeSelf);
    w->Run(0.2f);
    EXPECT_TRUE(lord->is_lock_go->activeSelf);
    EXPECT_FALSE(plain->is_lock_go->activeSelf);
    EXPECT_EQ(lord->is_lock_go->name, "领主标记");
}

// The target flag, which findMonByRobotLv sets on its pick, suspends the death check. The run of
// 0.1 s is too short for a regeneration tick, so the monster stays on the floor with health below
// zero and no kill is reported.
TEST_F(MonsterUnitTest, FutureMachineTargetDoesNotDieByItself) {
    MonsterUnit* m = placed(*w, 1, 3);
    m->is_target = true;
    m->Hp = -5;
    m->生命自动回复计时器 = 0;
    w->Run(0.1f);
    EXPECT_TRUE(m->entity->activeSelf);
    EXPECT_EQ(w->mm->live_mon_List.size(), 1u);
    EXPECT_EQ(w->Count("击败了"), 0);
}

TEST_F(MonsterUnitTest, BurnHurtsOnlyTheMonsterInBattle) {
    MonsterUnit* m = placed(*w, 3, 20);
    w->buffs->AddBuffByName("燃烧", m->entity, 100);
    float full = m->MaxHp;
    w->Run(1, 0.5f);
    EXPECT_EQ(m->Hp, full);  // between battles it does nothing to a monster

    w->buffs->AddBuffByName("震慑", w->player->entity, 100);  // no normal attacks on it
    m->StartFihgt();
    w->Run(1, 0.5f);
    // One second in battle costs one tick of 1% of maximum health, rounded half to even.
    EXPECT_EQ(m->Hp, full - RoundHalfEven(full * 0.01f));
}

// With a maximum of 1000 a tick gives 10, and 50 while the meditation buff is on: 500 becomes 510,
// then 560. Each time the timer is put at 0.99 so that the next frame completes the second.
TEST_F(MonsterUnitTest, ManaRegenerationWithMeditation) {
    MonsterUnit* m = placed(*w, 3, 20);
    m->MaxMp = 1000;
    m->Mp = 500;
    m->魔法自动回复计时器 = 0.99f;
    w->scene.Frame(0.02f);
    EXPECT_EQ(m->Mp, 510);
    w->buffs->AddBuffByName("冥想", m->entity, 10);
    m->魔法自动回复计时器 = 0.99f;
    w->scene.Frame(0.02f);
    EXPECT_EQ(m->Mp, 560);
    // The clamp also catches a value set from outside, not just mana added by regeneration.
    m->Mp = 2000;
    w->scene.Frame(0.02f);
    EXPECT_EQ(m->Mp, 1000);  // clamped to the maximum
}

// A reused monster has already had its first activation, so its marker must be right after a
// single frame, without the one-second wait. Both directions are covered: a former lord loses the
// marker and a former ordinary monster gains it.
TEST_F(MonsterUnitTest, ReusedMonstersShowTheMarkerOfTheirNewFloor) {
    std::vector<MonsterUnit*> all;
    // Taking all 30 means the clean-up returns them in a known order, with all[0] first in line
    // again.
    for (int i = 0; i < 30; ++i) all.push_back(w->Spawn(1, 3));  // the whole pool of the kind
    all[0]->isLock = "yes";
    w->Run(1.1f);
    ASSERT_TRUE(all[0]->is_lock_go->activeSelf);

    w->mm->清理全部怪物();
    MonsterUnit* again = w->Spawn(1, 3);  // the first one back out, as an ordinary monster
    ASSERT_EQ(again, all[0]);
    w->scene.Frame(0.02f);
    EXPECT_FALSE(again->is_lock_go->activeSelf);

    w->mm->清理全部怪物();
    MonsterUnit* lord = w->Spawn(1, 3);
    lord->isLock = "yes";  // a former ordinary monster made the new lord
    // The pool works as a queue. all[0] went to the back when it was returned the second time, so
    // all[1] comes out next.
    ASSERT_EQ(lord, all[1]);
    w->scene.Frame(0.02f);
    EXPECT_TRUE(lord->is_lock_go->activeSelf);
}

TEST_F(MonsterUnitTest, AMonsterNoPoolTakesBackPaysOnce) {
    Entity* e = w->scene.CreateEntity("野怪");
    e->tag = "Monster";
    auto* m = e->AddComponent<MonsterUnit>();
    m->ID = 50;  // no pool for this kind
    m->LV = 1;
    m->monsterGetData(1);
    // Built by hand and not through Spawn, the monster has to be put on the live list here.
    w->mm->live_mon_List.push_back(e);
    w->scene.Frame(0.02f);
    float before = w->player->Exp;
    m->Hp = 0;
    m->生命自动回复计时器 = 0;
    w->Run(0.1f);
    EXPECT_EQ(w->player->Exp - before, m->DropExp);
    EXPECT_EQ(w->Count("击败了"), 1);
    // Even with no pool to take it, the dead monster must be switched off and leave the live list,
    // otherwise later frames could find it dead again and pay a second time.
    EXPECT_FALSE(e->activeSelf);
    EXPECT_TRUE(w->mm->live_mon_List.empty());
}
