#include <gtest/gtest.h>

#include <functional>

#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_unit.h"
#include "map_support.h"

// Descending with a monster's info panel open must not leave a live button on a pooled monster.
TEST_F(MapFixture, DescendingClosesAnOpenMonsterPanel) {
    Entity* m = monsters->live_mon_List.front();
    auto* info = m->GetComponent<ShowMonsterUI>();
    ASSERT_NE(info, nullptr);
    info->OnTriggerEnter2D(player->GetComponent<Collider2D>());
    ASSERT_TRUE(info->怪物信息面板->activeSelf);
    ASSERT_TRUE(ui->is_open);
    beatLord();
    map->GoToNextLayers();
    EXPECT_FALSE(m->activeSelf);
    EXPECT_FALSE(info->怪物信息面板->activeSelf);
    EXPECT_FALSE(ui->is_open);
    EXPECT_EQ(map->map_layers, 2);
}

// The start button shows while the panel is open by touch: closed, the panel looks
// as a new one, whichever way it closed.
TEST_F(MapFixture, AClosedMonsterPanelHidesItsStartButton) {
    Entity* m = monsters->live_mon_List.front();
    auto* info = m->GetComponent<ShowMonsterUI>();
    ASSERT_NE(info, nullptr);
    const std::function<void()> closings[] = {
        [&] { info->close_panel(); },
        [&] { m->GetComponent<MonsterUnit>()->StartFihgt(); },
    };
    for (const auto& close : closings) {
        info->OnTriggerEnter2D(player->GetComponent<Collider2D>());
        ASSERT_TRUE(info->怪物信息面板->activeSelf);
        ASSERT_NE(info->开始战斗按钮, nullptr);
        EXPECT_TRUE(info->开始战斗按钮->activeSelf);
        close();
        EXPECT_FALSE(info->怪物信息面板->activeSelf);
        EXPECT_FALSE(info->开始战斗按钮->activeSelf);
        EXPECT_FALSE(ui->is_open);
        FightManager::instance->fightType = FightType::fightEnd;
    }
}

// Pools are found by id, whatever happened to the list since the last time.
TEST_F(MapFixture, PoolsAreFoundByIdAfterTheListChanges) {
    auto& list = tiles->tilePoolItems;
    ASSERT_GE(list.size(), 3u);
    auto idOf = [](TilePoolItem* item) { return item->tilePrefab->GetComponent<Tile>()->tileID; };
    int a = idOf(list[0]), b = idOf(list[1]);
    ASSERT_EQ(tiles->FindPoolByTileId(a), list[0]);
    ASSERT_EQ(tiles->FindPoolByTileId(b), list[1]);
    std::swap(list[0], list[1]);
    EXPECT_EQ(tiles->FindPoolByTileId(a), list[1]);
    EXPECT_EQ(tiles->FindPoolByTileId(b), list[0]);
    TilePoolItem* gone = list[0];
    list.erase(list.begin());
    EXPECT_EQ(tiles->FindPoolByTileId(b), nullptr);
    EXPECT_EQ(tiles->FindPoolByTileId(a), list[0]);
    list.insert(list.begin(), gone);
}
