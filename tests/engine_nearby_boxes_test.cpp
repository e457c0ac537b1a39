// Contact boxes switched on near the player, redone only when something moved.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/nearby_boxes.h"

namespace {
// Member order matters: player is created from s, so s has to be declared first.
struct Field {
    Scene s;
    Entity* player = s.CreateEntity("Player");
    std::vector<Entity*> list;
    NearbyBoxes near;
    Collider2D* add(float x) {
        Entity* e = s.CreateEntity("thing");
        e->localPosition = {x, 0, 0};
        // Entries keep the order of the add calls, so the tests reach the second thing as list[1].
        list.push_back(e);
        return e->AddComponent<Collider2D>();
    }
    void refresh() {
        // Looks the box up through the entity, so one that was destroyed or added later shows up
        // as a changed result. The range is 2.
        near.Refresh(*player, list, 2.0f, [](Entity* e) { return e->GetComponent<Collider2D>(); });
    }
};
}  // namespace

TEST(NearbyBoxes, SwitchesByDistanceAndFollowsWhatMoves) {
    Field f;
    Collider2D* a = f.add(1);
    Collider2D* b = f.add(3);
    f.refresh();
    EXPECT_TRUE(a->enabled);
    EXPECT_FALSE(b->enabled);

    b->enabled = true;  // nothing moved: left as it is
    f.refresh();
    EXPECT_TRUE(b->enabled);

    struct Move {
        float player, b;
        bool aOn, bOn;
    };
    // The player alone moving (the second and last rows) switches from the kept places.
    for (Move m : {Move{2, 3, true, true}, Move{5, 3, false, true}, Move{5, 9, false, false}, Move{1, 9, true, false}}) {
        f.player->localPosition.x = m.player;
        f.list[1]->localPosition.x = m.b;
        f.refresh();
        EXPECT_EQ(a->enabled, m.aOn) << m.player << " " << m.b;
        EXPECT_EQ(b->enabled, m.bOn) << m.player << " " << m.b;
    }
}

TEST(NearbyBoxes, ListChangesAndFreedBoxesAreNoticed) {
    Field f;
    f.add(1);
    Collider2D* b = f.add(1.5f);
    f.refresh();
    f.s.Destroy(b);  // the box alone goes
    // The frame lets the scene finish with the removed box, while its entity stays in the list.
    f.s.Frame(1 / 60.f);
    f.refresh();  // must not touch the freed box
    Collider2D* again = f.list[1]->AddComponent<Collider2D>();
    // Switched off by hand, so only a refresh that noticed the new box can turn it on.
    again->enabled = false;
    f.refresh();
    EXPECT_TRUE(again->enabled) << "a box added to a listed entity is found";
    again->enabled = false;
    f.refresh();
    EXPECT_FALSE(again->enabled) << "then nothing moved: left as it is";
    Collider2D* c = f.add(5);
    f.refresh();
    EXPECT_FALSE(c->enabled) << "a new entry is switched at once";
}
