/*
 * Moves the active bodies, then tests each one's box against the scene's switched-on boxes and
 * tells both entities of contacts that the step before did not have. Moving, finding and telling
 * are separate passes, so callbacks run only once every body has moved and the new pair list is in
 * place. That list, kept from step to step, tells a new contact from a lasting one.
 */
#include "engine/physics2d.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/scene.h"

bool Physics2D::Overlaps(const Collider2D& a, const Collider2D& b) {
    Vec3 pa = a.entity->position(), pb = b.entity->position();
    float ax = pa.x + a.offset.x, ay = pa.y + a.offset.y;
    float bx = pb.x + b.offset.x, by = pb.y + b.offset.y;
    // Sum of the half widths; fabs keeps a box mirrored by a negative scale at a positive size.
    // Two unit boxes at scale 1 give hw = 1: centres 0.9 apart overlap, 1.0 apart do not.
    float hw = (std::fabs(a.size.x * a.entity->localScale.x) + std::fabs(b.size.x * b.entity->localScale.x)) / 2;
    float hh = (std::fabs(a.size.y * a.entity->localScale.y) + std::fabs(b.size.y * b.entity->localScale.y)) / 2;
    // Touching edges do not count: neighbours on a grid of unit boxes stay apart.
    return std::fabs(ax - bx) < hw - 1e-4f && std::fabs(ay - by) < hh - 1e-4f;
}

void Physics2D::Retouch(const Collider2D* box) {
    // Erasing keeps the remaining pairs in order, which the binary search in Step needs.
    std::erase_if(touching_, [box](const Pair& p) { return p.first == box || p.second == box; });
}

void Physics2D::Step(Scene& scene, float dt) {
    bodies_.clear();
    for (auto* b : scene.bodies())
        if (b->IsActiveAndEnabled()) bodies_.push_back(b);
    for (auto* b : bodies_) {
        Vec3 p = b->entity->position();
        b->stepFrom = p;
        p.x += b->velocity.x * dt;
        p.y += b->velocity.y * dt;
        b->entity->SetPosition(p);
        b->stepTo = b->entity->position();
        b->stepped = true;
    }
    now_.clear();
    entered_.clear();
    if (!bodies_.empty()) {
        // Only switched-on boxes can touch; the flag is read before anything else.
        const auto& boxes = scene.activeColliders();
        for (auto* b : bodies_) {
            auto* mine = b->entity->destroyed ? b->entity->GetComponent<Collider2D>() : b->box.get(b->entity);
            if (!mine || !mine->enabled) continue;
            for (auto* other : boxes) {
                if (!other->enabled || other == mine || other->entity == b->entity) continue;
                if (!other->IsActiveAndEnabled() || !Overlaps(*mine, *other)) continue;
                // One key per pair whichever side moves: two bodies meeting is one contact.
                const void* p = mine;
                const void* q = other;
                // std::less orders unrelated pointers consistently, which a plain < does not
                // promise.
                Pair key = std::less<const void*>{}(p, q) ? Pair(p, q) : Pair(q, p);
                if (std::find(now_.begin(), now_.end(), key) != now_.end()) continue;
                now_.push_back(key);
                if (!std::binary_search(touching_.begin(), touching_.end(), key)) entered_.push_back({mine, other});
            }
        }
    }
    // Sorted for the next step's binary search, and swapped in before the callbacks so that a
    // Retouch made by one edits the list that step will consult.
    std::sort(now_.begin(), now_.end());
    touching_.swap(now_);
    for (auto& [mine, other] : entered_) {
        // Either side may have been switched off by an earlier callback.
        if (mine->removed || other->removed || !mine->IsActiveAndEnabled() || !other->IsActiveAndEnabled())
            continue;
        Entity* a = mine->entity;
        Entity* b = other->entity;
        // By index with the size read again: a callback may add components and reallocate the
        // vector.
        for (size_t i = 0; i < a->components.size(); ++i)
            if (!a->components[i]->removed && a->components[i]->enabled) a->components[i]->OnTriggerEnter2D(other);
        for (size_t i = 0; i < b->components.size(); ++i)
            if (!b->components[i]->removed && b->components[i]->enabled) b->components[i]->OnTriggerEnter2D(mine);
    }
}
