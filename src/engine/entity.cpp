/*
 * Keeps the entity tree and tells the scene of moves, new parents, activity changes and added
 * components. World positions are sums of local offsets up the parents; rotation and scale play no
 * part. Activity flows downward: each entity reads its parent's cached flag, so a parent is
 * refreshed before its children.
 */
#include "engine/entity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/scene.h"

void Entity::RefreshActive() {
    bool now = activeSelf && !isTemplate && (!parent || parent->hierActive_);
    bool changed = now != hierActive_;
    hierActive_ = now;
    // The flag is stored first, so the scene already sees the new state.
    if (changed && scene && !components.empty()) scene->OnActiveChanged(this);
    for (Entity* c : children) c->RefreshActive();
}

bool Entity::inTemplate() const {
    for (const Entity* e = this; e; e = e->parent)
        if (e->isTemplate) return true;
    return false;
}

void Entity::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActive();
    // Under an inactive parent only activeSelf changes, and OnActivated is not called.
    if (active && scene && activeInHierarchy()) scene->OnActivated(this);
}

Vec3 Entity::position() const {
    Vec3 p = localPosition;
    for (const Entity* e = parent; e; e = e->parent) p = p + e->localPosition;
    return p;
}

void Entity::SetPosition(const Vec3& world) {
    Vec3 base = parent ? parent->position() : Vec3{};
    Vec3 local = world - base;
    auto bits = [](const Vec3& v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    // Compared by bits: going from 0 to -0 counts as a move, writing the same NaN again does not.
    if (scene && bits(local) != bits(localPosition)) scene->Moved();
    localPosition = local;
}

void Entity::SetParent(Entity* newParent, bool keepWorldPosition) {
    if (newParent == parent) return;
    // Read before the link changes, as position() walks the current parents.
    Vec3 world = position();
    Entity* old = parent;
    if (old) std::erase(old->children, this);
    parent = newParent;
    if (newParent) newParent->children.push_back(this);
    if (keepWorldPosition) SetPosition(world);
    // The same local offset under another parent can be another world place, which SetPosition
    // would not report.
    if (scene) scene->Moved();
    RefreshActive();
    if (scene) scene->Reroot(this, old);
}

int Entity::SiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return int(it - parent->children.begin());
}

void Entity::SetAsLastSibling() {
    if (!parent) return;
    std::erase(parent->children, this);
    parent->children.push_back(this);
}

void Entity::SetSiblingIndex(int index) {
    if (!parent) return;
    std::erase(parent->children, this);
    // Clamped after the erase: of four siblings, index 9 becomes 3, the end of the remaining
    // three.
    auto at = size_t(std::clamp(index, 0, int(parent->children.size())));
    parent->children.insert(parent->children.begin() + std::ptrdiff_t(at), this);
}

Entity* Entity::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* c : children) {
        if (c->destroyed || c->name != head) continue;
        if (slash == std::string::npos) return c;
        // Names may repeat: if this child lacks the rest of the path, the next one of that name is
        // tried.
        if (auto* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string Entity::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

Component* Entity::AddComponent(std::unique_ptr<Component> c) {
    c->entity = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    if (scene) scene->OnComponentAdded(raw);
    return raw;
}
