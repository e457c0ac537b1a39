// UI layout, hit-testing and control state.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace {

// Canvas width in reference units, used where a test does not vary the screen's shape.
constexpr float kW = 1920;

struct Ui {
    Scene scene;
    Entity* canvas;
    Ui() {
        canvas = scene.CreateEntity("Canvas");
        canvas->AddComponent<Canvas>();
        scene.Start();
    }
    // A control at (x, y) of size (w, h), measured from the parent's centre.
    Entity* add(const std::string& name, Entity* parent, float x, float y, float w, float h) {
        // A null parent means the canvas. Anchors and pivot keep their centred defaults, which is
        // why x and y count from the parent's centre and sizeDelta is the full size.
        Entity* e = scene.CreateEntity(name, parent ? parent : canvas);
        auto* rt = e->AddComponent<RectTransform>();
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return e;
    }
    Entity* button(const std::string& name, Entity* parent, float x, float y, float w, float h) {
        Entity* e = add(name, parent, x, y, w, h);
        e->AddComponent<Image>();
        e->AddComponent<Button>();
        return e;
    }
    Entity* hit(float x, float y) { return ui::HitTest(scene, kW, x, y); }
};

// The origin of a rectangle is its lower left corner, with y growing upwards.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

TEST(EngineUi, RectOfFollowsAnchorsPivotAndParent) {
    Ui u;
    expectRect(ui::RectOf(u.canvas, kW), 0, 0, kW, kReferenceHeight);

    // Stretched over the canvas with a 50 pixel margin.
    Entity* panel = u.add("Panel", nullptr, 0, 0, -100, -100);
    auto* prt = panel->GetComponent<RectTransform>();
    // With anchors apart, the size is the distance between them plus sizeDelta: 1920 - 100 wide
    // and 1080 - 100 high, centred, leaves 50 on each side.
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    expectRect(ui::RectOf(panel, kW), 50, 50, kW - 100, 980);

    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    };
    const float px = 50, py = 50, pw = kW - 100, ph = 980;
    // The pivot point lands on the anchor plus the position. For the top right corner, the
    // parent's right edge is 50 + 1820 = 1870; 10 to the left of it is 1860, and a width of 200
    // puts x at 1660, which is px + pw - 210.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
         {px + pw / 2 - 100, py + ph / 2 - 50, 200, 100}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 50}, {px + pw - 210, py + ph - 70, 200, 50}},
        {"bottom left, pivot bottom left", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}, {px + 30, py + 40, 10, 10}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {px, py + ph - 80, pw, 80}},
        {"offset centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -60}, {40, 40},
         {px + pw / 2 + 80, py + ph / 2 - 80, 40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* e = u.add(c.name, panel, 0, 0, 0, 0);
        auto* rt = e->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        expectRect(ui::RectOf(e, kW), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
    }
    // Canvas width follows the screen's shape at the reference height.
    EXPECT_FLOAT_EQ(ui::CanvasWidth(2400, 1080), 2400);
    // A screen 500 high is scaled by 1080 / 500 = 2.16, so its width of 1000 becomes 2160.
    EXPECT_FLOAT_EQ(ui::CanvasWidth(1000, 500), 2160);
}

TEST(EngineUi, AFittedControlShrinksAndMovesInsideItsParent) {
    struct Case {
        const char* name;
        float canvasW;
        Vec2 pos, size;
        Rect expected;
        float scale;
    };
    // Margin 20 on a 1080-high canvas: room for 1040 high and canvasW - 40 wide.
    const Case cases[] = {
        {"fits as it is", 1920, {0, 0}, {800, 600}, {560, 240, 800, 600}, 1},
        {"too wide: shrinks about its centre", 1440, {0, 0}, {1800, 600}, {20, 540 - 1400.f / 6, 1400, 1400.f / 3}, 1400.f / 1800},
        {"too high", 1920, {0, 0}, {520, 2080}, {830, 20, 260, 1040}, 0.5f},
        {"off centre: moved back in", 1440, {600, 0}, {600, 400}, {820, 340, 600, 400}, 1},
        {"off the bottom", 1920, {0, -500}, {400, 400}, {760, 20, 400, 400}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ui u;
        Entity* panel = u.add("Panel", nullptr, c.pos.x, c.pos.y, c.size.x, c.size.y);
        panel->AddComponent<FitInParent>()->margin = 20;
        Placement p = ui::PlacementOf(panel, c.canvasW);
        expectRect(p.rect, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
        EXPECT_FLOAT_EQ(p.scale, c.scale);
        // What is inside shrinks with it, and stays where it was within it.
        Entity* corner = u.add("Corner", panel, 0, 0, 100, 50);
        auto* rt = corner->GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
        rt->anchoredPosition = {-10, -10};
        Placement q = ui::PlacementOf(corner, c.canvasW);
        // The distance from the corner shrinks along with the size: at scale 0.5 the left edge
        // lies (10 + 100) * 0.5 = 55 from the panel's right edge.
        expectRect(q.rect, p.rect.x + p.rect.w - (10 + 100) * c.scale, p.rect.y + p.rect.h - (10 + 50) * c.scale,
                   100 * c.scale, 50 * c.scale);
        EXPECT_FLOAT_EQ(q.scale, c.scale);
    }
}

TEST(EngineUi, AFramingCameraKeepsItsFrameWholeBesideTheControls) {
    Ui u;
    Entity* top = u.add("Top", nullptr, 0, 0, 0, 100);  // a bar across the top
    auto* trt = top->GetComponent<RectTransform>();
    trt->anchorMin = {0, 1};
    trt->anchorMax = {1, 1};
    trt->pivot = {0.5f, 1};
    Entity* corner = u.add("Corner", nullptr, 0, 0, 300, 300);  // bottom left
    auto* crt = corner->GetComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = crt->pivot = {0, 0};
    Entity* camEntity = u.scene.CreateEntity("Camera");
    auto* cam = camEntity->AddComponent<Camera>();
    // A square of 10 by 10 world units around the origin, so pixels per unit are simply the
    // limiting side divided by 10.
    cam->frame = {-5, -5, 10, 10};
    cam->margin = 0;
    cam->keepClear = {top, corner};

    struct Case {
        int w, h;
        float ppu, cx, cy;
    };
    // Wide: (1080 - 100) / 10 = 98 is less than (1920 - 300) / 10 = 162, so the height decides.
    // Narrow, with the controls at half size: (600 - 150) / 10 = 45 is less than (540 - 50) / 10 =
    // 49, so the width does. Passing above the corner instead would leave only 68 and 34. The
    // frame is centred in the free area, with screen y counted from the top.
    const Case cases[] = {
        // Wide: the frame fills the height under the bar, right of the corner.
        {1920, 1080, 98, (300 + 1920) / 2.f, (100 + 1080) / 2.f},
        // Narrow, at half size (canvas 1200 wide): the width right of the corner is the limit.
        {600, 540, 45, (150 + 600) / 2.f, (50 + 540) / 2.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        WorldView v = ui::ViewOf(*cam, c.w, c.h);
        EXPECT_FLOAT_EQ(v.ppu, c.ppu);
        EXPECT_FLOAT_EQ(v.cx, c.cx);
        EXPECT_FLOAT_EQ(v.cy, c.cy);
        // Screen y grows downwards, so the lower left world corner has the larger y.
        Vec2 lowLeft = v.ToScreen(-5, -5), upRight = v.ToScreen(5, 5);
        float s = float(c.h) / kReferenceHeight;
        EXPECT_GE(lowLeft.x, 300 * s - 0.01f);  // clear of the corner
        EXPECT_GE(upRight.y, 100 * s - 0.01f);  // clear of the bar
        EXPECT_LE(upRight.x, float(c.w) + 0.01f);
        EXPECT_LE(lowLeft.y, float(c.h) + 0.01f);
    }
    // A hidden control leaves its room to the frame.
    corner->SetActive(false);
    // Without the corner the width would allow 600 / 10 = 60, so the height under the bar limits
    // again, at 49.
    EXPECT_FLOAT_EQ(ui::ViewOf(*cam, 600, 540).ppu, 49);  // the height under the bar
    // Without a frame: orthographicSize around the camera, as before.
    cam->frame = {};
    // orthographicSize is half the visible height: 540 pixels over 10 units give 54 per unit, with
    // the camera's position in the middle of the screen.
    cam->orthographicSize = 5;
    camEntity->localPosition = {2, 3, -10};
    WorldView plain = ui::ViewOf(*cam, 960, 540);
    EXPECT_FLOAT_EQ(plain.ppu, 54);
    EXPECT_FLOAT_EQ(plain.ToScreen(2, 3).x, 480);
    EXPECT_FLOAT_EQ(plain.ToScreen(2, 3).y, 270);
}

TEST(EngineUi, HitTestFindsTheTopmostControl) {
    Ui u;
    const float cx = kW / 2, cy = kReferenceHeight / 2;
    Entity* low = u.button("Low", nullptr, 0, 0, 400, 400);
    Entity* high = u.button("High", nullptr, 50, 0, 200, 200);
    // Both buttons cover this point; the one created later lies on top.
    EXPECT_EQ(u.hit(cx + 50, cy), high);
    EXPECT_EQ(u.hit(cx - 150, cy), low);  // only the lower one is here
    EXPECT_EQ(u.hit(cx + 500, cy), nullptr);

    // A label on the button passes the click to it.
    Entity* label = u.add("Label", high, 0, 0, 100, 40);
    label->AddComponent<Text>()->text = "开始";
    // The label is the topmost thing here, but the click goes up to the button that contains it.
    EXPECT_EQ(u.hit(cx + 50, cy), high);
    // So does a picture inside it.
    Entity* icon = u.add("Icon", high, 0, 0, 50, 50);
    icon->AddComponent<Image>();
    EXPECT_EQ(u.hit(cx + 50, cy), high);

    // A plain picture on top swallows the click.
    Entity* cover = u.add("Cover", nullptr, 0, 0, 1000, 1000);
    auto* coverImage = cover->AddComponent<Image>();
    // The cover belongs to no button, so the answer is null, not the button underneath. Turning
    // off raycastTarget makes the picture transparent to clicks although it is still there.
    EXPECT_EQ(u.hit(cx + 50, cy), nullptr);
    coverImage->raycastTarget = false;
    EXPECT_EQ(u.hit(cx + 50, cy), high);
    coverImage->raycastTarget = true;
    cover->SetActive(false);
    EXPECT_EQ(u.hit(cx + 50, cy), high);

    // An inactive control is skipped, and so is a group that lets clicks through.
    high->SetActive(false);
    EXPECT_EQ(u.hit(cx + 50, cy), low);
    high->SetActive(true);
    Entity* group = u.add("Group", nullptr, 0, 0, 0, 0);
    auto* cg = group->AddComponent<CanvasGroup>();
    Entity* popup = u.button("Popup", group, 50, 0, 300, 300);
    EXPECT_EQ(u.hit(cx + 50, cy), popup);
    // The flag on the group applies to the button inside it, which is skipped although the button
    // itself is unchanged.
    cg->blocksRaycasts = false;
    EXPECT_EQ(u.hit(cx + 50, cy), high);

    // A later canvas with a higher order draws, and is hit, on top.
    Entity* top = u.scene.CreateEntity("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Entity* topButton = u.button("TopButton", top, 0, 0, 100, 100);
    EXPECT_EQ(u.hit(cx, cy), topButton);
    top->GetComponent<Canvas>()->sortingOrder = -1;
    // The popup covers this point too, but its group still lets clicks through, so High is found.
    EXPECT_EQ(u.hit(cx, cy), high);
}

TEST(EngineUi, ButtonClickRespectsInteractable) {
    Ui u;
    Entity* group = u.add("Group", nullptr, 0, 0, 0, 0);
    auto* cg = group->AddComponent<CanvasGroup>();
    Entity* e = u.button("Go", group, 0, 0, 100, 100);
    auto* b = e->GetComponent<Button>();
    int clicks = 0;
    b->AddListener([&] { ++clicks; });
    b->AddListener([&] { clicks += 10; });
    EXPECT_TRUE(b->Click());
    // Both handlers ran, 1 + 10. The total stays 11 through the refusals below, in which the
    // button, its group and its entity each block the click on their own.
    EXPECT_EQ(clicks, 11);

    b->interactable = false;
    EXPECT_FALSE(b->Click());
    b->interactable = true;
    cg->interactable = false;
    EXPECT_FALSE(b->Click());
    cg->interactable = true;
    e->SetActive(false);
    EXPECT_FALSE(b->Click());
    e->SetActive(true);
    EXPECT_EQ(clicks, 11);
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 22);

    // A handler may replace the handlers while they run.
    b->onClick.clear();
    // Clearing the list removes the handler that is running, so Click must keep the handlers of
    // this click alive until they are done. The one added meanwhile waits for the next click: 100
    // first, then -1.
    b->AddListener([&] {
        b->onClick.clear();
        b->AddListener([&] { clicks = -1; });
        clicks = 100;
    });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 100);
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, -1);
}

TEST(EngineUi, SliderSetValueClampsAndReports) {
    Ui u;
    auto* s = u.add("Volume", nullptr, 0, 0, 300, 40)->AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.push_back([&](float v) { seen.push_back(v); });
    s->SetValue(4);
    s->SetValue(15);
    // Compared after clamping: 15 becomes 10 again, which is no change. In the same way -3 is
    // reported as 0, so listeners only see values within the range.
    s->SetValue(15);  // unchanged: no call
    s->SetValue(-3);
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 0}));
    EXPECT_EQ(s->value, 0);
    s->SetValue(2.5f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
}

TEST(EngineUi, InputFieldReportsChanges) {
    Ui u;
    auto* in = u.add("Code", nullptr, 0, 0, 300, 40)->AddComponent<InputField>();
    std::string last;
    in->onValueChanged = [&](const std::string& t) { last = t; };
    // A change made from code is reported just like typing would be, so setting text inside the
    // callback would call it again.
    in->SetText("礼包码");
    EXPECT_EQ(in->text, "礼包码");
    EXPECT_EQ(last, "礼包码");
}

TEST(EngineUi, AlphaMultipliesThroughGroups) {
    Ui u;
    Entity* outer = u.add("Outer", nullptr, 0, 0, 10, 10);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Entity* inner = u.add("Inner", outer, 0, 0, 10, 10);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Entity* leaf = u.add("Leaf", inner, 0, 0, 10, 10);
    // The leaf has no group of its own; its alpha is the product over the groups above it, 0.5 *
    // 0.5. With no group at all the result is 1.
    EXPECT_FLOAT_EQ(ui::AlphaOf(leaf), 0.25f);
    EXPECT_FLOAT_EQ(ui::AlphaOf(u.canvas), 1);
}

}  // namespace
