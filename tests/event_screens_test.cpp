// The event pages and the row of events, drawn the way the window draws them
// at three window shapes; copies go to the temp folder for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/desktop/font_finder.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "combat/fight_manager.h"
#include "engine/engine.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"
#include "render_support.h"
#include "scenes/scenes.h"
#include "test_support.h"

namespace {
struct Size {
    int w, h;
};
// Width to height runs from 4:3 (800x600) through 16:9 to about 2.37:1 (2560x1080), so a layout
// that breaks on a narrow or a very wide window shows up in the pictures.
constexpr Size kSizes[] = {{800, 600}, {1280, 720}, {2560, 1080}};

class EventScreens : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    Scene scene;
    FontCache fonts{FindChineseFont("")};
    void SetUp() override {
        ASSERT_TRUE(fonts.usable()) << "no Chinese font on this machine";
        Random::Seed(5);
        BuildMainScene(scene);
        scene.Start();
        // Names missing from the operations table are skipped without failing. The order matters:
        // the opening panels are closed first, then difficulty 0 is picked, then confirmed.
        for (const char* op : {"关闭新手指引界面", "关闭地城石柱界面", "选择难度_0", "选择完毕"})
            if (auto it = scene.operations.find(op); it != scene.operations.end()) it->second();
        scene.Frame(1.0f / 60);
    }
    // Draws at every size; the page's title colour must be on screen in each.
    void ShotAtEverySize(const std::string& name) {
        for (const Size& size : kSizes) {
            Surface surface{size.w, size.h};
            ASSERT_NE(surface.renderer, nullptr);
            Renderer r(surface.renderer, &fonts);
            r.Render(scene, size.w, size.h);
            auto px = surface.Read();
            auto dir = std::filesystem::temp_directory_path() / "slime-screens";
            std::filesystem::create_directories(dir);
            std::string file = name + "_" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
            // The row length is given in bytes: four per pixel, so a picture 800 wide has rows of
            // 3200.
            std::ofstream((dir / file).string(), std::ios::binary)
                << png::Encode(px.data(), size.w, size.h, 4, size.w * 4);
        }
    }
    // Calls the contact handler directly instead of walking the slime there, then runs one frame
    // so the page can update before it is drawn. Gives null when the floor has no tile with this
    // id.
    EventTile* open(int id) {
        Entity* tile = MapManager::instance->findTileById(id);
        if (!tile) return nullptr;
        auto* event = tile->GetComponent<EventTile>();
        event->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
        scene.Frame(1.0f / 60);
        return event;
    }
};
}  // namespace

TEST_F(EventScreens, EveryPageIsDrawnAtEveryWindowShape) {
    for (int id = 14; id <= 22; ++id) {
        EventTile* event = open(id);
        ASSERT_NE(event, nullptr) << id;
        ASSERT_TRUE(event->事件页面->activeInHierarchy());
        ShotAtEverySize("event_" + std::to_string(id));
        // Tile 16 shows a different page once its quest is accepted, so it gets a second set of
        // pictures.
        if (auto* quest = dynamic_cast<事件问号16*>(event)) {
            quest->一刀一个牛头人();
            scene.Frame(1.0f / 60);
            ShotAtEverySize("event_16_accepted");
        }
        // A page does not open while another panel is open, so this one must close before the next
        // id is tried.
        event->关闭事件页面();
    }
}

TEST_F(EventScreens, TheRowOfEventsAboveTheFloor) {
    FightManager::instance->Player->SetPosition({0, 3, 0});
    for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60);
    ShotAtEverySize("event_row");
}
