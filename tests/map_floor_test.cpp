// Floor building, descending and the difficulty panel, on the real main scene.
#include <map>
#include <set>
#include <utility>

#include "combat/monster_unit.h"
#include "map_support.h"

namespace {
bool isFloor(int id) { return id >= 0 && id <= 5; }
bool isFog(int id) { return id < 0; }
bool isMachine(int id) { return id == 20; }

using Cell = std::pair<int, int>;

// Holds the layout check that the tests below run after a floor is built, so a change to the
// builder has to keep these counts true for the first floor, later floors and endless floors
// alike.
class MapFloor : public MapFixture {
protected:
    // What every floor holds, whatever the difficulty.
    void expectFloorShape(const std::string& where) {
        // Tags failures below with the floor's label, since the same checks run for many floors in
        // one test.
        SCOPED_TRACE(where);
        std::set<Cell> floorCells;
        for (Entity* t : tilesWhere(isFloor)) {
            EXPECT_LE(std::abs(cx(t)), 4);
            EXPECT_LE(std::abs(cy(t)), 4);
            floorCells.insert({cx(t), cy(t)});
        }
        // The tile count alone would accept two tiles on one cell. With the bounds of -4 to 4 and
        // 81 distinct cells, the 9 by 9 square must be covered exactly once.
        EXPECT_EQ(tilesWhere(isFloor).size(), 81u);
        EXPECT_EQ(floorCells.size(), 81u);

        auto fog = tilesWhere(isFog);
        EXPECT_EQ(fog.size(), 192u);
        EXPECT_EQ(map->迷雾列表.size(), 192u);
        std::set<Cell> fogCells;
        for (Entity* t : fog) {
            // The ring is the larger of the two absolute coordinates, so a square ring r has 8 * r
            // cells. Rings 6, 8 and 10 give 48 + 64 + 80 = 192, so 192 distinct cells on these
            // rings means that none has a gap.
            int ring = std::max(std::abs(cx(t)), std::abs(cy(t)));
            EXPECT_TRUE(ring == 6 || ring == 8 || ring == 10) << cx(t) << "," << cy(t);
            // isFog accepts any negative id, so this adds the lower end: fog ids run from -6 to
            // -1.
            EXPECT_GE(idOf(t), -6);
            fogCells.insert({cx(t), cy(t)});
        }
        EXPECT_EQ(fogCells.size(), 192u);

        // Each listed tile is out of its pool exactly once.
        std::set<Entity*> unique(map->tile_List.begin(), map->tile_List.end());
        EXPECT_EQ(unique.size(), map->tile_List.size());
        size_t live = 0;
        for (auto* item : tiles->tilePoolItems) {
            live += item->liveTiles.size();
            // A tile is either live or dead in its pool, so the two lists must add up to the pool
            // size. A tile lost or returned twice breaks this sum, and a live tile that the map no
            // longer lists breaks the total below.
            EXPECT_EQ(int(item->liveTiles.size() + item->deadTiles.size()), item->poolSize);
        }
        EXPECT_EQ(live, map->tile_List.size());
        for (Entity* t : map->tile_List) EXPECT_TRUE(t->activeSelf);
    }
};

// The new game's first floor, then descents to floor 25 at every ordinary difficulty.
class MapFloorByDifficulty : public MapFloor, public ::testing::WithParamInterface<int> {
protected:
    // Gives each difficulty its own repeatable layout, with seeds 100 to 105.
    uint64_t seed() const override { return 100 + GetParam(); }
};

// L is the floor being left, not the one being built. Difficulty 3 leaving floor 2 adds 12 * 2 =
// 24 levels. Index 6, the endless mode, adds nothing here because its levels come from another
// rule.
int levelAdded(int difficulty, int L) {
    static const int perFloor[] = {0, 2, 4, 12, 20, 28, 0};
    return perFloor[difficulty] * L;
}
}  // namespace

// Checks floor 1 as built by the new game, then goes down 24 times, and last asks for a floor
// beyond 25. The loop relies on each descent being complete, so the floor number is asserted
// before anything else is read.
TEST_P(MapFloorByDifficulty, EveryFloorKeepsItsShapeLordAndLevels) {
    int difficulty = GetParam();
    EXPECT_EQ(map->map_layers, 1);
    expectFloorShape("floor 1");
    ASSERT_EQ(lords().size(), 1u);
    for (Entity* m : monsters->live_mon_List) {
        auto* u = unit(m);
        EXPECT_GE(u->ID, 1);
        EXPECT_LE(u->ID, 18);
        if (u->isLock == "yes") {
            EXPECT_GE(u->LV, 4);
            EXPECT_LE(u->LV, 12);
        } else if (std::max(std::abs(cx(m)), std::abs(cy(m))) <= 2) {
            // Monsters in the 5 by 5 block around the centre, where the player starts, must be
            // level 1. The lord is tested first because it keeps its higher range even inside that
            // block.
            EXPECT_EQ(u->LV, 1);
        } else {
            EXPECT_GE(u->LV, 1);
            EXPECT_LE(u->LV, 9);
        }
    }

    // Set only after the checks of floor 1, so it first takes effect on the floors built by the
    // descents.
    map->当前难度 = difficulty;
    for (int L = 1; L <= 24; ++L) {
        // The lord has to go first, because outside the endless mode a living one makes
        // GoToNextLayers refuse and leave the floor number as it was.
        beatLord();
        map->GoToNextLayers();
        ASSERT_EQ(map->map_layers, L + 1);
        EXPECT_FALSE(map->is_begin);
        EXPECT_EQ(posted.back(), "新的地下城区域出现了！");
        EXPECT_EQ(player->position(), (Vec3{0, 0, 0}));
        std::string where = "floor " + std::to_string(L + 1);
        expectFloorShape(where);
        SCOPED_TRACE(where);

        auto lord = lords();
        ASSERT_EQ(lord.size(), 1u);
        // The cell is drawn from -4 up to but not including 4, so a lord can stand on row or
        // column -4 but not on 4.
        EXPECT_LT(cx(lord[0]), 4);
        EXPECT_LT(cy(lord[0]), 4);
        if (L == 2) {
            // Built from floor 2's rule: 3 … 14, the lord 5 more, then the difficulty's levels.
            for (Entity* m : monsters->live_mon_List) {
                // Takes the additions off again to get the rolled level. At difficulty 3 a lord of
                // level 40 gives 40 - 24 - 5 = 11, which lies within 3 to 14.
                int base = unit(m)->LV - levelAdded(difficulty, L) - (unit(m)->isLock == "yes" ? 5 : 0);
                EXPECT_GE(base, 3);
                EXPECT_LE(base, 14);
            }
        }
        auto king = kings();
        if (L + 1 < 25) {
            EXPECT_TRUE(king.empty());
        } else if (!king.empty()) {
            // Absent only when its cell fell on the centre.
            ASSERT_EQ(king.size(), 1u);
            EXPECT_EQ(unit(king[0])->ID, map->魔王ID);
            EXPECT_EQ(unit(king[0])->LV, map->根据当前难度赋予BOSS等级());
            // On ordinary difficulties the king stands beside the floor's lord and does not carry
            // the lock mark. In the endless mode the king is the lord and does carry it.
            EXPECT_EQ(unit(king[0])->isLock, "no");
            EXPECT_LT(cx(king[0]), 4);
            EXPECT_LT(cy(king[0]), 4);
            EXPECT_NE((Cell{cx(king[0]), cy(king[0])}), (Cell{cx(lord[0]), cy(lord[0])}));
        }
    }
    EXPECT_EQ(gm->refreshChooseTimes, 24);

    // Floor 25 is the last.
    beatLord();
    // The last lord is already beaten here, so the refusal that follows can only come from the
    // floor limit.
    size_t before = map->tile_List.size();
    map->GoToNextLayers();
    EXPECT_EQ(posted.back(), "<color=red>当前为最后一层！！！</color>");
    EXPECT_EQ(map->map_layers, 25);
    EXPECT_EQ(map->tile_List.size(), before);
}

// The upper end of Range is excluded, so this runs difficulties 0 to 5. Difficulty 6 is endless
// and has its own test, since its kings and levels follow other rules.
INSTANTIATE_TEST_SUITE_P(MapDifficulties, MapFloorByDifficulty, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Difficulty" + std::to_string(info.param);
                         });

TEST_F(MapFloor, DescentWaitsForTheLord) {
    std::vector<Entity*> before = map->tile_List;
    press("GoToNextLayers");  // the on-screen button
    EXPECT_EQ(posted.back(), "<color=red>请击杀区域领主！！！</color>");
    EXPECT_EQ(map->map_layers, 1);
    // Compares the pointers in order, so a floor rebuilt with the same number of tiles would still
    // fail.
    EXPECT_EQ(map->tile_List, before);
    EXPECT_EQ(gm->refreshChooseTimes, 0);
}

TEST_F(MapFloor, LeavingAFloorParksTheMachineAndReleasesTheRest) {
    auto machine = tilesWhere(isMachine);
    ASSERT_LE(machine.size(), 1u);
    if (machine.empty()) GTEST_SKIP() << "the machine's cell fell on the centre with this seed";
    // A copy, because the descent changes the map's own list.
    std::vector<Entity*> old = map->tile_List;
    beatLord();
    map->GoToNextLayers();
    // Row 5 lies between the floor, which ends at 4, and the first fog ring at 6, so the parked
    // machine shares no cell with either.
    EXPECT_EQ(machine[0]->position(), (Vec3{2, 5, 0}));
    EXPECT_TRUE(machine[0]->activeSelf);
    EXPECT_EQ(std::count(map->tile_List.begin(), map->tile_List.end(), machine[0]), 1);
    for (Entity* t : old)
        if (t != machine[0]) {
            // A released tile may be drawn from its pool again for the new floor, so being active
            // is fine as long as it is listed. An active tile outside the list would be left over
            // from the old floor.
            EXPECT_TRUE(!t->activeSelf || std::count(map->tile_List.begin(), map->tile_List.end(), t));
        }
    expectFloorShape("floor 2");
}

TEST_F(MapFloor, FirstFloorMachineStandsOnTheSecondCell) {
    // The same draws the builder makes first: the lord's cell, then a different second one.
    auto pick = [] { return Cell{Random::Range(-4, 4), Random::Range(-4, 4)}; };
    std::vector<uint64_t> chosen;
    bool centreSecond = false, centreLord = false;
    for (uint64_t s = 1; s < 5000 && chosen.size() < 6; ++s) {
        Random::Seed(s);
        // Braces evaluate their items from left to right, so x is drawn before y. The builder must
        // draw in this same order, or the predicted cells are wrong.
        Cell lord = pick(), second = pick();
        while (second == lord) second = pick();
        bool cs = second == Cell{0, 0}, cl = lord == Cell{0, 0};
        // Takes the first seed for each centre case, and ordinary seeds only while fewer than four
        // are chosen, which leaves room for both centre cases within six. Each centre case comes
        // up in roughly one seed of 64, so the search has to go well past the first few.
        if ((cs && !centreSecond) || (cl && !centreLord) || (!cs && !cl && chosen.size() < 4)) {
            chosen.push_back(s);
            centreSecond |= cs;
            centreLord |= cl;
        }
    }
    ASSERT_TRUE(centreSecond && centreLord);
    for (uint64_t s : chosen) {
        SCOPED_TRACE("seed " + std::to_string(s));
        emptyFloor();
        Random::Seed(s);
        Cell lord = pick(), second = pick();
        while (second == lord) second = pick();
        // Seeds again because the prediction above has used up the draws. Without this the builder
        // would start further along the sequence and choose other cells.
        Random::Seed(s);
        map->CreateMapMonster(3, 3);  // the sizes are ignored

        expectFloorShape("rebuilt floor 1");
        auto machine = tilesWhere(isMachine);
        if (second == Cell{0, 0}) {
            EXPECT_TRUE(machine.empty());
        } else {
            ASSERT_EQ(machine.size(), 1u);
            EXPECT_EQ((Cell{cx(machine[0]), cy(machine[0])}), second);
            // Nothing else was rolled there.
            for (Entity* m : monsters->live_mon_List) EXPECT_NE((Cell{cx(m), cy(m)}), second);
            for (Entity* t : map->tile_List)
                if (idOf(t) > 5 && t != machine[0]) {
                    // Only ids above 5 are compared, because the ordinary floor tile under the
                    // machine belongs there.
                    EXPECT_NE((Cell{cx(t), cy(t)}), second);
                }
        }
        auto l = lords();
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ((Cell{cx(l[0]), cy(l[0])}), lord);  // on the centre too, where the player starts
    }
}

TEST_F(MapFloor, EndlessKingsComeRoundAndDoNotHoldTheDescent) {
    map->当前难度 = 6;
    // The king's id goes up by one per descent and returns to 99 after 104, so eight descents
    // cover one full round and the start of the next.
    const int order[] = {99, 100, 101, 102, 103, 104, 99, 100};
    for (int i = 0; i < 8; ++i) {
        int L = map->map_layers;
        map->GoToNextLayers();  // the king of the floor still lives
        ASSERT_EQ(map->map_layers, L + 1);
        expectFloorShape("endless floor " + std::to_string(L + 1));
        auto king = kings();
        ASSERT_EQ(king.size(), 1u);
        EXPECT_EQ(unit(king[0])->ID, order[i]);
        EXPECT_EQ(unit(king[0])->isLock, "yes");
        EXPECT_EQ(lords(), king);
        EXPECT_EQ(unit(king[0])->LV, 35 * L);
        EXPECT_NE((Cell{cx(king[0]), cy(king[0])}), (Cell{0, 0}));
        EXPECT_LT(cx(king[0]), 4);
        EXPECT_LT(cy(king[0]), 4);
        int e = 35 * L;
        for (Entity* m : monsters->live_mon_List) {
            if (m == king[0]) continue;
            // The conversion to int drops the fraction towards zero. For L = 1, e is 35 and a
            // tenth is 3.5, cut to 3, so levels run from 32 to 37 with the upper bound 38
            // excluded.
            EXPECT_GE(unit(m)->LV, e + int(-0.1f * float(e)));
            EXPECT_LT(unit(m)->LV, std::max(e + int(0.1f * float(e)), e + 1));
        }
    }
    EXPECT_EQ(gm->refreshChooseTimes, 8);
}

TEST_F(MapFloor, BossLevels) {
    const int byDifficulty[] = {70, 150, 200, 400, 600, 800, 0, 0};
    for (int d = 0; d <= 7; ++d) {
        map->当前难度 = d;
        EXPECT_EQ(map->根据当前难度赋予BOSS等级(), byDifficulty[d]) << d;
    }
    map->当前难度 = 6;
    // Pairs of floor and level on both sides of each step: 35 per floor up to 39 (39 * 35 = 1365),
    // 70 per floor from 40 (40 * 70 = 2800, 59 * 70 = 4130) and 105 at floor 60 (6300).
    const std::pair<int, int> endless[] = {{1, 35}, {39, 1365}, {40, 2800}, {59, 4130}, {60, 6300}};
    for (auto [L, E] : endless) {
        map->map_layers = L;
        EXPECT_EQ(map->无尽模式赋予BOSS等级(), E) << L;
    }
    map->当前难度 = 5;
    // The floor is still 60 from the loop, so the 0 comes from the difficulty alone.
    EXPECT_EQ(map->无尽模式赋予BOSS等级(), 0);
}

TEST_F(MapFloor, MonsterLevelRangesByFloor) {
    struct Row {
        float L;
        int lo, hi;
    };
    // Floors 1 to 3 have ranges of their own. The later rows fit 4 * L - 3 to 4 * L + 2, so floor
    // 10 gives 37 to 42, and floor 25 would reach 102 but is capped at 100.
    const Row rows[] = {{1, 1, 9}, {2, 3, 14}, {3, 7, 19}, {4, 13, 18}, {10, 37, 42}, {24, 93, 98}, {25, 97, 100}};
    for (const Row& r : rows) {
        std::map<int, int> seen;
        for (int i = 0; i < 3000; ++i) seen[map->RadomMonsterLv(r.L)]++;
        EXPECT_EQ(seen.begin()->first, r.lo) << r.L;
        EXPECT_EQ(seen.rbegin()->first, r.hi) << r.L;
        // The map keeps its keys sorted, so its ends are the lowest and highest level seen. This
        // count then shows that no level between them was missed, which needs enough draws for the
        // widest range of 13.
        EXPECT_EQ(int(seen.size()), r.hi - r.lo + 1) << r.L;
        if (r.L == 1) {
            EXPECT_GT(seen[1], 2 * seen[5]);  // -1, 0 and 1 all give 1
        }
    }
    EXPECT_EQ(map->RadomMonsterLv(26), 0);
    EXPECT_EQ(map->RadomMonsterLv(100), 0);
}

TEST_F(MapFloor, SkillCountAndSkillLevel) {
    const std::pair<int, int> counts[] = {{0, 1},  {1, 1},  {9, 1},  {10, 2}, {19, 2}, {20, 3}, {39, 4}, {40, 5},
                                          {55, 6}, {69, 7}, {70, 8}, {89, 9}, {90, 10}, {100, 10}, {800, 10}};
    // The rows fit lv / 10 + 1 in whole numbers, capped at 10: level 39 gives 4, level 40 gives 5,
    // and from level 90 on it stays at 10.
    for (auto [lv, n] : counts) EXPECT_EQ(map->GetSkillCountByLv(lv), n) << lv;
    struct Row {
        int lv, lo, hi;
    };
    // The skill level lies within 5 of the monster's level, held between 1 and 100. Level 1
    // therefore gives 1 to 6, and level 300 always gives 100.
    for (const Row& r : {Row{1, 1, 6}, Row{50, 45, 55}, Row{100, 95, 100}, Row{300, 100, 100}}) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) seen.insert(map->RadomMonsterSkillLv(r.lv));
        EXPECT_EQ(*seen.begin(), r.lo) << r.lv;
        EXPECT_EQ(*seen.rbegin(), r.hi) << r.lv;
    }
}

TEST_F(MapFloor, DifficultyAddsLevelsByFloor) {
    emptyFloor();
    map->map_layers = 10;
    // Base level 40 plus the difficulty's step times floor 10, so difficulty 3 gives 40 + 12 * 10
    // = 160.
    const int finalLevel[] = {40, 60, 80, 160, 240, 320, 40};
    for (int d = 0; d <= 6; ++d) {
        map->当前难度 = d;
        Entity* m = map->生成怪物({1, 1}, 40);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->position(), (Vec3{1, 1, 0}));
        EXPECT_EQ(monsters->live_mon_List.back(), m);
        map->根据难度赋予怪物遗物(m);
        auto* u = unit(m);
        EXPECT_EQ(u->LV, finalLevel[d]) << d;
        // Stats follow the new level.
        MonsterUnit fresh;
        // The level is set before the row is applied, so this unit's stats are worked out for the
        // final level. The spawned monster must match them, which fails if it keeps the stats of
        // level 40.
        fresh.LV = finalLevel[d];
        fresh.ApplyRow(MonsterManager::findMonsterData(u->ID));
        EXPECT_FLOAT_EQ(u->MaxHp, fresh.MaxHp) << d;
        EXPECT_FLOAT_EQ(u->PhysicalAtk, fresh.PhysicalAtk) << d;
    }
}

TEST_F(MapFloor, ContactBoxesWakeOnlyNearThePlayer) {
    // The boxes are switched during a frame, so one has to run before they are read, and another
    // after the player moves.
    scene.Frame(0.02f);
    for (Entity* t : map->tile_List) {
        auto* box = t->GetComponent<Collider2D>();
        if (idOf(t) <= 6) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->enabled, Distance(player->position(), t->position()) <= 2.0f);
    }
    // Every tile lies within 10 of the centre on each axis, so from here all of them are far
    // beyond the reach of 2.
    player->SetPosition({30, 30, 0});
    scene.Frame(0.02f);
    for (Entity* t : map->tile_List)
        if (auto* box = t->GetComponent<Collider2D>()) {
            EXPECT_FALSE(box->enabled);
        }
}

TEST_F(MapFloor, DemonKingSummonOnlyOnTheLastFloor) {
    size_t before = monsters->live_mon_List.size();
    for (int floor : {1, 12, 24}) {
        map->map_layers = floor;
        posted.clear();
        press("延迟创造BOSS");  // the on-screen button says why nothing comes
        EXPECT_EQ(monsters->live_mon_List.size(), before);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted.back(), "<color=red>魔王只在第25层出现，到了第25层才能召唤魔王！</color>");
    }
    posted.clear();

    map->map_layers = 25;
    map->当前难度 = 3;
    map->魔王ID = 102;
    map->延迟创造BOSS();
    auto king = kings();
    ASSERT_EQ(king.size(), 1u);
    EXPECT_EQ(unit(king[0])->ID, 102);
    EXPECT_EQ(unit(king[0])->LV, 400);
    EXPECT_EQ(king[0]->position(), (Vec3{0, 0, 0}));
    // A second call brings the same king back to the centre.
    king[0]->SetPosition({2, 2, 0});
    map->延迟创造BOSS();
    // Comparing the whole list shows that the second call moved the existing king and did not add
    // another.
    EXPECT_EQ(kings(), king);
    EXPECT_EQ(king[0]->position(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(posted.empty());
}

TEST_F(MapFloor, TileLookups) {
    for (int id : {-6, -1, 0, 5, 9, 10, 11, 12, 13, 20, 99}) {
        Entity* t = map->findTilePrefabById(id);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(idOf(t), id);
        EXPECT_TRUE(t->isTemplate);
    }
    EXPECT_EQ(map->findTilePrefabById(7), nullptr);
    Entity* first = nullptr;
    for (Entity* t : map->tile_List)
        if (idOf(t) == 0) {
            first = t;
            break;
        }
    // The lookup gives the first match in list order, a placed tile and not the template that
    // findTilePrefabById returns.
    EXPECT_EQ(map->findTileById(0), first);
    EXPECT_EQ(map->findTileById(8), nullptr);  // ids 6 to 8 are never placed

    EXPECT_EQ(map->CreateTileById(7, {0, 0}), nullptr);
    EXPECT_NE(std::find(log.debug.begin(), log.debug.end(), "***************错误无相关地砖对象池预制体"),
              log.debug.end());
    EXPECT_TRUE(log.HasError("找不到地砖ID名为 7 地砖怪物池！"));
}

TEST_F(MapFloor, DifficultyPanelSetsTheDifficultyAndCloses) {
    ASSERT_NE(ui->难度选择界面, nullptr);
    EXPECT_TRUE(ui->难度选择界面->activeSelf);  // opened by the new game
    for (int d : {4, 0, 6, 2, 5, 1, 3}) {
        // Reopened each round because choosing closes the panel. No two neighbouring values in the
        // list are equal, so a button that did nothing would show.
        ui->打开难度选择界面();
        press("选择难度_" + std::to_string(d));
        EXPECT_EQ(map->当前难度, d);
        EXPECT_FALSE(ui->难度选择界面->activeSelf);
    }
}

TEST_F(MapFloor, MonsterTemplatesAndPools) {
    ASSERT_EQ(monsters->mom_Prefab.size(), 25u);
    for (int id : {1, 3, 18, 99, 105}) {
        Entity* t = monsters->findMonPrefab(id);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(t->tag, "Monster");
        // Asserted, not just expected, because the next lines index children 1 and 2.
        ASSERT_GE(t->children.size(), 3u);
        EXPECT_NE(t->children[1]->GetComponent<Canvas>(), nullptr);
        EXPECT_FALSE(t->children[2]->activeSelf);
        auto* item = t->GetComponent<MonsterPoolItem>();
        EXPECT_EQ(item->poolSize, id >= 99 ? 5 : 30);
    }
    // Each copy carries its own grids.
    Entity* a = ObjectPoolManager::instance->monsterPool.SpawnMonster(5);
    Entity* b = ObjectPoolManager::instance->monsterPool.SpawnMonster(5);
    ASSERT_TRUE(a && b);
    // The grid pointers must lead to the copy's own children. If they still pointed into the
    // template, all copies would share one set of grids.
    EXPECT_EQ(unit(a)->skillGird, a->Find("技能栏"));
    EXPECT_EQ(unit(b)->talentGird, b->Find("天赋栏"));
    EXPECT_EQ(unit(b)->relicsGird, b->Find("遗物栏"));
    EXPECT_NE(unit(a)->skillGird, unit(b)->skillGird);
}

// The hunter's quest asks for ten greedy chests: they must turn up, but rarely.
TEST_F(MapFloor, GreedyChestsAreRareButPlaced) {
    emptyFloor();
    std::map<int, int> kinds;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        Entity* m = map->生成怪物({1, 1}, 5);
        ASSERT_NE(m, nullptr);
        kinds[unit(m)->ID] += 1;
        // Returns the monster before the next draw, since an ordinary kind has only 30 copies in
        // its pool and the loop makes 3000.
        monsters->清理全部怪物();
    }
    // One in 54 gives about 55 of the 3000 draws, while the limit is 15, so chance alone should
    // not fail this.
    EXPECT_GT(kinds[3], kDraws / 200);        // about one in 54
    EXPECT_LT(kinds[3], kinds[4] / 2);        // far rarer than an ordinary kind
    EXPECT_EQ(kinds.size(), 18u);
}
