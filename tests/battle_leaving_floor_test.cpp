// No battle goes on against a monster that has left the floor: descending is
// refused while a battle runs, idle hunting waits for it, and a battle whose
// monster goes back to its pool, is switched off or destroyed ends.
#include <algorithm>

#include "map_support.h"
#include "units_fixture.h"

namespace {
FightManager* fight() { return FightManager::instance; }

// The real main scene, with a fighter that outlives any battle.
class DescendDuringBattle : public MapFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        auto* p = player->GetComponent<FightUnit>();
        p->Hp = p->MaxHp = 1e9f;
        map->当前难度 = GetParam();
    }
    // An ordinary monster of the floor, in a battle that lasts; not a 水史莱姆,
    // whose 分裂 would bring it back from the kill the tests make.
    Entity* startBattle() {
        Entity* m = nullptr;
        for (Entity* e : monsters->live_mon_List)
            if (unit(e)->isLock == "no" && unit(e)->ID <= 98 && unit(e)->ID != 1) m = e;
        if (!m) return nullptr;
        unit(m)->Hp = unit(m)->MaxHp = 1e9f;
        m->GetComponent<MonsterUnit>()->StartFihgt();
        scene.Frame(0.02f);
        return m;
    }
};
}  // namespace

TEST_P(DescendDuringBattle, TheButtonIsRefusedUntilTheBattleEnds) {
    beatLord();
    Entity* m = startBattle();
    ASSERT_NE(m, nullptr);
    std::vector<Entity*> tilesBefore = map->tile_List;
    size_t monstersBefore = monsters->live_mon_List.size();

    press("GoToNextLayers");
    EXPECT_EQ(posted.back(), "<color=red>战斗中无法前往下一层！！！</color>");
    EXPECT_EQ(map->map_layers, 1);
    EXPECT_EQ(map->tile_List, tilesBefore);
    EXPECT_EQ(monsters->live_mon_List.size(), monstersBefore);
    EXPECT_EQ(gm->refreshChooseTimes, 0);
    EXPECT_TRUE(m->activeSelf);
    EXPECT_EQ(fight()->Monster, m);
    EXPECT_EQ(fight()->fightType, FightType::fighting);

    // The monster dies; now the way down is open.
    unit(m)->Hp = 0;
    step(0.1f, 0.02f);
    EXPECT_EQ(fight()->fightType, FightType::fightEnd);
    press("GoToNextLayers");
    EXPECT_EQ(map->map_layers, 2);
}

// Novice, and endless, where descending never waits for the lord.
INSTANTIATE_TEST_SUITE_P(Difficulties, DescendDuringBattle, ::testing::Values(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Difficulty" + std::to_string(info.param);
                         });

TEST(IdleDescentDuringBattle, WaitsForTheBattleThenDescends) {
    GameFolders folders;
    LogCapture log;
    Random::Seed(3);
    LoginManager::gameType = "开始游戏";
    Scene s;
    BuildMainScene(s);
    s.Start();
    s.Frame(0.02f);
    auto* mm = MonsterManager::instance;
    auto* map = MapManager::instance;
    auto* fm = fight();
    GameManager::instance->是否自动挖矿 = true;
    auto* p = fm->Player->GetComponent<FightUnit>();
    p->Hp = p->MaxHp = 1e9f;
    auto run = [&](float seconds) {
        for (int i = 0, n = int(seconds / 0.02f + 0.5f); i < n; ++i) s.Frame(0.02f);
    };

    mm->开始挂机();
    Entity* fought = fm->Monster;
    ASSERT_NE(fought, nullptr);
    auto* u = fought->GetComponent<FightUnit>();
    u->Hp = u->MaxHp = 1e9f;
    // The rest of the floor is gone and the fought monster is not on the list
    // (as a monster made in the battle would be): the floor looks empty.
    for (Entity* e : std::vector<Entity*>(mm->live_mon_List))
        if (e != fought) ObjectPoolManager::instance->monsterPool.KillMonster(e->GetComponent<FightUnit>()->ID, e);
    mm->live_mon_List.clear();

    run(6.1f);
    EXPECT_EQ(map->map_layers, 1);
    EXPECT_EQ(fm->Monster, fought);
    EXPECT_TRUE(fought->activeSelf);
    EXPECT_TRUE(mm->is_begin);

    u->Hp = 0;
    run(3.1f);
    EXPECT_EQ(map->map_layers, 2);
    run(1.6f);  // and hunting starts again on the new floor
    EXPECT_TRUE(mm->is_begin);
    EXPECT_EQ(fm->fightType, FightType::fighting);
    EXPECT_NE(fm->Monster, fought);
}

namespace {
enum class Gone { BackToPool, FloorCleared, SwitchedOff, Destroyed };

std::string GoneName(Gone g) {
    static const char* names[] = {"BackToPool", "FloorCleared", "SwitchedOff", "Destroyed"};
    return names[int(g)];
}

void PrintTo(Gone g, std::ostream* os) { *os << GoneName(g); }

class MonsterLeavesTheFloor : public UnitTest, public ::testing::WithParamInterface<Gone> {};
}  // namespace

TEST_P(MonsterLeavesTheFloor, EndsItsBattle) {
    MonsterUnit* m = w->Spawn(1, 5, {1, 0, 0});
    MonsterUnit* next = w->Spawn(2, 5, {2, 0, 0});
    m->Hp = m->MaxHp = next->Hp = next->MaxHp = 1e6f;
    m->StartFihgt();
    w->Run(0.5f);
    ASSERT_EQ(w->fm->Monster, m->entity);

    switch (GetParam()) {
        case Gone::BackToPool: w->pools->monsterPool.KillMonster(1, m->entity); break;
        case Gone::FloorCleared: w->mm->清理全部怪物(); break;
        case Gone::SwitchedOff: m->entity->SetActive(false); break;
        case Gone::Destroyed: w->scene.Destroy(m->entity); break;
    }
    Entity* gone = m->entity;  // compared, never used again: a destroyed one is freed
    w->scene.Frame(0.02f);
    EXPECT_EQ(w->fm->Monster, nullptr);
    EXPECT_EQ(w->fm->fightType, FightType::fightEnd);
    if (GetParam() == Gone::FloorCleared || GetParam() == Gone::Destroyed) {
        EXPECT_EQ(std::count(w->mm->live_mon_List.begin(), w->mm->live_mon_List.end(), gone), 0);
    }
    EXPECT_FALSE(w->fm->战斗面板->activeSelf);

    // Nothing attacks any more, the final moment never comes, no kill is paid.
    float hp = w->player->Hp, exp = w->player->Exp;
    w->Run(40);
    EXPECT_EQ(w->player->Hp, hp);
    EXPECT_EQ(w->player->Exp, exp);
    EXPECT_EQ(w->Count("触发最终时刻"), 0);

    // A new battle starts at once.
    if (GetParam() == Gone::FloorCleared) next = w->Spawn(2, 5, {2, 0, 0});
    next->StartFihgt();
    EXPECT_EQ(w->fm->Monster, next->entity);
    EXPECT_EQ(w->fm->fightType, FightType::fighting);
}

INSTANTIATE_TEST_SUITE_P(Ways, MonsterLeavesTheFloor,
                         ::testing::Values(Gone::BackToPool, Gone::FloorCleared, Gone::SwitchedOff, Gone::Destroyed),
                         [](const ::testing::TestParamInfo<Gone>& info) { return GoneName(info.param); });
