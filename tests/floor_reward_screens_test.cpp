// The floor reward panel after a descent, drawn with the shipped pictures at
// three window sizes and written to the temp folder ("slime-screens").
#include "combat/fight_unit.h"
#include "map/map_manager.h"
#include "meta/floor_rewards_manager.h"
#include "screen_fixture.h"

namespace {
class FloorRewardScreens : public FloorScreen {
protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }
};
}  // namespace

TEST_P(FloorRewardScreens, TheOffersShowTheirIconsNamesAndButtons) {
    for (Entity* m : MonsterManager::instance->live_mon_List) m->GetComponent<FightUnit>()->isLock = "no";
    MapManager::instance->GoToNextLayers();
    Step(0.2f);
    auto* panel = FloorRewardsManager::instance->OpenPanel();
    ASSERT_NE(panel, nullptr);
    auto px = Shot("floor_rewards");
    int shown = 0;
    for (Entity* e : panel->奖励选项列表) {
        if (!e->activeSelf) continue;
        ++shown;
        auto* offer = e->GetComponent<FloorChoose>();
        EXPECT_FALSE(offer->name_text->text.empty());
        // The icon is drawn: its box holds more than the card's own colour.
        Rect r = screenOf(e->Find("图标"));
        EXPECT_GT(r.w, 24) << "an icon big enough to see";
        Px card = at(px, W, int(r.x + 2), int(r.y + r.h / 2));
        Px mid = at(px, W, int(r.x + r.w / 2), int(r.y + r.h * 0.55f));
        EXPECT_FALSE(std::abs(card.r - mid.r) < 8 && std::abs(card.g - mid.g) < 8 && std::abs(card.b - mid.b) < 8)
            << offer->chooseID;
    }
    EXPECT_EQ(shown, 3);
    // Re-rolling, then taking one, closes the panel.
    scene.operations["刷新楼层奖励"]();
    Step(0.1f);
    Shot("floor_rewards_rerolled");
    scene.operations["领取第1项楼层奖励"]();
    Step(0.1f);
    EXPECT_EQ(FloorRewardsManager::instance->OpenPanel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, FloorRewardScreens,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);
