// What the renderer does again each frame and what it does only on a change:
// texts are laid out once per change, covered controls are left out, the font
// file is read once.
#include <gtest/gtest.h>

#include "app/desktop/font_finder.h"
#include "app/desktop/renderer.h"
#include "engine/engine.h"
#include "render_support.h"

namespace {
// 270 px is a quarter of the canvas height of 1080 units, so one canvas unit is a quarter of a
// pixel and the canvas is 1920 units wide. The tests below place controls in canvas units, not in
// pixels.
constexpr int W = 480, H = 270;

// Both anchors and the pivot sit on the parent's bottom-left corner, so x and y are the control's
// own bottom-left corner, and with the anchors on one point sizeDelta is the plain size.
RectTransform* place(Entity* e, float x, float y, float w, float h) {
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return rt;
}

// A skip in SetUp leaves before the renderer exists, and the test body is then not run. The
// renderer is declared last so that it is destroyed first, while the font cache and the surface it
// was given still live.
class RenderCache : public ::testing::Test {
protected:
    Scene scene;
    Entity* canvas = nullptr;
    FontCache fonts{FindChineseFont("")};
    Surface target{W, H};
    std::unique_ptr<Renderer> renderer;
    void SetUp() override {
        if (!fonts.usable()) GTEST_SKIP() << "no Chinese font on this machine";
        canvas = scene.CreateEntity("Canvas");
        canvas->AddComponent<Canvas>();
        renderer = std::make_unique<Renderer>(target.renderer, &fonts);
    }
    Text* text(const std::string& s, float x, float y, float w, float h) {
        Entity* e = scene.CreateEntity("字", canvas);
        place(e, x, y, w, h);
        auto* t = e->AddComponent<Text>();
        t->text = s;
        return t;
    }
    // A running total, so a test compares two readings or knows how many texts it has made.
    uint64_t layouts() const { return renderer->texts().layouts(); }
    // The scene steps before each drawing, so a change made between calls has gone through a frame
    // when it is drawn.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(1.0f / 60);
            renderer->Render(scene, W, H);
        }
    }
};
}  // namespace

TEST_F(RenderCache, ATextIsLaidOutOnlyWhenWhatItShowsChanges) {
    Text* t = text("第1层 <color=red>魔王</color>", 100, 100, 900, 200);
    // The group sits on the same entity but holds its own alpha, so fading leaves the text's own
    // colour as it was.
    auto* group = t->entity->AddComponent<CanvasGroup>();
    frames(10);
    ASSERT_EQ(layouts(), 1u);
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool relayout;
    };
    // The changes pile up on one text: each is applied on top of those before it. The first one
    // changes nothing and shows that idle frames add no layout.
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"fading", [&] { group->alpha = 0.5f; }, false},
        {"moving", [&] { t->entity->GetComponent<RectTransform>()->anchoredPosition = {300, 300}; }, false},
        {"the string", [&] { t->text = "第2层"; }, true},
        {"the size", [&] { t->fontSize = 40; }, true},
        {"the colour", [&] { t->color = Color::Rgb(255, 220, 120); }, true},
        {"the box", [&] { t->entity->GetComponent<RectTransform>()->sizeDelta = {600, 200}; }, true},
        {"the alignment", [&] { t->alignment = TextAnchor::UpperLeft; }, true},
    };
    for (const Change& c : changes) {
        uint64_t before = layouts();
        c.apply();
        // Five frames tell one layout for a change, a count of 1, from a layout on each frame, a
        // count of 5.
        frames(5);
        EXPECT_EQ(layouts() - before, c.relayout ? 1u : 0u) << c.what;
    }
}

TEST_F(RenderCache, HiddenAndCoveredControlsAreNotDrawn) {
    text("看不见", 100, 100, 400, 100)->entity->AddComponent<CanvasGroup>()->alpha = 0;
    Text* under = text("被盖住", 100, 400, 400, 100);
    Text* seen = text("半透明之下", 1000, 400, 400, 100);
    // An opaque panel over the second text, a see-through one over the third.
    Entity* cover = scene.CreateEntity("面板", canvas);
    // Spans x 50 to 650 and y 350 to 550, so the second text at 100 to 500 by 400 to 500 lies
    // wholly inside it. Being made after the texts puts the panel on top of them.
    place(cover, 50, 350, 600, 200);
    cover->AddComponent<Image>()->color = Color::Rgb(24, 22, 38);
    Entity* glass = scene.CreateEntity("玻璃", canvas);
    place(glass, 950, 350, 600, 200);
    glass->AddComponent<Image>()->color = Color::Rgb(24, 22, 38, 200);
    frames(3);
    EXPECT_EQ(layouts(), 1u) << "only the text under the see-through panel";
    // The text with alpha 0 is not part of this count.
    EXPECT_EQ(renderer->coveredControls(), 1u);
    (void)seen;
    // Uncovered, it is drawn (and laid out) at once.
    cover->SetActive(false);
    frames(1);
    // From 1 to 2: the uncovered text gets its first layout, and the one under the glass keeps the
    // layout it had.
    EXPECT_EQ(layouts(), 2u);
    EXPECT_EQ(renderer->coveredControls(), 0u);
    (void)under;
}

TEST_F(RenderCache, AnOpaquePanelOverTheWholeWindowHidesTheWorld) {
    Entity* cam = scene.CreateEntity("Main Camera");
    cam->AddComponent<Camera>();
    Entity* tile = scene.CreateEntity("地块");
    tile->AddComponent<SpriteRenderer>()->color = Color::Rgb(0, 255, 0);
    Entity* cover = scene.CreateEntity("全屏", canvas);
    // Wider than the 1920 units of this canvas, so no strip of the world is left at the side.
    place(cover, 0, 0, 4000, 1080);
    cover->AddComponent<Image>()->color = Color::Rgb(10, 10, 10);
    frames(1);
    auto px = target.Read();
    EXPECT_EQ(count(px, W, 0, 0, W, H, [](Px p) { return p.g > 200; }), 0);
    cover->SetActive(false);
    frames(1);
    px = target.Read();
    EXPECT_GT(count(px, W, 0, 0, W, H, [](Px p) { return p.g > 200; }), 100);
}

TEST_F(RenderCache, TheFontFileIsReadOnceForEverySize) {
    // Sizes 20, 28, 36, 44, 52 and 60, in rows 150 units apart so that no text lies on another.
    for (int i = 0; i < 6; ++i) text("史莱姆", 0, float(150 * i), 1900, 150)->fontSize = float(20 + 8 * i);
    frames(2);
    EXPECT_EQ(layouts(), 6u);
    EXPECT_EQ(fonts.fileReads(), 1);
}

#include "combat/fight_manager.h"
#include "combat/monster_unit.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "units_fixture.h"

// A long battle in the real main scene: frames that change nothing lay out
// nothing, and a frame of battle lays out only the few texts a hit changed.
TEST(RenderCacheBattle, ALongBattleLogIsNotLaidOutAgainEachFrame) {
    GameFolders folders;
    LogCapture log;
    FontCache fonts(FindChineseFont(""));
    if (!fonts.usable()) GTEST_SKIP() << "no Chinese font on this machine";
    // Seeded before the scene is built, so what is drawn from Random repeats from run to run.
    Random::Seed(5);
    Scene scene;
    BuildMainScene(scene);
    scene.Start();
    for (const char* op : {"关闭新手指引界面", "关闭地城石柱界面", "选择难度_0", "选择完毕"}) scene.operations[op]();
    units::LongBattle(scene);
    // Nothing is rendered during these 7200 frames, and the renderer is made afterwards, so its
    // count starts with the log already long.
    for (int i = 0; i < 60 * 120; ++i) scene.Frame(1.0f / 60);  // two minutes of log
    Surface target(1280, 720);
    Renderer renderer(target.renderer, &fonts);
    renderer.Render(scene, 1280, 720);
    uint64_t first = renderer.texts().layouts();
    // No Frame call in between: the scene cannot have moved on, so one new layout would already be
    // a fault of the cache.
    for (int i = 0; i < 20; ++i) renderer.Render(scene, 1280, 720);
    EXPECT_EQ(renderer.texts().layouts(), first) << "nothing changed, nothing laid out";
    const int frames = 120;
    for (int i = 0; i < frames; ++i) {
        scene.Frame(1.0f / 60);
        renderer.Render(scene, 1280, 720);
    }
    // The renders without a frame added nothing, so first still serves as the base. Under 3 a
    // frame means fewer than 360 layouts in these 120 frames.
    double perFrame = double(renderer.texts().layouts() - first) / frames;
    EXPECT_LT(perFrame, 3.0) << "only what a hit changed";
}
