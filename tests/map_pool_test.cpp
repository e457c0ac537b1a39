#include <gtest/gtest.h>

#include "combat/fight_manager.h"
#include "combat/info_panels.h"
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
