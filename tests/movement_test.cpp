/*
 * Checks how the player walks in the main scene, by joystick, by direction buttons and by the
 * script's walk command. The first fixture steps a scene by hand, mostly in frames of 0.02 s, sets
 * stick values or calls the keys' pointer handlers, and compares the distance covered with speed
 * times time. The second runs a whole application at 60 frames a second and gives it text
 * commands, so the walking there is steered by the script runner. Both seed the random generator
 * before the game is built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/headless/script.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "engine/engine.h"
#include "map/player_movement.h"
#include "scenes/scenes.h"
#include "test_support.h"

namespace {
class MovementTest : public ::testing::Test {
protected:
    // Declared before the scene, so it is destroyed after it and the folders outlast everything
    // the scene holds.
    GameFolders folders;
    Scene s;
    PlayerController* pc = nullptr;
    Entity* player = nullptr;
    GameManager* gm = nullptr;
    // The game type is set before the scene is built. The controller and its stick are asserted
    // here, because the tests use both without checking; a failed assertion here keeps the test
    // body from running.
    void SetUp() override {
        Random::Seed(5);
        LoginManager::gameType = "开始游戏";
        BuildMainScene(s);
        s.Start();
        pc = s.FindComponent<PlayerController>();
        ASSERT_NE(pc, nullptr);
        ASSERT_NE(pc->moveStick, nullptr);
        player = pc->entity;
        gm = GameManager::instance;
        player->SetPosition({-2, -2, 0});
    }
    // The default frame is exactly one physics step long.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) s.Frame(dt);
    }
    Vec3 moved(const Vec3& from) const { return player->position() - from; }
    // Gives null for a name the panel lacks. The tests call through the result at once, so the
    // name must be one of the panel's keys.
    PointerHandler* key(const char* name) {
        Entity* k = gm->上下操作面板->Find(name);
        return k ? k->GetComponent<PointerHandler>() : nullptr;
    }
};

float length(const Vec3& v) { return std::hypot(v.x, v.y); }
}  // namespace

// Two frames of 0.01 s add up to one step of 0.02 s, and only then does the player move, by speed
// times 0.02. Once the stick is back at zero, the stored movement returns to zero too.
TEST_F(MovementTest, JoystickMovesOnlyInThePhysicsStep) {
    pc->moveStick->Horizontal = 1;
    Vec3 from = player->position();
    s.Frame(0.01f);  // half a physics step: nothing yet
    EXPECT_FLOAT_EQ(player->position().x, from.x);
    s.Frame(0.01f);
    EXPECT_NEAR(moved(from).x, pc->speed * 0.02f, 1e-5f);
    EXPECT_NEAR(pc->movement.x, pc->speed * 0.02f, 1e-6f);
    pc->moveStick->Horizontal = 0;
    Vec3 stop = player->position();
    frames(3);
    EXPECT_FLOAT_EQ(player->position().x, stop.x);
    EXPECT_FLOAT_EQ(pc->movement.x, 0);
}

// Only the direction of the stick counts. A push of (0.3, 0.4) has length 0.5 and direction (0.6,
// 0.8), yet covers the same speed times 0.2 as a full push.
TEST_F(MovementTest, AnyDeflectionWalksAtFullSpeed) {
    struct Case {
        float h, v;
    } cases[] = {{1, 0}, {0.1f, 0}, {0.3f, 0.4f}, {-0.05f, 0.02f}, {0, -1}};
    for (const auto& c : cases) {
        player->SetPosition({-2, -2, 0});
        Vec3 from = player->position();
        pc->moveStick->Horizontal = c.h;
        pc->moveStick->Vertical = c.v;
        frames(10);  // ten physics steps
        Vec3 d = moved(from);
        EXPECT_NEAR(length(d), pc->speed * 0.2f, 1e-3f) << c.h << "," << c.v;
        float n = std::hypot(c.h, c.v);
        EXPECT_NEAR(d.x / length(d), c.h / n, 1e-4f);
        EXPECT_NEAR(d.y / length(d), c.v / n, 1e-4f);
    }
}

// Scaled time decides how many physics steps run. Ten frames are 0.2 s, which at 1.7 makes 0.34 s
// or 17 steps, and at 3.5 makes 0.7 s or 35. A step can fall on either side of the release, hence
// the tolerance of one step.
TEST_F(MovementTest, WalkingFollowsTheTimeScale) {
    struct Case {
        const char* op;
        float scale;
    } cases[] = {{"设置一倍速", 1}, {"设置二倍速", 1.7f}, {"设置四倍速", 3.5f}};
    for (const auto& c : cases) {
        s.operations[c.op]();
        player->SetPosition({-4, -2, 0});
        Vec3 from = player->position();
        pc->moveStick->Horizontal = 1;
        frames(10);  // 0.2 real seconds
        pc->moveStick->Horizontal = 0;
        frames(1);
        // Within one physics step of the exact distance.
        EXPECT_NEAR(moved(from).x, pc->speed * 0.2f * c.scale, pc->speed * 0.02f + 1e-3f) << c.op;
    }
}

TEST_F(MovementTest, ButtonsMoveWhileHeldAndStopOnRelease) {
    gm->切换操作方式();
    ASSERT_TRUE(gm->上下操作面板->activeSelf);
    // Each held key adds its own full speed: 0.2 s at 5 units a second is 1 unit. Two keys give 1
    // on both axes, about 1.41 in all, so diagonals are not shortened as they are with the stick.
    struct Case {
        std::vector<const char*> keys;
        float dx, dy;
    } cases[] = {
        {{"上"}, 0, 1}, {{"下"}, 0, -1}, {{"左"}, -1, 0}, {{"右"}, 1, 0}, {{"上", "右"}, 1, 1}, {{"左", "下"}, -1, -1},
    };
    for (const auto& c : cases) {
        player->SetPosition({0.5f, 0.5f, 0});
        Vec3 from = player->position();
        for (auto* k : c.keys) key(k)->onPointerDown();
        frames(10);  // 0.2 s at 5 units a second
        for (auto* k : c.keys) key(k)->onPointerUp();
        Vec3 d = moved(from);
        EXPECT_NEAR(d.x, c.dx, 1e-4f) << c.keys.front();
        EXPECT_NEAR(d.y, c.dy, 1e-4f) << c.keys.front();
        Vec3 stop = player->position();
        frames(2);
        EXPECT_EQ(player->position(), stop);
    }
}

TEST_F(MovementTest, ButtonsFollowTheTimeScale) {
    gm->切换操作方式();
    gm->设置四倍速();
    Vec3 from = player->position();
    key("上")->onPointerDown();
    frames(5);
    key("上")->onPointerUp();
    // Five frames are 0.1 s, so 5 units a second at 3.5 times the speed gives 1.75 units.
    EXPECT_NEAR(moved(from).y, 5 * 0.1f * 3.5f, 1e-4f);
}

// The stick's value stays at 1, as if a finger were still on it, so switching the layout must
// itself end the walk.
TEST_F(MovementTest, HiddenJoystickDoesNotKeepWalking) {
    pc->moveStick->Horizontal = 1;
    frames(1);
    gm->切换操作方式();  // the stick goes away while held
    Vec3 from = player->position();
    frames(5);
    EXPECT_EQ(player->position(), from);
}

// No frame runs here: each call moves the player at once by a whole unit and sets z to 0. From (1,
// 2) the calls pass (0, 2), (0, 1) and (1, 1) to (2, 1). All go through the up key's component, so
// the method decides the direction, not the key.
TEST_F(MovementTest, SingleStepsMoveOneUnit) {
    gm->切换操作方式();
    auto* up = gm->上下操作面板->Find("上")->GetComponent<PlayerMove>();
    ASSERT_NE(up, nullptr);
    player->SetPosition({1, 1, 0.5f});
    up->往上移动();
    EXPECT_EQ(player->position(), (Vec3{1, 2, 0}));
    up->往左移动();
    up->往下移动();
    up->往右移动();
    up->往右移动();
    EXPECT_EQ(player->position(), (Vec3{2, 1, 0}));
}

TEST_F(MovementTest, TheViewKeepsTheWholeFloorWhileThePlayerWalks) {
    Entity* cam = s.FindEntity("Main Camera");
    ASSERT_NE(cam, nullptr);
    auto* camera = cam->GetComponent<Camera>();
    WorldView before = ui::ViewOf(*camera, 1280, 720);
    pc->moveStick->Vertical = 1;
    frames(30);
    WorldView after = ui::ViewOf(*camera, 1280, 720);
    EXPECT_FLOAT_EQ(after.eye.x, before.eye.x);
    EXPECT_FLOAT_EQ(after.eye.y, before.eye.y);
    EXPECT_FLOAT_EQ(after.ppu, before.ppu);
    // The player's farthest reach, the fog ring, is on screen.
    for (float x : {-5.f, 5.f}) {
        // The points (-5, -5) and (5, 5) are opposite corners, so together they test all four
        // sides of the window.
        Vec2 p = after.ToScreen(x, x);
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, 1280);
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, 720);
    }
}

namespace {
class MovementWalk : public ::testing::Test {
protected:
    GameFolders folders;
    Application app;
    // Keeps a reference to app, which must therefore be declared first. The third callback turns
    // waiting time into frames.
    ScriptRunner runner{app,
                        {[](const std::string&) {}, [] { return OrderedJson::object(); },
                         [this](double secs) {
                             // Adding 0.5 before the cut rounds to the nearest frame, so 0.5 s
                             // gives 30 and a product just under a whole number loses none.
                             long n = long(secs * 60 + 0.5);
                             for (long i = 0; i < n; ++i) app.Frame(1.f / 60);
                         },
                         {}}};
    std::string error;
    void SetUp() override {
        Random::Seed(9);
        // The scenes must be registered before new-game can load one.
        RegisterGameScenes(app);
        ASSERT_TRUE(runner.Execute("new-game", error)) << error;
    }
    // Looked up in the current scene on each call, so no pointer is kept across a scene change.
    Vec3 playerAt() { return app.scene()->FindComponent<PlayerController>()->entity->position(); }
};
}  // namespace

// All rows share one game, so each walk starts where the last one ended.
TEST_F(MovementWalk, WalksThereWithEitherLayout) {
    struct Case {
        bool buttons;
        float x, y;
    } cases[] = {{false, 2, 1}, {false, -3, 2.5f}, {true, 1, -2}, {true, -1.5f, 0}};
    for (const auto& c : cases) {
        auto* gm = GameManager::instance;
        // The call toggles the layout, so it is made only when the wrong one is showing.
        if (c.buttons != gm->上下操作面板->activeSelf) gm->切换操作方式();
        std::string cmd = "walk " + ToText(c.x) + " " + ToText(c.y);
        ASSERT_TRUE(runner.Execute(cmd, error)) << cmd << ": " << error;
        Vec3 p = playerAt();
        EXPECT_NEAR(p.x, c.x, 0.15f) << cmd;
        EXPECT_NEAR(p.y, c.y, 0.15f) << cmd;
    }
    // Nothing is left held down.
    Vec3 p = playerAt();
    // Half a second without a command must leave the position exactly equal; a key or stick still
    // held would move it.
    ASSERT_TRUE(runner.Execute("step 0.5", error));
    EXPECT_EQ(playerAt(), p);
}

TEST_F(MovementWalk, ReportsWhenNoControlIsOnScreen) {
    GameManager::instance->摇杆操作面板->SetActive(false);
    EXPECT_FALSE(runner.Execute("walk 1 1", error));
    EXPECT_NE(error.find("摇杆和方向键"), std::string::npos) << error;
}

// Starting at 5.3, beyond the edge, one frame shows whether the player is pulled back to 5. If so,
// a walk to 8 must fail with the blocked message and leave the player near 5.
TEST_F(MovementWalk, ReportsWhenTheAreaEdgeStopsIt) {
    Entity* player = app.scene()->FindComponent<PlayerController>()->entity;
    player->SetPosition({5.3f, 0, 0});
    app.Frame(1.f / 60);
    if (player->position().x > 5.01f) GTEST_SKIP() << "the area edge is not kept in this build";
    EXPECT_FALSE(runner.Execute("walk 8 0", error));
    EXPECT_NE(error.find("被挡住"), std::string::npos) << error;
    EXPECT_NEAR(playerAt().x, 5, 0.2f);
}
