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
// a listed entity moved (the player alone: the distances only); the boxes are looked up once per entity, and a parent's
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
        if (boxesValid && unchanged(list, still)) {
            if (same(p, player_)) return;
            // Only the player moved (a fight puts it on the monster): the boxes stand where
            // they were found, so only their distances are new.
            player_ = p;
            for (const Watch& w : watched_)
                if (!w.destroyed) w.box->enabled = Distance(p, w.pos) <= range;
            return;
        }
        player_ = p;
        freed_ = freed;
        known_ = true;
        entries_.resize(list.size());
        seen_.assign(list.begin(), list.end());
        watched_.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            Entry& en = entries_[i];
            Entity* e = list[i];
            if (!boxesValid || en.e != e || !en.picked || (en.box && en.box->removed)) {
                en.e = e;
                en.box = e && !e->destroyed ? pick(e) : nullptr;
                en.picked = e && !e->destroyed;
            }
            if (!e) continue;
            Watch w{e, en.box, e->destroyed, e->parent, e->localPosition, {}};
            if (!e->destroyed) {
                w.pos = e->position();
                if (en.box) en.box->enabled = Distance(p, w.pos) <= range;
            }
            if (en.box) watched_.push_back(w);
        }
    }
    void Forget() { known_ = false; }

private:
    struct Entry {
        Entity* e = nullptr;
        Collider2D* box = nullptr;
        bool picked = false;
    };
    // Where an entity with a box stood at the last switch; side by side, for one walk.
    struct Watch {
        const Entity* e = nullptr;
        Collider2D* box = nullptr;
        bool destroyed = false;
        Entity* parent = nullptr;
        Vec3 local, pos;
    };
    static bool same(const Vec3& a, const Vec3& b) {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
               std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
               std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
    }
    static uint64_t bitsDiffer(const Vec3& a, const Vec3& b) {
        return (std::bit_cast<uint32_t>(a.x) ^ std::bit_cast<uint32_t>(b.x)) |
               (std::bit_cast<uint32_t>(a.y) ^ std::bit_cast<uint32_t>(b.y)) |
               (std::bit_cast<uint32_t>(a.z) ^ std::bit_cast<uint32_t>(b.z));
    }
    // With nothing placed through the scene since the last pass (`still`), no parent
    // moved: a listed entity's own fields are enough, without walking up to the root.
    bool unchanged(const std::vector<Entity*>& list, bool still) const {
        if (!known_ || list.size() != seen_.size()) return false;
        if (!list.empty() && std::memcmp(list.data(), seen_.data(), list.size() * sizeof(Entity*)) != 0) return false;
        // Only an entity with a box to switch: where the others stand does not matter.
        // One test an entry; a removed entity's fields are compared too, which can
        // only redo a switch that gives the same boxes.
        uint64_t differ = 0;
        for (const Watch& w : watched_) {
            const Entity* e = w.e;
            differ |= uint64_t(e->destroyed != w.destroyed) | uint64_t(e->parent != w.parent) |
                      bitsDiffer(e->localPosition, w.local);
        }
        if (differ) return false;
        if (still) return true;
        for (const Watch& w : watched_)  // a parent may have moved
            if (!w.destroyed && w.e->parent && !same(w.e->position(), w.pos)) return false;
        return true;
    }

    std::vector<Entry> entries_;
    std::vector<Entity*> seen_;  // the list as last switched, for one compare
    std::vector<Watch> watched_;  // the entries with a box, in list order
    Vec3 player_;
    uint64_t freed_ = 0;
    uint64_t moves_ = 0;
    bool known_ = false;
};
