// Contact enter between a moving body's box and other boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Keeps one entry per call, repeats included, so the size of touched is the number of enters.
class Contacts : public Component {
    COMPONENT(Contacts)
public:
    std::vector<Collider2D*> touched;
    void OnTriggerEnter2D(Collider2D* other) override { touched.push_back(other); }
};

// A player with a body at x = -3 and a tile without one at the origin, both with default boxes.
// The scene owns everything; the pointers are borrowed and valid as long as it keeps the entities.
struct World {
    Scene scene;
    Entity* player;
    Entity* tile;
    Rigidbody2D* body;
    Collider2D* playerBox;
    Collider2D* tileBox;
    Contacts* playerSeen;
    Contacts* tileSeen;

    World() {
        player = scene.CreateEntity("Player");
        player->tag = "Player";
        player->localPosition = {-3, 0, 0};
        body = player->AddComponent<Rigidbody2D>();
        playerBox = player->AddComponent<Collider2D>();
        playerSeen = player->AddComponent<Contacts>();
        tile = scene.CreateEntity("Tile");
        tileBox = tile->AddComponent<Collider2D>();
        tileSeen = tile->AddComponent<Contacts>();
        scene.Start();
    }
    void run(float seconds) {
        // The small margin absorbs rounding in t. For 0.1 s the steps are 0, 0.02, 0.04, 0.06 and
        // 0.08, so 5 frames; without it a sum landing just under 0.1 would add a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) scene.Frame(0.02f);
    }
};

TEST(EnginePhysics, MovingIntoABoxEntersOnceOnBothSides) {
    World w;
    w.body->velocity = {1, 0};
    w.run(1.5f);  // still apart: unit boxes touch only beyond x = -1
    EXPECT_TRUE(w.playerSeen->touched.empty());
    // Brings the player from -1.5 to -0.5, where the boxes overlap by half.
    w.run(1.0f);
    ASSERT_EQ(w.playerSeen->touched.size(), 1u);
    ASSERT_EQ(w.tileSeen->touched.size(), 1u);
    EXPECT_EQ(w.playerSeen->touched[0], w.tileBox);
    EXPECT_EQ(w.tileSeen->touched[0], w.playerBox);

    // Staying inside and moving on through gives no more enters.
    w.run(1.0f);
    w.body->velocity = {};
    w.run(1.0f);
    EXPECT_EQ(w.playerSeen->touched.size(), 1u);
    EXPECT_EQ(w.tileSeen->touched.size(), 1u);
    // 3.5 s of movement in total at speed 1, from -3 to 0.5. The last second was spent standing
    // still.
    EXPECT_NEAR(w.player->position().x, 0.5f, 0.05f);
}

TEST(EnginePhysics, LeavingAndComingBackEntersAgain) {
    World w;
    w.player->localPosition = {0, 0, 0};
    w.run(0.1f);
    EXPECT_EQ(w.tileSeen->touched.size(), 1u);
    // Placed directly with no velocity, so contacts must follow from where the boxes are and not
    // from the body's movement. The frames run while apart are what ends the first contact.
    w.player->localPosition = {5, 0, 0};
    w.run(0.1f);
    w.player->localPosition = {0.2f, 0, 0};
    w.run(0.1f);
    EXPECT_EQ(w.tileSeen->touched.size(), 2u);
    EXPECT_EQ(w.playerSeen->touched.size(), 2u);
}

TEST(EnginePhysics, SwitchedOffBoxGivesNoContactUntilSwitchedOn) {
    // Plain function pointers suffice because the lambdas capture nothing; the World is passed in,
    // and every case gets a fresh one.
    struct Case {
        const char* name;
        void (*off)(World&);
        void (*on)(World&);
    };
    const Case cases[] = {
        {"box disabled", [](World& w) { w.tileBox->enabled = false; }, [](World& w) { w.tileBox->enabled = true; }},
        {"entity inactive", [](World& w) { w.tile->SetActive(false); }, [](World& w) { w.tile->SetActive(true); }},
        {"own box disabled", [](World& w) { w.playerBox->enabled = false; },
         [](World& w) { w.playerBox->enabled = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.off(w);
        w.body->velocity = {1, 0};
        w.run(3.0f);  // now at x = 0, right over the tile
        w.body->velocity = {};
        w.run(0.5f);
        EXPECT_TRUE(w.playerSeen->touched.empty());
        EXPECT_TRUE(w.tileSeen->touched.empty());

        // Switching it on while overlapping is an enter, once.
        c.on(w);
        w.run(0.5f);
        EXPECT_EQ(w.playerSeen->touched.size(), 1u);
        EXPECT_EQ(w.tileSeen->touched.size(), 1u);

        // Off and on again while still overlapping is a fresh enter.
        c.off(w);
        // Some frames have to pass while it is off, so that the old contact is dropped before the
        // box comes back.
        w.run(0.1f);
        c.on(w);
        w.run(0.1f);
        EXPECT_EQ(w.playerSeen->touched.size(), 2u);
    }
}

TEST(EnginePhysics, TwoBodiesTouchingEnterOnceEach) {
    World w;
    // With a body on both sides the pair could be found once from each, which must not double the
    // enters.
    w.tile->AddComponent<Rigidbody2D>();
    w.player->localPosition = {0.5f, 0, 0};
    w.run(0.5f);
    EXPECT_EQ(w.playerSeen->touched.size(), 1u);
    EXPECT_EQ(w.tileSeen->touched.size(), 1u);
}

TEST(EnginePhysics, BodyMovesOnScaledTime) {
    World w;
    w.scene.time.timeScale = 2;
    w.tileBox->enabled = false;
    w.body->velocity = {1, 0};
    w.run(1.0f);
    // One second of frames at time scale 2 moves the body 2 units, from -3 to -1. The tile's box
    // is off, so contacts play no part.
    EXPECT_NEAR(w.player->position().x, -1, 0.05f);
}

TEST(EnginePhysics, EdgesThatOnlyTouchDoNotCount) {
    World w;
    // The boxes span -0.5 to 0.5 and 0.5 to 1.5, sharing an edge but no area.
    w.player->localPosition = {1, 0, 0};  // neighbour on a grid of unit boxes
    w.run(0.2f);
    EXPECT_TRUE(w.tileSeen->touched.empty());
    w.player->localPosition = {0.99f, 0.99f, 0};
    // Calls the overlap test directly with no frame in between, so it must read the current
    // positions. The boxes now share 0.01 on both axes.
    EXPECT_TRUE(Physics2D::Overlaps(*w.playerBox, *w.tileBox));
}

}  // namespace
