// Drawing only what changed: a frame drawn cell by cell over the last one is
// the frame drawn whole, and a frame in which nothing changed draws nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/desktop/art_cache.h"
#include "app/desktop/font_finder.h"
#include "app/desktop/renderer.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "engine/engine.h"
#include "render_support.h"
#include "map/tiles.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "units_fixture.h"

namespace {
constexpr int W = 1280, H = 720;

// The pixels that differ between two reads.
int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

class DrawListScenes : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    FontCache fonts{FindChineseFont("")};
    Scene scene;
    void SetUp() override {
        Random::Seed(7);
        BuildMainScene(scene);
        scene.Start();
        for (const char* op : {"关闭新手指引界面", "关闭地城石柱界面", "选择难度_0"}) scene.operations[op]();
    }
    // Draws `frames` frames twice over, cell by cell and whole, and compares
    // them every frame; `each` changes the scene before a frame.
    void sameAsWhole(int frames, const std::function<void(int)>& each) {
        Surface cells(W, H), whole(W, H);
        Renderer byCells(cells.renderer, &fonts), byWhole(whole.renderer, &fonts);
        int partial = 0;
        for (int i = 0; i < frames; ++i) {
            each(i);
            scene.Frame(1.0f / 60);
            byCells.Render(scene, W, H);
            byWhole.Invalidate();
            byWhole.Render(scene, W, H);
            int redrawn = byCells.drawList().redrawnCells();
            partial += redrawn > 0 && byCells.drawList().redrawnBoxes() > 0;
            ASSERT_EQ(differing(cells.Read(), whole.Read()), 0) << "frame " << i;
        }
        EXPECT_GT(partial, 0) << "some frames were drawn in part";
    }
};
}  // namespace

TEST_F(DrawListScenes, TheFloorWithPanelsDrawnInPartIsTheFloorDrawnWhole) {
    auto& live = MonsterManager::instance->live_mon_List;
    ASSERT_FALSE(live.empty());
    sameAsWhole(150, [&](int i) {
        if (i == 20) scene.operations["显示玩家详情"]();
        if (i == 60)
            if (auto* panel = live.front()->GetComponent<ShowMonsterUI>())
                panel->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    });
}

TEST_F(DrawListScenes, ABattleWithFloatingNumbersDrawnInPartIsTheBattleDrawnWhole) {
    units::LongBattle(scene);
    sameAsWhole(240, [](int) {});
}

TEST_F(DrawListScenes, AFrameInWhichNothingChangedIsNotDrawn) {
    Surface target(W, H);
    Renderer renderer(target.renderer, &fonts);
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(renderer.Render(scene, W, H)) << "the first frame is drawn";
    struct Case {
        const char* what;
        std::function<void()> apply;
        bool drawn;
    };
    Text* anyText = nullptr;
    for (Component* c : scene.components())
        if (auto* t = dynamic_cast<Text*>(c); t && t->entity->activeInHierarchy() && t->text.rfind("物攻", 0) == 0) {
            anyText = t;
            break;
        }
    ASSERT_NE(anyText, nullptr);
    const std::vector<Case> cases = {
        {"the same scene again", [] {}, false},
        {"a text that shows something else", [&] { anyText->text += "!"; }, true},
        {"and again unchanged", [] {}, false},
        {"the window uncovered", [&] { renderer.Invalidate(); }, true},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(renderer.Render(scene, W, H), c.drawn) << c.what;
    }
}

// The still floor is one layer, made again when one of its tiles changes: the
// window shows what a layer made afresh every frame shows.
TEST_F(DrawListScenes, TheFloorLayerFollowsItsTiles) {
    scene.operations["选择完毕"]();
    Surface kept(W, H), afresh(W, H);
    Renderer renderer(kept.renderer, &fonts), remade(afresh.renderer, &fonts);
    auto frame = [&] {
        renderer.Render(scene, W, H);
        remade.ForgetFloor();
        remade.Render(scene, W, H);
    };
    for (int i = 0; i < 30; ++i) {
        scene.Frame(1.0f / 60);
        frame();
    }
    // A plain floor tile with a picture, and the picture of another kind.
    SpriteRenderer* tile = nullptr;
    for (Component* c : scene.components())
        if (auto* t = dynamic_cast<Tile*>(c); t && t->entity->activeInHierarchy() && t->tileID >= 0 && t->tileID <= 5)
            if (auto* s = t->entity->GetComponent<SpriteRenderer>(); s && !s->sprite.empty()) {
                tile = s;
                break;
            }
    ASSERT_NE(tile, nullptr);
    std::string other;
    for (Component* c : scene.components())
        if (auto* t = dynamic_cast<Tile*>(c); t && t->tileID > 6)
            if (auto* s = t->entity->GetComponent<SpriteRenderer>(); s && !s->sprite.empty() && s->sprite != tile->sprite) {
                other = s->sprite;
                break;
            }
    ASSERT_FALSE(other.empty());
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"another picture", [&] { tile->sprite = other; }},
        {"moved half a cell", [&] { tile->entity->localPosition.x += 0.5f; }},
        {"gone", [&] { tile->entity->SetActive(false); }},
    };
    for (const Change& c : changes) {
        std::vector<uint8_t> before = kept.Read();
        c.apply();
        frame();
        EXPECT_GT(differing(before, kept.Read()), 0) << c.what << ": the window shows it";
        EXPECT_EQ(differing(kept.Read(), afresh.Read()), 0) << c.what;
    }
}

// A cell that an opaque copy paints over whole shows nothing of what lies under
// it: a change there is not drawn again, and one past the copy's edge is.
TEST(DrawListCells, WhatAnOpaqueCopyHidesIsNotDrawnAgain) {
    constexpr int S = 64;
    Surface cells(S, S), whole(S, S);
    SDL_Texture* cover[2] = {};
    for (int i = 0; i < 2; ++i) {
        SDL_Renderer* sdl = i == 0 ? cells.renderer : whole.renderer;
        cover[i] = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
        std::vector<uint32_t> px(32 * 32, 0xff336699u);
        SDL_UpdateTexture(cover[i], nullptr, px.data(), 32 * 4);
        SDL_SetTextureBlendMode(cover[i], SDL_BLENDMODE_NONE);
    }
    DrawList byCells, byWhole;
    struct Case {
        const char* what;
        SDL_FRect under;  // a translucent box drawn before the copy
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"the first frame", {2, 2, 8, 8}, true},
        {"the box moved under the copy", {6, 6, 8, 8}, false},
        {"the box moved out past the copy's edge", {40, 4, 8, 8}, true},
        {"and back under it", {4, 20, 8, 8}, true},  // the cells it left change
        {"moved under it again", {8, 4, 8, 8}, false},
    };
    for (const Case& c : cases) {
        DrawList* lists[2] = {&byCells, &byWhole};
        for (int i = 0; i < 2; ++i) {
            lists[i]->Begin(S, S);
            lists[i]->Clear({10, 10, 10, 255});
            lists[i]->Fill(c.under, {250, 40, 40, 160}, SDL_BLENDMODE_BLEND);
            lists[i]->Copy(cover[i], {0, 0, 32, 32});
        }
        byWhole.Invalidate();
        EXPECT_EQ(byCells.Flush(cells.renderer, true), c.drawn) << c.what;
        byWhole.Flush(whole.renderer, true);
        EXPECT_EQ(differing(cells.Read(), whole.Read()), 0) << c.what;
    }
    for (SDL_Texture* t : cover) SDL_DestroyTexture(t);
}

// Two lists on one renderer (the floor layer's and the window's) never give two
// textures the same number: a texture that takes another's place is drawn.
TEST(DrawListCells, ATextureNumberedByAnotherListIsStillTold) {
    constexpr int S = 32;
    Surface cells(S, S), whole(S, S);
    auto solid = [](SDL_Renderer* sdl, uint32_t argb) {
        SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
        std::vector<uint32_t> px(16 * 16, argb);
        SDL_UpdateTexture(t, nullptr, px.data(), 16 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        return t;
    };
    SDL_Texture* first = solid(cells.renderer, 0xff2080c0u);
    SDL_Texture* second = solid(cells.renderer, 0xffc08020u);
    SDL_Texture* shown[2] = {solid(whole.renderer, 0xff2080c0u), solid(whole.renderer, 0xffc08020u)};
    DrawList other, window, byWhole;
    other.Begin(S, S);  // numbers `first` before the window's list sees any texture
    other.Copy(first, {0, 0, 16, 16});
    for (int frame = 0; frame < 2; ++frame) {
        window.Begin(S, S);
        window.Clear({0, 0, 0, 255});
        window.Copy(frame == 0 ? first : second, {8, 8, 16, 16});
        byWhole.Begin(S, S);
        byWhole.Clear({0, 0, 0, 255});
        byWhole.Copy(shown[frame], {8, 8, 16, 16});
        byWhole.Invalidate();
        EXPECT_TRUE(window.Flush(cells.renderer, true)) << "frame " << frame;
        byWhole.Flush(whole.renderer, true);
        EXPECT_EQ(differing(cells.Read(), whole.Read()), 0) << "frame " << frame;
    }
    for (SDL_Texture* t : {first, second, shown[0], shown[1]}) SDL_DestroyTexture(t);
}

// A blended copy whose middle is fully opaque (a frame) hides what lies under
// that middle while it is drawn at full alpha; faded a little, it does not.
TEST(DrawListCells, WhatAFramesOpaqueMiddleHidesIsNotDrawnAgain) {
    constexpr int S = 96, F = 64, B = 8;
    Surface cells(S, S), whole(S, S);
    SDL_Texture* frame[2] = {};
    std::vector<uint32_t> px(F * F);
    for (int y = 0; y < F; ++y)
        for (int x = 0; x < F; ++x) {
            bool border = x < B || y < B || x >= F - B || y >= F - B;
            px[size_t(y * F + x)] = border ? 0x80c08040u : 0xff336699u;
        }
    for (int i = 0; i < 2; ++i) {
        SDL_Renderer* sdl = i == 0 ? cells.renderer : whole.renderer;
        frame[i] = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, F, F);
        SDL_UpdateTexture(frame[i], nullptr, px.data(), F * 4);
        SDL_SetTextureBlendMode(frame[i], SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect middle{B, B, F - 2 * B, F - 2 * B};
    DrawList byCells, byWhole;
    struct Case {
        const char* what;
        SDL_FRect under;  // a translucent box drawn before the frame
        Uint8 alpha;      // the frame's alpha
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"the first frame", {20, 20, 8, 8}, 255, true},
        {"the box moved under the middle", {24, 22, 8, 8}, 255, false},
        {"moved under the translucent border", {1, 22, 6, 8}, 255, true},
        {"and back under the middle", {20, 20, 8, 8}, 255, true},  // the cells it left change
        {"the frame faded a little", {20, 20, 8, 8}, 250, true},
        {"then the box moved under its middle", {24, 22, 8, 8}, 250, true},
        {"at full alpha again", {24, 22, 8, 8}, 255, true},
        {"and moved under the middle", {20, 20, 8, 8}, 255, false},
    };
    for (const Case& c : cases) {
        DrawList* lists[2] = {&byCells, &byWhole};
        for (int i = 0; i < 2; ++i) {
            lists[i]->Begin(S, S);
            lists[i]->Clear({10, 10, 10, 255});
            lists[i]->Fill(c.under, {250, 40, 40, 160}, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(frame[i], c.alpha);
            lists[i]->Copy(frame[i], {0, 0, F, F}, 0, &middle);
        }
        byWhole.Invalidate();
        EXPECT_EQ(byCells.Flush(cells.renderer, true), c.drawn) << c.what;
        byWhole.Flush(whole.renderer, true);
        EXPECT_EQ(differing(cells.Read(), whole.Read()), 0) << c.what;
    }
    for (SDL_Texture* t : frame) SDL_DestroyTexture(t);
}

// A frame tells which of its pixels hide what is under them: the box it gives
// shows the same pixels over black and over white, and a frame with any
// translucency in its middle (its picture's or its colour's) gives none.
TEST(DrawListCells, AFrameTellsOnlyAFullyOpaqueMiddle) {
    GameFolders folders;
    TempDir art;
    std::string panel;
    {
        std::ifstream in(std::string(SLIME_SOURCE_DATA) + "/Art/panel.svg");
        std::ostringstream ss;
        ss << in.rdbuf();
        panel = ss.str();
    }
    // The same picture a little translucent all over.
    size_t open = panel.find('>', panel.find("<svg")), close = panel.rfind("</svg>");
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos);
    std::string veiled = panel.substr(0, open + 1) + "<g opacity=\"0.97\">" +
                         panel.substr(open + 1, close - open - 1) + "</g>" + panel.substr(close);
    art.Write("Art/panel.svg", panel);
    art.Write("Art/veiled.svg", veiled);
    Resources::SetRoot(art.str());
    constexpr int W = 300, H = 200;
    Surface target(W, H);
    ArtCache cache(target.renderer);
    struct Case {
        const char* what;
        const char* picture;
        uint32_t tint;
        bool solid;
    };
    const std::vector<Case> cases = {
        {"the game's panel", "panel", 0x808080ffu, true},
        {"tinted at alpha 250", "panel", 0x808080fau, false},
        {"a picture with a translucent middle", "veiled", 0x808080ffu, false},
    };
    for (const Case& c : cases) {
        SDL_Rect solid{1, 1, 1, 1};
        SDL_Texture* tex = cache.Frame(c.picture, W, H, 40, c.tint, &solid);
        ASSERT_NE(tex, nullptr) << c.what;
        std::vector<uint8_t> over[2];
        for (int i = 0; i < 2; ++i) {
            Uint8 v = i == 0 ? 0 : 255;
            SDL_SetRenderDrawColor(target.renderer, v, v, v, 255);
            SDL_RenderClear(target.renderer);
            SDL_RenderCopy(target.renderer, tex, nullptr, nullptr);
            over[i] = target.Read();
        }
        int inside = 0, outside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Px a = at(over[0], W, x, y), b = at(over[1], W, x, y);
                bool same = a.r == b.r && a.g == b.g && a.b == b.b;
                bool in = x >= solid.x && y >= solid.y && x < solid.x + solid.w && y < solid.y + solid.h;
                (in ? inside : outside) += !same;
            }
        EXPECT_EQ(solid.w > 0 && solid.h > 0, c.solid) << c.what;
        EXPECT_EQ(inside, 0) << c.what << ": the box hides what is under it";
        EXPECT_GT(outside, 0) << c.what << ": the corners let it show";
        if (c.solid) {
            EXPECT_GE(solid.w * solid.h, (W - 80) * (H - 80)) << c.what << ": the whole middle";
        }
    }
    Resources::SetRoot(SLIME_SOURCE_DATA);
}
