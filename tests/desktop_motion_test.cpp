// Motion on screen: bodies are drawn between their physics steps, so a steady
// walk moves the same distance every frame although physics runs at 50 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/desktop/renderer.h"
#include "engine/engine.h"
#include "render_support.h"

namespace {
constexpr int W = 400, H = 200;

// Left edge of the first green run on the middle row.
int leftEdge(const std::vector<uint8_t>& px) {
    for (int x = 0; x < W; ++x)
        if (at(px, W, x, H / 2).g > 200) return x;
    return -1;
}

struct World {
    Scene scene;
    Entity* walker = nullptr;
    Entity* camera = nullptr;
    World(bool cameraFollows) {
        camera = scene.CreateEntity("Main Camera");
        auto* cam = camera->AddComponent<Camera>();
        cam->orthographicSize = 5;  // 20 px a unit
        walker = scene.CreateEntity("史莱姆");
        walker->tag = "Box";  // no breathing: only motion moves it
        auto* s = walker->AddComponent<SpriteRenderer>();
        s->color = Color::Rgb(0, 255, 0);
        walker->AddComponent<Rigidbody2D>()->velocity = {6, 0};
        if (cameraFollows) cam->follows = walker;
        scene.Start();
    }
};
}  // namespace

TEST(DesktopMotion, ABodyMovesEvenlyBetweenPhysicsSteps) {
    World w(false);
    Surface target(W, H);
    Renderer renderer(target.renderer, nullptr);
    std::vector<int> edges;
    for (int i = 0; i < 13; ++i) {
        w.scene.Frame(1.0f / 60);
        renderer.Render(w.scene, W, H);
        edges.push_back(leftEdge(target.Read()));
    }
    // 6 units a second at 20 px a unit: 2 px a frame. Without smoothing, every
    // sixth frame has no physics step and would stand still.
    for (size_t i = 1; i < edges.size(); ++i) {
        ASSERT_GE(edges[i], 0);
        EXPECT_GE(edges[i] - edges[i - 1], 1) << "frame " << i;
        EXPECT_LE(edges[i] - edges[i - 1], 3) << "frame " << i;
    }
    EXPECT_NEAR(edges.back() - edges.front(), 24, 2);
}

TEST(DesktopMotion, TheCameraFollowsTheSmoothedBodyAndAJumpShowsAtOnce) {
    World w(true);
    Surface target(W, H);
    Renderer renderer(target.renderer, nullptr);
    for (int i = 0; i < 10; ++i) {
        w.scene.Frame(1.0f / 60);
        // The game keeps the camera on the body's real position each frame.
        Vec3 p = w.walker->position();
        w.camera->SetPosition({p.x, p.y, -10});
        renderer.Render(w.scene, W, H);
        int left = leftEdge(target.Read());
        // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
        EXPECT_NEAR(left, W / 2 - 10, 1) << "frame " << i << ": centred on its drawn place";
    }
    // Moved outside physics (a new floor): drawn where it is, not slid there.
    w.walker->GetComponent<Rigidbody2D>()->velocity = {0, 0};
    w.walker->SetPosition({100, 0, 0});
    w.camera->SetPosition({0, 0, -10});
    renderer.Render(w.scene, W, H);
    EXPECT_EQ(leftEdge(target.Read()), -1) << "far off to the right";
}

TEST(DesktopMotion, ANewFloorFadesInAndThingsThatAppearLater) {
    World w(false);
    w.walker->GetComponent<Rigidbody2D>()->velocity = {0, 0};
    Surface target(W, H);
    Renderer renderer(target.renderer, nullptr);
    auto green = [&] {
        renderer.Render(w.scene, W, H);
        return at(target.Read(), W, W / 2, H / 2).g;
    };
    w.scene.Frame(1.0f / 60);
    EXPECT_EQ(green(), 255) << "what is there at the first frame shows at once";
    renderer.FadeInWorld(0.4f);
    w.scene.Frame(1.0f / 60);
    int start = green();
    EXPECT_LT(start, 60);
    for (int i = 0; i < 12; ++i) w.scene.Frame(1.0f / 60);
    int half = green();
    EXPECT_GT(half, start);
    EXPECT_LT(half, 255);
    for (int i = 0; i < 20; ++i) w.scene.Frame(1.0f / 60);
    EXPECT_EQ(green(), 255);

    // A thing shown later (a monster out of its pool) fades in on its own.
    w.walker->SetActive(false);
    green();
    w.walker->SetActive(true);
    w.scene.Frame(1.0f / 60);
    EXPECT_LT(green(), 255);
    for (int i = 0; i < 30; ++i) w.scene.Frame(1.0f / 60);
    EXPECT_EQ(green(), 255);
}
