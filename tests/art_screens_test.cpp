// The main screens drawn with our pictures at two window sizes: the art shows
// (known colours of the test pictures), not the generated letter-in-circle shapes.
#include <gtest/gtest.h>

#include <set>

#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "engine/engine.h"
#include "scenes/scenes.h"
#include "screen_fixture.h"
#include "test_support.h"

namespace {
// Colours no generated shape uses.
constexpr Px kFloor{40, 90, 60}, kSlime{250, 20, 200}, kMonster{20, 240, 250}, kPanel{255, 255, 255};

std::string svg(const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 128 128'>" + body + "</svg>";
}
std::string hex(Px p) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", p.r, p.g, p.b);
    return buf;
}

// The shipped tables and a set of plain test pictures under the one data folder.
struct ArtData {
    TempDir dir;
    ArtData() {
        std::filesystem::copy(std::string(SLIME_SOURCE_DATA) + "/Json", dir.path / "Json",
                              std::filesystem::copy_options::recursive);
        auto put = [&](const std::string& name, const std::string& body) {
            dir.Write("Art/" + name + ".svg", svg(body));
        };
        for (int i = 0; i <= 5; ++i) put("floor_" + std::to_string(i), "<rect width='128' height='128' fill='" + hex(kFloor) + "'/>");
        put("fog", "<rect width='128' height='128' fill='#101018'/>");
        put("slime", "<circle cx='64' cy='64' r='56' fill='" + hex(kSlime) + "'/>");
        std::string creature = "<rect x='16' y='16' width='96' height='96' fill='" + hex(kMonster) + "'/>";
        for (int i = 1; i <= 18; ++i) put("monster_" + std::to_string(i), creature);
        for (int i = 99; i <= 105; ++i) put("king_" + std::to_string(i), creature);
        put("panel", "<rect width='128' height='128' fill='#FFFFFF'/>");
        put("button", "<rect width='128' height='128' rx='24' fill='#FFFFFF'/>");
    }
};

bool is(Px p, Px want) {
    return std::abs(p.r - want.r) <= 2 && std::abs(p.g - want.g) <= 2 && std::abs(p.b - want.b) <= 2;
}

class ArtScreens : public FloorScreen {
protected:
    ArtData art;
    std::string DataRoot() const override { return art.dir.str(); }
};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Windows, ArtScreens, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1024, 768}),
                         ScreenSizeName);

TEST_P(ArtScreens, TheFloorShowsItsPicturesNotLetters) {
    auto px = Shot("art_floor");
    EXPECT_GT(count(px, W, 0, 0, W, H, [](Px p) { return is(p, kFloor); }), W * H / 10) << "floor tiles";
    int x0, y0, x1, y1;
    cellBox(FightManager::instance->Player->position(), x0, y0, x1, y1);
    EXPECT_GT(count(px, W, x0, y0, x1, y1, [](Px p) { return is(p, kSlime); }), (x1 - x0) * (y1 - y0) / 3)
        << "the slime";
    Entity* m = firstMonster();
    ASSERT_NE(m, nullptr);
    cellBox(m->position(), x0, y0, x1, y1);
    int cell = (x1 - x0) * (y1 - y0);
    ASSERT_GT(cell, 0) << "the monster is on screen";
    EXPECT_GT(count(px, W, x0, y0, x1, y1, [](Px p) { return is(p, kMonster); }), cell / 4) << "the monster";
    // The generated stand-in would be the kind's colour with a light letter on it.
    Color gen = m->GetComponent<SpriteRenderer>()->color;
    Px shape{int(gen.r * 255), int(gen.g * 255), int(gen.b * 255)};
    EXPECT_LT(count(px, W, x0, y0, x1, y1, [&](Px p) { return is(p, shape); }), cell / 50) << "no stand-in";
    EXPECT_FALSE(log.HasError("图片")) << "every picture rasterised";
}

TEST_P(ArtScreens, AnInfoPanelShowsTheMonstersPortrait) {
    Entity* m = firstMonster();
    ASSERT_NE(m, nullptr);
    auto* panel = m->GetComponent<ShowMonsterUI>();
    panel->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    Step(0.3f);
    ASSERT_TRUE(panel->怪物信息面板 && panel->怪物信息面板->activeInHierarchy());
    ASSERT_NE(panel->monster_png, nullptr);
    EXPECT_EQ(panel->monster_png->sprite, m->GetComponent<SpriteRenderer>()->sprite);
    auto px = Shot("art_info_panel");
    // The portrait: the picture's colour inside its box on screen.
    CanvasMapping map{W, H};
    Rect r = map.ToScreen(ui::RectOf(panel->monster_png->entity, map.canvasWidth()));
    int n = count(px, W, int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h), [](Px p) { return is(p, kMonster); });
    EXPECT_GT(n, int(r.w * r.h) / 4) << "the portrait";
}

TEST_P(ArtScreens, ABattleShowsThePortraitAndFramedPanels) {
    Entity* m = firstMonster();
    ASSERT_NE(m, nullptr);
    auto* unit = m->GetComponent<MonsterUnit>();
    unit->Hp = unit->MaxHp = 1e7f;  // stays alive for the picture
    unit->StartFihgt();
    Step(0.5f);
    ASSERT_TRUE(FightManager::instance->战斗面板->activeSelf);
    Image* portrait = FightManager::instance->怪物头像;
    ASSERT_NE(portrait, nullptr);
    auto px = Shot("art_battle");
    CanvasMapping map{W, H};
    Rect r = map.ToScreen(ui::RectOf(portrait->entity, map.canvasWidth()));
    int n = count(px, W, int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h), [](Px p) { return is(p, kMonster); });
    EXPECT_GT(n, int(r.w * r.h) / 4) << "the battle portrait";
    // The panel's frame is the white test picture tinted with the panel's dark colour:
    // many distinct colours would mean noise; one flat fill means the frame was drawn.
    Rect back = map.ToScreen(ui::RectOf(FightManager::instance->战斗面板, map.canvasWidth()));
    Px corner = at(px, W, int(back.x) + 4, int(back.y) + 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 120) << "a dark tinted frame, not the white picture";
}
