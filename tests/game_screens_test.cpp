// Screens of the real main scene, drawn the way the window draws them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "app/desktop/font_finder.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "combat/fight_manager.h"
#include "combat/monster_unit.h"
#include "engine/engine.h"
#include "render_support.h"
#include "scenes/scenes.h"
#include "test_support.h"

namespace {
constexpr int W = 1280, H = 720;

class GameScreens : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    Scene scene;
    Surface surface{W, H};
    FontCache fonts{FindChineseFont("")};
    void SetUp() override {
        ASSERT_NE(surface.renderer, nullptr);
        ASSERT_TRUE(fonts.usable()) << "no Chinese font on this machine";
        Random::Seed(5);
        BuildMainScene(scene);
        scene.Start();
        // A new game opens its choice panels; close them as a player would.
        for (const char* op : {"关闭新手指引界面", "关闭地城石柱界面", "选择难度_0", "选择完毕"}) {
            auto it = scene.operations.find(op);
            ASSERT_NE(it, scene.operations.end()) << op;
            it->second();
        }
    }
    void Step(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) scene.Frame(1.0f / 60);
    }
    // Renders, keeps a copy for people to look at, returns the pixels.
    std::vector<uint8_t> Shot(const std::string& name) {
        Renderer r(surface.renderer, &fonts);
        r.Render(scene, W, H);
        auto px = surface.Read();
        auto dir = std::filesystem::temp_directory_path() / "slime-screens";
        std::filesystem::create_directories(dir);
        std::ofstream((dir / (name + ".png")).string(), std::ios::binary)
            << png::Encode(px.data(), W, H, 4, W * 4);
        return px;
    }
};
}  // namespace

TEST_F(GameScreens, BattlePanelShowsBothSidesAndTheLog) {
    Entity* m = scene.CreateEntity("敌人");
    m->tag = "Monster";
    auto* unit = m->AddComponent<MonsterUnit>();
    unit->Name = "水史莱姆";
    unit->LV = 100;
    unit->Hp = unit->MaxHp = 1e6f;
    unit->PhysicalAtk = 5;
    unit->needExp = 1e9f;  // stays the level it was given
    unit->StartFihgt();
    Step(6);
    ASSERT_TRUE(FightManager::instance->战斗面板->activeSelf);
    auto px = Shot("battle");
    // The panel covers the lower screen: most of it is drawn, not background.
    int drawn = count(px, W, 40, 280, 1240, 700, [](Px p) { return p.r + p.g + p.b > 30; });
    EXPECT_GT(drawn, 200000);
    // Text in both columns and red damage numbers in the log, where the panel puts them.
    CanvasMapping map{W, H};
    auto where = [&](const char* path) {
        Rect r = map.ToScreen(ui::RectOf(FightManager::instance->战斗面板->Find(path), map.canvasWidth()));
        return std::array<int, 4>{int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h)};
    };
    auto [px0, py0, px1, py1] = where("玩家");
    auto [mx0, my0, mx1, my1] = where("怪物");
    auto [lx0, ly0, lx1, ly1] = where("战斗记录底");
    EXPECT_GT(count(px, W, px0, py0, px1, py1, light), 300) << "player side";
    EXPECT_GT(count(px, W, mx0, my0, mx1, my1, light), 300) << "monster side";
    EXPECT_GT(count(px, W, lx0, ly0, lx1, ly1, red), 30) << "damage in the log";
}

#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "map/map_manager.h"

TEST_F(GameScreens, FloorShowsTilesMonstersAndTheStatusBar) {
    Step(1);
    ASSERT_NE(MapManager::instance, nullptr);
    ASSERT_FALSE(MapManager::instance->tile_List.empty());
    auto px = Shot("floor");
    // The floor fills the middle of the screen with many colours.
    int drawn = count(px, W, 200, 100, 1080, 700, [](Px p) { return p.r + p.g + p.b > 90; });
    EXPECT_GT(drawn, 100000);
    EXPECT_GT(count(px, W, 0, 0, 1000, 80, light), 300) << "status bar texts";
}

TEST_F(GameScreens, TouchedMonsterOpensItsInfoPanel) {
    Step(1.5f);
    auto& live = MonsterManager::instance->live_mon_List;
    ASSERT_FALSE(live.empty());
    Entity* monster = live.front();
    auto* panel = monster->GetComponent<ShowMonsterUI>();
    ASSERT_NE(panel, nullptr);
    panel->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    Step(0.2f);
    ASSERT_TRUE(panel->怪物信息面板 && panel->怪物信息面板->activeInHierarchy());
    auto px = Shot("info_panel");
    int before = count(px, W, 0, 90, W, H, light);
    panel->close_panel();
    Step(0.1f);
    int after = count(surface.Read(), W, 0, 90, W, H, light);
    (void)after;
    EXPECT_GT(before, 2000) << "the panel's texts";
}
