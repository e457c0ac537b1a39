#include "engine/physics2d.h"

#include <cmath>
#include <functional>

#include "engine/scene.h"

bool Physics2D::Overlaps(const Collider2D& a, const Collider2D& b) {
    Vec3 pa = a.entity->position(), pb = b.entity->position();
    float ax = pa.x + a.offset.x, ay = pa.y + a.offset.y;
    float bx = pb.x + b.offset.x, by = pb.y + b.offset.y;
    float hw = (std::fabs(a.size.x * a.entity->localScale.x) + std::fabs(b.size.x * b.entity->localScale.x)) / 2;
    float hh = (std::fabs(a.size.y * a.entity->localScale.y) + std::fabs(b.size.y * b.entity->localScale.y)) / 2;
    // Touching edges do not count: neighbours on a grid of unit boxes stay apart.
    return std::fabs(ax - bx) < hw - 1e-4f && std::fabs(ay - by) < hh - 1e-4f;
}

void Physics2D::Step(Scene& scene, float dt) {
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> boxes;
    for (auto* b : scene.bodies())
        if (b->IsActiveAndEnabled()) bodies.push_back(b);
    for (auto* box : scene.colliders())
        if (box->IsActiveAndEnabled()) boxes.push_back(box);
    for (auto* b : bodies) {
        Vec3 p = b->entity->position();
        b->stepFrom = p;
        p.x += b->velocity.x * dt;
        p.y += b->velocity.y * dt;
        b->entity->SetPosition(p);
        b->stepTo = b->entity->position();
        b->stepped = true;
    }
    std::set<std::pair<const void*, const void*>> now;
    std::vector<std::pair<Collider2D*, Collider2D*>> entered;
    for (auto* b : bodies) {
        auto* mine = b->entity->GetComponent<Collider2D>();
        if (!mine || !mine->enabled) continue;
        for (auto* other : boxes) {
            if (other == mine || other->entity == b->entity) continue;
            if (!Overlaps(*mine, *other)) continue;
            // One key per pair whichever side moves: two bodies meeting is one contact.
            const void* p = mine;
            const void* q = other;
            auto key = std::less<const void*>{}(p, q) ? std::make_pair(p, q) : std::make_pair(q, p);
            if (!now.insert(key).second) continue;
            if (!touching_.count(key)) entered.push_back({mine, other});
        }
    }
    touching_ = std::move(now);
    for (auto& [mine, other] : entered) {
        // Either side may have been switched off by an earlier callback.
        if (mine->removed || other->removed || !mine->IsActiveAndEnabled() || !other->IsActiveAndEnabled())
            continue;
        Entity* a = mine->entity;
        Entity* b = other->entity;
        for (size_t i = 0; i < a->components.size(); ++i)
            if (!a->components[i]->removed && a->components[i]->enabled) a->components[i]->OnTriggerEnter2D(other);
        for (size_t i = 0; i < b->components.size(); ++i)
            if (!b->components[i]->removed && b->components[i]->enabled) b->components[i]->OnTriggerEnter2D(mine);
    }
}
