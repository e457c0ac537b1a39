#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/entity.h"
#include "engine/physics2d.h"
#include "engine/scene.h"

// Switches the contact boxes of a list of entities on within a range of the
// player and off beyond it. The work is done only when the player, the list or
// a listed entity moved; the boxes are looked up once per entity, and a parent's
// move is looked for only when the scene placed something (Scene::moves).
class NearbyBoxes {
public:
    // `pick(entity)` gives the box to drive, or null to leave the entity alone;
    // it is asked again only for an entity new at its place in the list.
    template <class Pick>
    void Refresh(const Entity& player, const std::vector<Entity*>& list, float range, Pick pick) {
        Vec3 p = player.position();
        // A box added or freed may be one of ours: then every entry looks its box up again.
        uint64_t freed = player.scene ? player.scene->collidersChanged() : 0;
        bool boxesValid = known_ && freed == freed_;
        uint64_t moves = player.scene ? player.scene->moves() : 0;
        bool still = player.scene && moves == moves_;
        moves_ = moves;
        if (boxesValid && unchanged(p, list, still)) return;
        player_ = p;
        freed_ = freed;
        known_ = true;
        entries_.resize(list.size());
        seen_.assign(list.begin(), list.end());
        boxed_.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            Entry& en = entries_[i];
            Entity* e = list[i];
            if (!boxesValid || en.e != e || !en.picked || (en.box && en.box->removed)) {
                en.e = e;
                en.box = e && !e->destroyed ? pick(e) : nullptr;
                en.picked = e && !e->destroyed;
            }
            en.destroyed = e && e->destroyed;
            if (en.box && e) boxed_.push_back(i);
            if (!e || e->destroyed) continue;
            en.parent = e->parent;
            en.local = e->localPosition;
            en.pos = e->position();
            if (en.box) en.box->enabled = Distance(p, en.pos) <= range;
        }
    }
    void Forget() { known_ = false; }

private:
    struct Entry {
        Entity* e = nullptr;
        Collider2D* box = nullptr;
        Entity* parent = nullptr;
        Vec3 local, pos;
        bool picked = false;
        bool destroyed = false;
    };
    static bool same(const Vec3& a, const Vec3& b) {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
               std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
               std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
    }
    // With nothing placed through the scene since the last pass (`still`), no parent
    // moved: a listed entity's own fields are enough, without walking up to the root.
    bool unchanged(const Vec3& p, const std::vector<Entity*>& list, bool still) const {
        if (!known_ || !same(p, player_) || list.size() != seen_.size()) return false;
        if (!list.empty() && std::memcmp(list.data(), seen_.data(), list.size() * sizeof(Entity*)) != 0) return false;
        // Only an entity with a box to switch: where the others stand does not matter.
        for (size_t i : boxed_) {
            const Entry& en = entries_[i];
            Entity* e = list[i];
            if (e->destroyed != en.destroyed) return false;
            if (e->destroyed) continue;
            if (e->parent != en.parent || !same(e->localPosition, en.local)) return false;
            if (!still && e->parent && !same(e->position(), en.pos)) return false;  // a parent may have moved
        }
        return true;
    }

    std::vector<Entry> entries_;
    std::vector<Entity*> seen_;  // the list as last switched, for one compare
    std::vector<size_t> boxed_;  // the entries with a box
    Vec3 player_;
    uint64_t freed_ = 0;
    uint64_t moves_ = 0;
    bool known_ = false;
};
