/*
 * Checks the skill manager at two levels: its firing loop, run frame by frame inside a battle, and
 * its lookups, costs, saves and hand-outs, called directly. Tests put skills on fighters with
 * give(), start a battle, step the scene and then read the per-side timers and the posted
 * messages. The timers belong to the manager, one per skill id and side, not to the skill a
 * fighter owns. A call to build() or SetUp() replaces the whole world, so pointers taken before it
 * must not be used afterwards.
 */
#include <nlohmann/json.hpp>

#include "engine/persistent_files.h"
#include "engine/state_probe.h"
#include "map_support.h"
#include "skills_support.h"

namespace {
constexpr int kFireball = 6, kTimeArt = 15, kDevourer = 17;

// The firing loop in a running battle: the fighters cannot die and cannot hurt each other much.
class SkillLoop : public SkillsTest {
protected:
    // The base SetUp must run first, since it creates the world and both fighters and gives them
    // small plain numbers that are overwritten here. One test calls this again for every row to
    // start over.
    void SetUp() override {
        SkillsTest::SetUp();
        // The casts give both pointers one type; without them the braced list mixes PlayerUnit*
        // and MonsterUnit* and has no common element type.
        for (FightUnit* f : {static_cast<FightUnit*>(player), static_cast<FightUnit*>(mon)}) {
            f->Hp = f->MaxHp = 1e7f;
            f->Mp = f->MaxMp = 1e7f;
            f->PhysicalDef = f->MagicDef = 1e6f;
        }
    }
    // Edits the loaded skill table, then has the manager take the new values over; the edit alone
    // is not enough for its timers. A name that matches no row changes nothing and reports
    // nothing.
    void setCoolTime(const char* name, float seconds) {
        for (Skill& row : SaveLoadManager::instance->skillDataList.skill_list)
            if (row.skillName == name) row.coolTime = seconds;
        sm->RefreshCoolTimes();
    }
    // Matches the player's wording only. The monster's line reads "水史莱姆释放火球术…", which does not
    // contain "你释放火球术", so its casts are not counted.
    int fireballs() const { return w->Count("你释放火球术"); }
    // Steps an exact number of frames of equal length, so a test can say in which frame a timer
    // crosses its limit.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) w->scene.Frame(dt);
    }
};
}  // namespace

TEST_F(SkillLoop, ASkillFiresOnceEveryCoolTimeAndDropsTheRemainder) {
    give(player, kFireball, 10);
    setCoolTime("火球术", 5);
    startBattle();
    frames(16, 0.3f);
    EXPECT_EQ(fireballs(), 0);
    // Sixteen additions of 0.3f gather rounding error, hence a tolerance here, while the reset to
    // 0 below is compared as an exact value.
    EXPECT_NEAR(sm->玩家_火球术计时器, 4.8f, 1e-4);
    frames(1, 0.3f);  // 5.1 s: fires, and the 0.1 s beyond is lost
    EXPECT_EQ(fireballs(), 1);
    // This is the check that tells dropping from carrying over. With 0.1 s carried, the timer
    // would reach 4.9 after 16 more frames and still fire on the 17th, so the cast counts alone
    // would look the same.
    EXPECT_FLOAT_EQ(sm->玩家_火球术计时器, 0);
    frames(16, 0.3f);
    EXPECT_EQ(fireballs(), 1);
    frames(1, 0.3f);
    EXPECT_EQ(fireballs(), 2);
}

TEST_F(SkillLoop, TimersRunOnlyWhileFighting) {
    give(player, kFireball, 10);
    // With the timer already above the limit, a single update of the loop in a wrong state would
    // fire the skill and zero the timer.
    sm->玩家_火球术计时器 = 100;  // far past its cool time
    for (FightType t : {FightType::none, FightType::fightEnd, FightType::gameOver, FightType::gameVictory}) {
        w->fm->fightType = t;
        frames(50, 0.1f);
        EXPECT_FLOAT_EQ(sm->玩家_火球术计时器, 100) << int(t);
        EXPECT_FLOAT_EQ(sm->怪物_火球术计时器, 0) << int(t);
        EXPECT_EQ(fireballs(), 0);
    }
}

TEST_F(SkillLoop, ABattleStartResetsAllFortyTimers) {
    // The timer accessors return references, so they can be assigned in a chain. No frame runs
    // between the battle start and the checks, so exact zeros are expected.
    for (int id = 0; id < SkillManager::kSkillCount; ++id) sm->PlayerTimer(id) = sm->MonsterTimer(id) = 3;
    startBattle();
    for (int id = 0; id < SkillManager::kSkillCount; ++id) {
        EXPECT_FLOAT_EQ(sm->PlayerTimer(id), 0) << id;
        EXPECT_FLOAT_EQ(sm->MonsterTimer(id), 0) << id;
    }
}

TEST_F(SkillLoop, SilenceAndTimeStopFreezeOnlyTheirSide) {
    struct Row {
        const char* state;
        bool onPlayer;
    };
    for (Row r : {Row{"沉默", true}, Row{"时间暂停", true}, Row{"沉默", false}, Row{"时间暂停", false}}) {
        // Without a new world the timers and the state of the row before would still be there, and
        // the next side would seem frozen or ahead.
        SetUp();  // a fresh world per row
        startBattle();
        w->buffs->AddBuffByName(r.state, r.onPlayer ? player->entity : mon->entity, 100);
        // 50 frames of 0.02 s make 1 s, which is below every cool time, so no timer on the free
        // side restarts and all of them should read 1.0.
        frames(50, 0.02f);
        for (int id = 0; id < SkillManager::kSkillCount; ++id) {
            EXPECT_NEAR(sm->PlayerTimer(id), r.onPlayer ? 0 : 1.0f, 1e-4) << r.state << " " << id;
            EXPECT_NEAR(sm->MonsterTimer(id), r.onPlayer ? 1.0f : 0, 1e-4) << r.state << " " << id;
        }
    }
}

// Silence stops time from being added but not the comparison with the cool time. The timer stays
// at 4.5, which is past 4, so the skill fires and restarts from 0.
TEST_F(SkillLoop, ATimerPushedPastItsCoolTimeFiresEvenWhileSilenced) {
    give(player, kFireball, 10);
    startBattle();
    w->buffs->AddBuffByName("沉默", player->entity, 100);
    sm->玩家_火球术计时器 = 4.5f;  // cool time 4
    frames(1, 0.02f);
    EXPECT_EQ(fireballs(), 1);
    EXPECT_FLOAT_EQ(sm->玩家_火球术计时器, 0);
}

// The timers run for all ids, owned or not: after 5 s the fireball timer has restarted at 4 s and
// reads about 1. Ownership matters only at the moment of firing, where nothing is posted.
TEST_F(SkillLoop, SkillsTheSideDoesNotOwnRunTheirTimersAndDoNothing) {
    startBattle();
    frames(250, 0.02f);  // 5 s: the fireball's 4 s has passed on both sides
    EXPECT_NEAR(sm->玩家_火球术计时器, 1.0f, 0.03);  // restarted at 4 s, give or take a frame
    EXPECT_NEAR(sm->怪物_火球术计时器, 1.0f, 0.03);
    EXPECT_EQ(w->Count("火球术"), 0);
}

TEST_F(SkillLoop, TimeArtFiredEarlierInAFrameCountsForLaterSkills) {
    give(player, kTimeArt, 10)->skillType = "无";
    give(player, kDevourer, 1);
    startBattle();
    sm->玩家_时光之术计时器 = 14 - 0.01f;  // cool times: 14 and 10
    sm->玩家_吞噬者计时器 = 10 - 1.0f;
    frames(1, 0.02f);
    EXPECT_EQ(w->Count("你释放时光之术使所有技能吟唱时间缩短1.3秒"), 1);
    EXPECT_EQ(w->Count("你释放吞噬者"), 1);  // 9.02 + 1.3 reached 10 in the same frame
    EXPECT_FLOAT_EQ(sm->玩家_时光之术计时器, 0);
    EXPECT_FLOAT_EQ(sm->玩家_吞噬者计时器, 0);
}

// A shift is added to the timer, so a positive time brings the next cast nearer and a negative one
// delays it. There is no floor at zero: a shift of -3 on a fresh timer leaves -3.
TEST_F(SkillLoop, TheTimeShiftsLeaveTheTimeArtTimersAlone) {
    struct Row {
        bool playerSide;
        float time;
    };
    for (Row r : {Row{true, 2}, Row{false, 2}, Row{true, -3}, Row{false, -3}}) {
        sm->重置所有技能冷却时间();
        // 0.5 differs from zero and from both shifts, so a time art timer that was cleared or
        // moved would show. It has to be set after the reset.
        sm->玩家_时光之术计时器 = sm->怪物_时光之术计时器 = 0.5f;
        if (r.playerSide) sm->reduecePlayerSkillTime(r.time);
        else sm->redueceMonsterSkillTime(r.time);
        for (int id = 0; id < SkillManager::kSkillCount; ++id) {
            float moved = id == kTimeArt ? 0.5f : r.time;
            float still = id == kTimeArt ? 0.5f : 0;
            EXPECT_FLOAT_EQ(sm->PlayerTimer(id), r.playerSide ? moved : still) << id;
            EXPECT_FLOAT_EQ(sm->MonsterTimer(id), r.playerSide ? still : moved) << id;
        }
    }
}

// Both life and mana must be greater than the cost, not equal to it, so paying can never bring a
// fighter to exactly 0. At level 10 the costs are 10 + 9 = 19 and 20 + 18 = 38: 20 and 39 pass,
// while 19 or 38 fails.
TEST_F(SkillsTest, TheCostCheckIsStrictAndGrowsWithLevel) {
    struct Row {
        int lv;
        float hp, mp;
        bool passes;
    };
    // needHp 10 + 1 per level, needMp 20 + 2 per level.
    for (Row r : {Row{1, 11, 21, true}, Row{1, 10, 21, false}, Row{1, 11, 20, false}, Row{10, 20, 39, true},
                  Row{10, 19, 39, false}, Row{10, 20, 38, false}}) {
        build();
        SkillBase* s = give(player, 8, r.lv);
        // The costs are written after give(), which sets all four cost fields to zero.
        s->needHp = 10;
        s->growNeedHp = 1;
        s->needMp = 20;
        s->growNeedMp = 2;
        player->Hp = r.hp;
        player->Mp = r.mp;
        EXPECT_EQ(sm->验证释放技能是否满足(player->entity, s), r.passes) << r.lv << " " << r.hp << " " << r.mp;
        // Paying does not repeat the check: the cost is taken in the failing rows too, for example
        // 19 - 19 = 0 life. A caller has to check first.
        sm->减少技能消耗(player->entity, s);
        EXPECT_FLOAT_EQ(player->Hp, r.hp - (10 + float(r.lv - 1)));
        EXPECT_FLOAT_EQ(player->Mp, r.mp - (20 + 2 * float(r.lv - 1)));
    }
}

// The same skill is given twice at different levels, so the lookups must return the earlier entry
// of the fighter's list.
TEST_F(SkillsTest, LookupsFindTheFirstSkillByNameOrId) {
    SkillBase* a = give(mon, kFireball, 3);
    SkillBase* b = give(mon, kFireball, 7);
    give(mon, kDevourer, 2);
    EXPECT_TRUE(sm->FindSkillBaseByName("火球术", mon->entity));
    EXPECT_EQ(sm->FindSkillEntityByName("火球术", mon->entity), a->entity);
    EXPECT_EQ(sm->FindSkillEntityById(kFireball, mon->entity), a->entity);
    // 3 is the level of the first fireball, not an id the monster owns, so a mix-up of the two
    // fields would be noticed here.
    EXPECT_FALSE(sm->FindSkillBaseById(3, mon->entity));
    EXPECT_EQ(sm->FindSkillEntityByName("复苏之光", mon->entity), nullptr);
    // Found, not destroyed: the caller destroys it.
    Entity* grid = sm->DestorySkillGridByName("火球术", mon->entity);
    EXPECT_EQ(grid, a->entity);
    EXPECT_FALSE(grid->destroyed);
    auto list = sm->FindMonSkillIdLv(mon->entity);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].skillId, kFireball);
    EXPECT_EQ(list[1].skillLv, 7);
    EXPECT_EQ(list[2].skillId, kDevourer);
    (void)b;
    EXPECT_TRUE(sm->FindSameSkillById(kDevourer, mon->entity));
    // Cleared so that the message found below can only come from the failed lookup that follows.
    log.debug.clear();
    EXPECT_FALSE(sm->FindSameSkillById(0, mon->entity));
    EXPECT_NE(std::find(log.debug.begin(), log.debug.end(), "****错误为找相关技能ID"), log.debug.end());
    // Valid ids run from 0 to 19, so 20 is the first one past the end and gives null.
    EXPECT_EQ(sm->findSkill(20), nullptr);
}

TEST_F(SkillsTest, InitSkillReadsTheTableButNeverTheDevourersBaseDamage) {
    SkillBase* fire = give(player, kFireball, 4);
    SkillBase* dev = give(player, kDevourer, 4);
    EXPECT_EQ(fire->skillName, "火球术");
    EXPECT_EQ(fire->skillType, "魔法伤害");
    EXPECT_FLOAT_EQ(fire->coolTime, 4);
    EXPECT_FLOAT_EQ(fire->baseDamage, 17.5f);  // the table's
    EXPECT_EQ(fire->skillLV, 4);
    fire->baseDamage = 250;
    dev->baseDamage = 250;
    fire->initSkill();
    dev->initSkill();
    EXPECT_FLOAT_EQ(fire->baseDamage, 17.5f);
    EXPECT_FLOAT_EQ(dev->baseDamage, 250);
    EXPECT_EQ(dev->skillLV, 4);
    // The skill's own label and popup.
    w->scene.Frame(0.02f);
    auto* shape = dynamic_cast<SkillShape*>(fire);
    ASSERT_TRUE(shape && shape->Lv_name);
    EXPECT_EQ(shape->Lv_name->text, "【LV.4 火球术】");
    MesManager::instance->skill_Panle = w->scene.CreateEntity("技能面板");
    // Hidden first, so that an active panel afterwards proves the click opened it.
    MesManager::instance->skill_Panle->SetActive(false);
    ASSERT_TRUE(shape->onclick && shape->onclick->Click());
    EXPECT_TRUE(MesManager::instance->skill_Panle->activeSelf);
}

// Row i of the file belongs to entry i of the list, and it is applied only if both carry the same
// skill id. Changing the order of the list therefore makes old rows be skipped rather than land on
// another skill.
TEST_F(SkillsTest, TheSkillSpaceFileIsWrittenAndReadByPosition) {
    for (int id : {0, 1, 2}) {
        Entity* e = w->scene.CreateEntity("技能空间" + std::to_string(id));
        auto* s = e->AddComponent<SkillBase>();
        s->skillID = id;
        s->skillLV = id + 1;
        s->skillExp = 10.5f * float(id);
        sm->skill_Space_List.push_back(e);
    }
    sm->SaveSkillSpace();
    auto text = PersistentFiles::ReadAllText("skill_space.dat");
    ASSERT_TRUE(text);
    auto j = nlohmann::json::parse(*text);
    ASSERT_EQ(j["skill_list"].size(), 3u);
    EXPECT_EQ(j["skill_list"][2]["skillID"], 2);
    EXPECT_EQ(j["skill_list"][2]["skillLV"], 3);
    EXPECT_EQ(j["skill_list"][2]["skillExp"], 21);
    EXPECT_EQ(j["skill_list"][2]["skillName"], "");

    // The third row names another skill than the third entry: that entry alone stays.
    j["skill_list"][0]["skillLV"] = 9;
    j["skill_list"][1]["skillExp"] = 99;
    j["skill_list"][2]["skillID"] = 7;
    j["skill_list"][2]["skillLV"] = 50;
    PersistentFiles::WriteAllText("skill_space.dat", j.dump());
    sm->loadSkillSpace();
    auto entry = [&](int i) { return sm->skill_Space_List[size_t(i)]->GetComponent<SkillBase>(); };
    EXPECT_EQ(entry(0)->skillLV, 9);
    EXPECT_FLOAT_EQ(entry(1)->skillExp, 99);
    EXPECT_EQ(entry(2)->skillLV, 3);

    sm->delectSkillJson();
    EXPECT_FALSE(PersistentFiles::Exists("skill_space.dat"));
    sm->loadSkillSpace();  // missing: nothing changes
    EXPECT_EQ(entry(0)->skillLV, 9);
}

TEST_F(SkillsTest, SavedFightersGetTheirSkillsBackWithTheDevourersGrowth) {
    give(player, kFireball, 3);
    give(player, kDevourer, 2)->baseDamage = 60;
    give(mon, 9, 12);
    player->save_Player_Data();
    w->mm->save_Monster_Data();

    // Drops the old world, so the skills checked below can only come from the files. The fixture's
    // pointers now refer to the new fighters.
    build();
    player->load_Player_Data();
    w->mm->load_Monster_Data();
    w->scene.Frame(0.02f);  // first activation reads the table again
    ASSERT_EQ(player->mon_skill_list.size(), 2u);
    EXPECT_EQ(player->mon_skill_list[0]->skillName, "火球术");
    EXPECT_EQ(player->mon_skill_list[0]->skillLV, 3);
    EXPECT_EQ(player->mon_skill_list[1]->skillLV, 2);
    // The saved 60 has to survive two steps: being loaded, and the table read on first activation.
    EXPECT_FLOAT_EQ(player->mon_skill_list[1]->baseDamage, 60);
    for (SkillBase* s : player->mon_skill_list) EXPECT_EQ(s->entity->parent, player->skillGird);
    // The new world had already spawned a monster, so a count of one shows that loading replaces
    // the live monsters instead of adding to them.
    ASSERT_EQ(w->mm->live_mon_List.size(), 1u);
    auto* back = w->mm->live_mon_List[0]->GetComponent<FightUnit>();
    ASSERT_EQ(back->mon_skill_list.size(), 1u);
    EXPECT_EQ(back->mon_skill_list[0]->skillName, "血爆");
    EXPECT_EQ(back->mon_skill_list[0]->skillLV, 12);
}

TEST_F(SkillsTest, TheDumpShowsEachFightersSkillsAndTheTimers) {
    give(player, kDevourer, 2);
    sm->玩家_吞噬者计时器 = 1.5f;
    auto p = probe::DumpComponent(player);
    ASSERT_EQ(p["mon_skill_list"].size(), 1u);
    EXPECT_EQ(p["mon_skill_list"][0]["skillName"], "吞噬者");
    EXPECT_EQ(p["mon_skill_list"][0]["skillLV"], 2);
    // The value was set on the manager, not on the skill: the dump looks up the timer of the
    // owner's side for each skill.
    EXPECT_EQ(p["mon_skill_list"][0]["sideTimer"], 1.5);
    auto m = probe::DumpComponent(sm);
    EXPECT_EQ(m["玩家_吞噬者计时器"], 1.5);
    EXPECT_EQ(m["skill_Prefab_List_count"], 20);
}

TEST_F(SkillsTest, DemonKingsGetTheirSkillsAlsoWhenTheirPoolHandsThemOutAgain) {
    struct Row {
        int id;
        std::vector<int> skills;
    };
    for (const Row& r : {Row{100, {1, 5, 8, 9, 10, 11, 13, 14, 15, 16}}, Row{101, {1, 5, 8, 9, 3, 11, 13, 14, 15, 16}},
                         Row{105, {1, 5, 19, 9, 10, 11, 13, 14, 15, 16}}}) {
        // The second round spawns the same kind after its king went back to the pool. Skills left
        // over from the first life would make the list longer than the expected ten.
        for (int round = 0; round < 2; ++round) {
            MonsterUnit* king = w->Spawn(r.id, 300);
            ASSERT_NE(king, nullptr);
            w->Run(1.1f);
            std::vector<int> ids;
            for (SkillBase* s : king->mon_skill_list) {
                ids.push_back(s->skillID);
                EXPECT_EQ(s->skillLV, 100);
            }
            // Compares the order as well as the ids. King 101 has 3 where king 100 has 10, and
            // king 105 has 19 where king 100 has 8.
            EXPECT_EQ(ids, r.skills) << r.id << " round " << round;
            w->pools->monsterPool.KillMonster(r.id, king->entity);
            std::erase(w->mm->live_mon_List, king->entity);
        }
    }
    MonsterUnit* eye = w->Spawn(99, 300);
    w->Run(1.1f);
    ASSERT_EQ(eye->mon_skill_list.size(), 20u);
    for (int id = 0; id < 20; ++id) {
        EXPECT_EQ(eye->mon_skill_list[size_t(id)]->skillID, id);
        EXPECT_GE(eye->mon_skill_list[size_t(id)]->skillLV, 90);
        EXPECT_LE(eye->mon_skill_list[size_t(id)]->skillLV, 100);
    }
}

TEST_F(SkillsTest, GivingMonstersLifeAlsoGivesAbsoluteDefence) {
    w->mm->赋予怪物生命值();
    ASSERT_EQ(mon->mon_skill_list.size(), 1u);
    EXPECT_EQ(mon->mon_skill_list[0]->skillID, 19);
    EXPECT_EQ(mon->mon_skill_list[0]->skillLV, 1);
    EXPECT_FLOAT_EQ(mon->MaxHp, 5000);
}

// A monster made by floor generation: as many distinct skills as its level asks, near its level.
class SkillsOnTheFloor : public MapFixture {};

// Levels lie within 5 of the monster's own, cut to 1 to 100: level 1 gives 1 to 6, and level 99
// gives 94 to 100. The number of skills is exact.
TEST_F(SkillsOnTheFloor, NewMonstersGetDistinctSkillsNearTheirLevel) {
    struct Row {
        int lv, count, lo, hi;
    };
    for (Row r : {Row{1, 1, 1, 6}, Row{25, 3, 20, 30}, Row{99, 10, 94, 100}}) {
        for (int i = 0; i < 5; ++i) {
            Entity* m = map->生成怪物({1, 1}, r.lv);
            ASSERT_NE(m, nullptr);
            auto* u = unit(m);
            ASSERT_EQ(int(u->mon_skill_list.size()), r.count) << r.lv;
            // A set drops duplicates, so its size equals the skill count only if no id was drawn
            // twice.
            std::set<int> ids;
            for (SkillBase* s : u->mon_skill_list) {
                ids.insert(s->skillID);
                EXPECT_GE(s->skillLV, r.lo);
                EXPECT_LE(s->skillLV, r.hi);
                EXPECT_EQ(s->entity->parent, u->skillGird);
            }
            EXPECT_EQ(int(ids.size()), r.count);
        }
    }
}

TEST_F(SkillsTest, AWonRunDeletesTheSkillSpaceAndCountsTheDevourersLayers) {
    for (float layers : {0.0f, 130.0f}) {
        build();
        w->ui->新王加冕解释 = w->scene.CreateEntity("解释", w->ui->新王加冕界面)->AddComponent<Text>();
        w->map->魔王ID = 100;
        // The layers are the Devourer's baseDamage. In the first pass the player has no Devourer
        // at all, and the closing text must still report 0.
        if (layers > 0) give(player, kDevourer, 3)->baseDamage = layers;
        sm->SaveSkillSpace();
        ASSERT_TRUE(PersistentFiles::Exists("skill_space.dat"));
        MonsterUnit* king = w->Spawn(100, 30);
        king->StartFihgt();
        // Setting life below zero does nothing by itself; the death is noticed, and the win
        // handled, in the frame that follows.
        king->Hp = -3;
        w->scene.Frame(0.02f);
        ASSERT_EQ(w->fm->fightType, FightType::gameVictory);
        EXPECT_FALSE(PersistentFiles::Exists("skill_space.dat"));
        EXPECT_NE(w->ui->新王加冕解释->text.find(Format("\n吞噬者层数：{0}！", layers)), std::string::npos)
            << w->ui->新王加冕解释->text;
    }
}
