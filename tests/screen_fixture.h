// A new novice game drawn by the real renderer into an offscreen surface at a
// window size, for tests of what the screens show. Each shot is also written
// to the temp folder ("slime-screens") so a person can look at it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "app/desktop/font_finder.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "combat/monster_manager.h"
#include "engine/engine.h"
#include "render_support.h"
#include "scenes/scenes.h"
#include "test_support.h"

struct ScreenSize {
    int w, h;
};
// Test lists show "1280x720", not the bytes of the struct.
inline void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }
inline std::string ScreenSizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

class FloorScreen : public ::testing::TestWithParam<ScreenSize> {
protected:
    GameFolders folders;
    LogCapture log;
    Scene scene;
    int W = GetParam().w, H = GetParam().h;
    Surface surface{W, H};
    FontCache fonts{FindChineseFont("")};
    std::unique_ptr<Renderer> renderer;

    // The folder with the tables and the pictures the game reads.
    virtual std::string DataRoot() const = 0;
    // Cases about the new game's own panels leave them to the case.
    virtual bool AnswersNewGamePanels() const { return true; }

    void SetUp() override {
        Resources::SetRoot(DataRoot());
        ASSERT_NE(surface.renderer, nullptr);
        Random::Seed(5);
        BuildMainScene(scene);
        scene.services().canvasWidth = ui::CanvasWidth(W, H);  // as the window tells it
        scene.Start();
        if (AnswersNewGamePanels())
            for (const char* op : {"选择难度_0", "选择完毕", "关闭地城石柱界面", "关闭新手指引界面"}) scene.operations[op]();
        renderer = std::make_unique<Renderer>(surface.renderer, &fonts);
        Step(1);
    }
    void Step(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            scene.Frame(1.0f / 60);
            renderer->Render(scene, W, H);
        }
    }
    std::vector<uint8_t> Shot(const std::string& name) {
        renderer->Render(scene, W, H);
        auto px = surface.Read();
        auto dir = std::filesystem::temp_directory_path() / "slime-screens";
        std::filesystem::create_directories(dir);
        std::ofstream((dir / (name + "_" + std::to_string(W) + "x" + std::to_string(H) + ".png")).string(),
                      std::ios::binary)
            << png::Encode(px.data(), W, H, 4, W * 4);
        return px;
    }
    // The window box of a world position's cell, inside the window.
    void cellBox(const Vec3& p, int& x0, int& y0, int& x1, int& y1) const {
        WorldView view = ui::ViewOf(*scene.FindComponent<Camera>(), W, H);
        Vec2 at = view.ToScreen(p.x, p.y);
        x0 = std::clamp(int(at.x - view.ppu / 2), 0, W);
        x1 = std::clamp(int(at.x + view.ppu / 2), 0, W);
        y0 = std::clamp(int(at.y - view.ppu / 2), 0, H);
        y1 = std::clamp(int(at.y + view.ppu / 2), 0, H);
    }
    // Where a control lands on the window.
    Rect screenOf(const Entity* e) const {
        CanvasMapping map{W, H};
        return map.ToScreen(ui::RectOf(e, map.canvasWidth()));
    }
    Entity* firstMonster() {
        auto& live = MonsterManager::instance->live_mon_List;
        return live.empty() ? nullptr : live.front();
    }
};

// A floor drawn with the pictures we ship, and how much of a box shows one of them.
class ShippedArtScreen : public FloorScreen {
protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }

    // The flat fill colours of a shipped picture, but the outline, black and white,
    // which any stand-in could show too. Shading, gradients and the breath leave only
    // part of a picture in these fills, but a stand-in shape has none of them.
    static std::vector<Px> fillsOf(const std::string& picture) {
        std::ifstream in(std::string(SLIME_SOURCE_DATA) + "/Art/" + picture + ".svg");
        std::string svg((std::istreambuf_iterator<char>(in)), {});
        std::vector<Px> out;
        for (size_t at = svg.find("fill=\"#"); at != std::string::npos; at = svg.find("fill=\"#", at + 1)) {
            std::string hex = svg.substr(at + 7, 6);
            if (hex == "1b1426" || hex == "000000" || hex == "ffffff") continue;
            int v = std::stoi(hex, nullptr, 16);
            out.push_back({v >> 16 & 255, v >> 8 & 255, v & 255});
        }
        return out;
    }
    // The share of a screen box drawn in one of the picture's own fills.
    float pictureShare(const std::vector<uint8_t>& px, const Rect& r, const std::string& picture) const {
        auto fills = fillsOf(picture);
        int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
        int x1 = std::min(W, int(r.x + r.w)), y1 = std::min(H, int(r.y + r.h));
        if (x1 <= x0 || y1 <= y0 || fills.empty()) return 0;
        int n = count(px, W, x0, y0, x1, y1, [&](Px p) {
            for (Px f : fills)
                if (std::abs(p.r - f.r) <= 3 && std::abs(p.g - f.g) <= 3 && std::abs(p.b - f.b) <= 3) return true;
            return false;
        });
        return float(n) / float((x1 - x0) * (y1 - y0));
    }
};
