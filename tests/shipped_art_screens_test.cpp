// The screens a player sees first, drawn with the pictures we ship: the floor,
// an info panel, a battle with its floating numbers and the settings panel, at
// four window sizes, checked for the pictures being drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "combat/battle_feedback.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_unit.h"
#include "screen_fixture.h"
#include "test_support.h"
#include "ui/ui_manager.h"

namespace {
class ShippedArtScreens : public ShippedArtScreen {
protected:
    float cellShare(const std::vector<uint8_t>& px, const Vec3& at, const std::string& picture) const {
        int x0, y0, x1, y1;
        cellBox(at, x0, y0, x1, y1);
        return pictureShare(px, {float(x0), float(y0), float(x1 - x0), float(y1 - y0)}, picture);
    }
    static std::string pictureOf(const Entity* e) { return e->GetComponent<SpriteRenderer>()->sprite; }
};

INSTANTIATE_TEST_SUITE_P(Windows, ShippedArtScreens,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1024, 768}, ScreenSize{800, 600},
                                           ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(ShippedArtScreens, TheFloorAndItsCreaturesArePictures) {
    auto px = Shot("shipped_floor");
    EXPECT_GT(cellShare(px, FightManager::instance->Player->position(), "slime"), 0.05f)
        << "the slime";
    Entity* m = firstMonster();
    ASSERT_NE(m, nullptr);
    EXPECT_GT(cellShare(px, m->position(), pictureOf(m)), 0.002f) << "a monster";
    EXPECT_FALSE(log.HasError("图片")) << "every picture rasterised";
}

TEST_P(ShippedArtScreens, AnInfoPanelShowsThePortrait) {
    Entity* m = firstMonster();
    ASSERT_NE(m, nullptr);
    auto* panel = m->GetComponent<ShowMonsterUI>();
    panel->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    Step(0.3f);
    ASSERT_TRUE(panel->怪物信息面板 && panel->怪物信息面板->activeInHierarchy());
    auto px = Shot("shipped_info_panel");
    EXPECT_GT(pictureShare(px, screenOf(panel->monster_png->entity), pictureOf(m)), 0.02f) << "the portrait";
}

TEST_P(ShippedArtScreens, ABattleShowsThePortraitAndFloatingNumbers) {
    Entity* m = firstMonster();
    ASSERT_NE(m, nullptr);
    auto* unit = m->GetComponent<MonsterUnit>();
    unit->Hp = unit->MaxHp = 1e7f;  // stays alive for the picture
    unit->StartFihgt();
    // Until a hit's number is in the air.
    auto flying = [] {
        for (auto* n : BattleFeedback::instance->numbers())
            if (n->Playing()) return n;
        return static_cast<FloatingText*>(nullptr);
    };
    for (int i = 0; i < 600 && !flying(); ++i) Step(1.0f / 60);
    FloatingText* number = flying();
    ASSERT_NE(number, nullptr);
    Step(0.25f);  // past the portrait's hit flash, while the number still climbs
    auto px = Shot("shipped_battle");
    EXPECT_GT(pictureShare(px, screenOf(FightManager::instance->怪物头像->entity), pictureOf(m)), 0.02f)
        << "the portrait";
    Rect r = screenOf(number->entity);
    EXPECT_GT(count(px, W, std::max(0, int(r.x)), std::max(0, int(r.y)), std::min(W, int(r.x + r.w)),
                    std::min(H, int(r.y + r.h)), red),
              10)
        << "a red number for a physical hit";
}

TEST_P(ShippedArtScreens, TheSettingsPanelIsFramed) {
    UIManager::instance->打开设置页面();
    Step(0.3f);
    auto px = Shot("shipped_settings");
    Rect r = screenOf(UIManager::instance->设置页面);
    // The frame's gold corner brackets, tinted with the panel's colour: more than a flat box.
    std::set<int> seen;
    count(px, W, std::max(0, int(r.x)), std::max(0, int(r.y)), std::min(W, int(r.x + 40)),
          std::min(H, int(r.y + 40)), [&](Px p) { return seen.insert(p.r << 16 | p.g << 8 | p.b).second; });
    EXPECT_GT(seen.size(), 8u) << "the panel's framed corner";
}
}  // namespace
