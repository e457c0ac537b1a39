/*
 * Checks how the monster manager handles the whole floor: saving and loading it, choosing a target
 * by level, giving every live monster the same life and mana, and switching contact boxes by
 * distance. Monsters enter through w->Spawn and are then followed in live_mon_List, whose order
 * the save test relies on. That test also reloads the world between saving and loading, so the
 * restored values have to come from the file.
 */
#include <set>

#include "units_fixture.h"

namespace {
using MonsterManagerTest = UnitTest;

struct Placed {
    int kind, lv;
    Vec3 pos;
    const char* lock;
};
// Kind 1 appears twice with different levels and places, so two records swapped on loading would
// be noticed. One monster is a lord and one a demon king.
const Placed kFloor[] = {
    {2, 7, {-3, 4, 0}, "no"},
    {1, 12, {2, -1, 0}, "yes"},
    {100, 40, {4, 4, 0}, "no"},
    {1, 3, {-4, -4, 0}, "no"},
};
}  // namespace

TEST_F(MonsterManagerTest, LiveMonstersSaveAndLoadInOrder) {
    std::vector<MonData> before;
    for (auto& c : kFloor) {
        MonsterUnit* m = w->Spawn(c.kind, c.lv, c.pos);
        m->isLock = c.lock;
        m->Hp = m->MaxHp - 12.5f;  // saved stats stand; the table is not asked again
        m->PhysicalAtk += 1000;
        m->Exp = 4;
        // Adding the level gives each monster its own value, here 84, 89, 117 and 80, so a value
        // read from the wrong record shows up.
        m->DropExp = 77 + c.lv;
    }
    // The expected records are copied in list order, so index i means the same monster before and
    // after loading. The drop experience and the lord flag are set separately on top of what
    // RecordOf returns.
    for (Entity* e : w->mm->live_mon_List) {
        auto* u = e->GetComponent<FightUnit>();
        MonData d = PlayerUnit::RecordOf(*u);
        d.monDropExp = u->DropExp;
        d.isLock = u->isLock;
        before.push_back(d);
    }
    w->mm->save_Monster_Data();

    Reload();
    MonsterUnit* stray = w->Spawn(3, 9);  // whatever stands on the floor goes back to the pool
    w->mm->load_Monster_Data();
    EXPECT_TRUE(w->InPool(stray));
    ASSERT_EQ(w->mm->live_mon_List.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        auto* u = w->mm->live_mon_List[i]->GetComponent<MonsterUnit>();
        const MonData& d = before[i];
        EXPECT_EQ(u->ID, d.monID) << i;
        EXPECT_EQ(u->Name, d.monName);
        EXPECT_EQ(u->LV, d.monLV);
        EXPECT_EQ(u->Hp, d.monHp);
        EXPECT_EQ(u->MaxHp, d.MaxHp);
        EXPECT_EQ(u->Mp, d.monMp);
        EXPECT_EQ(u->MaxMp, d.MaxMp);
        EXPECT_EQ(u->PhysicalAtk, d.monPhysicalAtk);
        EXPECT_EQ(u->PhysicalDef, d.monPhysicalDef);
        EXPECT_EQ(u->MagicAtk, d.monMagicAtk);
        EXPECT_EQ(u->MagicDef, d.monMagicDef);
        EXPECT_EQ(u->Exp, 4);
        EXPECT_EQ(u->needExp, d.needExp);
        EXPECT_EQ(u->DropExp, d.monDropExp);
        EXPECT_EQ(u->isLock, kFloor[i].lock);
        EXPECT_EQ(u->entity->position(), kFloor[i].pos);
        EXPECT_TRUE(u->entity->activeSelf);
    }
    EXPECT_TRUE(w->mm->lock_live());
}

// A load that fails must not clear the floor first. The first attempt finds no file and the second
// finds JSON that breaks off in the middle; the one monster survives both. Saving then replaces
// the damaged file, and deleting removes it.
TEST_F(MonsterManagerTest, MissingOrDamagedFileKeepsTheFloor) {
    w->Spawn(1, 3);
    w->mm->load_Monster_Data();
    EXPECT_EQ(w->mm->live_mon_List.size(), 1u);
    PersistentFiles::WriteAllText("liveMonster.dat", "{\"live_mon\":[{");
    w->mm->load_Monster_Data();
    EXPECT_EQ(w->mm->live_mon_List.size(), 1u);
    w->mm->save_Monster_Data();
    w->mm->delectMonsterJson();
    EXPECT_FALSE(PersistentFiles::Exists("liveMonster.dat"));
}

// A candidate must be strictly below the given level: with 10, level 10 is refused and level 9
// accepted. With no candidate the result is null and no monster is marked as a target.
TEST_F(MonsterManagerTest, FutureMachineNeverPicksLordKingFoeOrStrongerOnes) {
    MonsterUnit* lord = w->Spawn(1, 2);
    lord->isLock = "yes";
    w->Spawn(100, 2);                      // a demon king
    MonsterUnit* foe = w->Spawn(2, 2);     // the one in battle
    w->Spawn(3, 10);                       // the machine's own level
    w->Spawn(3, 20);                       // above it
    foe->StartFihgt();
    EXPECT_EQ(w->mm->findMonByRobotLv(10), nullptr);
    for (Entity* e : w->mm->live_mon_List) EXPECT_FALSE(e->GetComponent<MonsterUnit>()->is_target);

    MonsterUnit* a = w->Spawn(2, 9);
    MonsterUnit* b = w->Spawn(1, 1);
    std::set<Entity*> picked;
    // Being marked already doesn't rule a monster out, so the same two can be drawn 40 times. With
    // even draws, the chance of missing one of them entirely is about 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        Entity* e = w->mm->findMonByRobotLv(10);
        ASSERT_TRUE(e == a->entity || e == b->entity);
        EXPECT_TRUE(e->GetComponent<MonsterUnit>()->is_target);
        picked.insert(e);
    }
    EXPECT_EQ(picked.size(), 2u);  // drawn among all candidates
}

// Levels 3 and 30 start from different stats but must end with identical values, both current and
// maximum.
TEST_F(MonsterManagerTest, GiveMonstersLife) {
    w->Spawn(1, 3);
    w->Spawn(2, 30);
    w->mm->赋予怪物生命值();
    for (Entity* e : w->mm->live_mon_List) {
        auto* u = e->GetComponent<FightUnit>();
        EXPECT_EQ(u->Hp, 5000);
        EXPECT_EQ(u->MaxHp, 5000);
        EXPECT_EQ(u->Mp, 300);
        EXPECT_EQ(u->MaxMp, 300);
    }
}

TEST_F(MonsterManagerTest, ContactBoxesOnlyNearThePlayer) {
    MonsterUnit* near = w->Spawn(1, 3, {0, 2, 0});  // distance 2
    // This one stands at the square root of 5, about 2.24, from the player. The limit therefore
    // lies between 2, which still counts as near, and 2.24.
    MonsterUnit* far = w->Spawn(1, 3, {2, 1, 0});
    w->scene.Frame(0.02f);
    EXPECT_TRUE(near->GetComponent<Collider2D>()->enabled);
    EXPECT_FALSE(far->GetComponent<Collider2D>()->enabled);
}
