#pragma once
#include <set>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/component_link.h"
#include "engine/vec.h"

// Axis-aligned contact box. Its `enabled` flag switches contacts on and off.
class Collider2D : public Component {
    COMPONENT(Collider2D)
public:
    Collider2D() { isContactBox = true; }
    Vec2 offset;
    Vec2 size{1, 1};
    bool isTrigger = true;
    void Reflect(FieldVisitor& v) override {
        FIELD(enabled);
        FIELD(size);
    }
};

// A body moved by physics: velocity in world units per scaled second.
class Rigidbody2D : public Component {
    COMPONENT(Rigidbody2D)
public:
    Vec2 velocity;
    // World positions before and after the last physics step: drawing
    // interpolates between them. Not game state.
    Vec3 stepFrom, stepTo;
    bool stepped = false;
    // The body's own box, looked up once per entity.
    ComponentLink<Collider2D> box;
};

class Scene;

// Moves bodies and reports contact enter between a body's box and every other box.
class Physics2D {
public:
    void Step(Scene& scene, float dt);
    static bool Overlaps(const Collider2D& a, const Collider2D& b);
    // The box's contacts start over: what it overlaps at the next step is entered again.
    void Retouch(const Collider2D* box);

private:
    using Pair = std::pair<const void*, const void*>;
    // Pairs touching after the last step, sorted; the rest is reused scratch.
    std::vector<Pair> touching_, now_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<std::pair<Collider2D*, Collider2D*>> entered_;
};
