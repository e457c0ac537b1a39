#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <cstdint>

#include "engine/entity.h"
#include "engine/physics2d.h"
#include "engine/scheduler.h"
#include "engine/services.h"
#include "engine/time.h"
#include "engine/tween.h"

// The scene's components in creation order. Freed ones leave holes that the
// iteration skips; the scene closes them now and then.
class ComponentList {
public:
    class iterator {
    public:
        using value_type = Component*;
        using difference_type = std::ptrdiff_t;
        iterator(Component* const* at, Component* const* end) : at_(at), end_(end) { skip(); }
        Component* operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }

    private:
        void skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        Component* const* at_;
        Component* const* end_;
    };
    explicit ComponentList(const std::vector<Component*>& v) : v_(v) {}
    iterator begin() const { return {v_.data(), v_.data() + v_.size()}; }
    iterator end() const { return {v_.data() + v_.size(), v_.data() + v_.size()}; }
    bool empty() const { return begin() == end(); }

private:
    const std::vector<Component*>& v_;
};

// One loaded scene: owns its entities and runs their life cycle, the frame,
// physics, delayed calls, routines and tweens on its own scaled clock.
class Scene {
public:
    explicit Scene(int index = 1, Services* services = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int index;
    Time time;
    Scheduler scheduler{time};
    TweenSystem tweens;
    Physics2D physics;
    Services& services() { return *services_; }

    // Frames played at once, without drawing (the time spent away): while set, the
    // application plays frames of `catchUpDt` in place of its own, a slice at a time,
    // asking after each frame whether to go on; it is cleared when it says no.
    std::function<bool()> catchUp;
    float catchUpDt = 1.0f / 60.0f;

    // Operations bound to buttons, by name, for the automation script.
    std::map<std::string, std::function<void()>> operations;
    void BindOperation(const std::string& name, std::function<void()> fn);

    Entity* CreateEntity(const std::string& name, Entity* parent = nullptr);
    // A template: inactive, outside the live tree, never updated.
    Entity* CreateTemplate(const std::string& name);
    // Deep copy of an entity and its components at a world position.
    Entity* Instantiate(const Entity* original, const Vec3& position, Entity* parent = nullptr);
    Entity* Instantiate(const Entity* original, Entity* parent = nullptr);
    // Marks the entity (and its children) for removal at the end of the frame.
    void Destroy(Entity* e, float delay = 0);
    void Destroy(Component* c);

    // The two passes: every component is created before any is first activated.
    void Start();
    bool started() const { return started_; }
    // One frame of unscaled seconds: physics steps, Update, delayed calls and
    // routines, tweens, then end-of-frame destruction.
    void Frame(float unscaledDt);

    const std::vector<Entity*>& roots() const { return roots_; }
    Entity* FindEntity(const std::string& path) const;
    template <class T>
    T* FindComponent(bool includeInactive = true) const {
        for (auto* c : components_)
            if (c && !c->removed && !c->entity->inTemplate() && (includeInactive || c->entity->activeInHierarchy()))
                if (auto* t = ComponentCast<T>(c)) return t;
        return nullptr;
    }
    ComponentList components() const { return ComponentList(components_); }
    // Every contact box and body, for the physics step.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
    // The boxes whose entity is active in the hierarchy, in creation order:
    // the only ones a physics step looks at. Pooled objects' boxes are not here.
    const std::vector<Collider2D*>& activeColliders() const { return activeBoxes_; }
    // Goes up whenever a component is added or removed, so a front end can keep
    // its own lists (sprites, canvases) and rebuild them only then.
    uint64_t structureVersion() const { return structureVersion_; }
    // Goes up whenever an entity with components is switched on or off in the
    // hierarchy: a front end keeps the lists of what is shown, pooled objects left out.
    uint64_t activityVersion() const { return activityVersion_; }
    // How far scaled time has run past the last physics step, in steps (0..1).
    float physicsFraction() const {
        return time.fixedDeltaTime > 0 ? float(fixedAccumulator_ / time.fixedDeltaTime) : 0.f;
    }

    // Called by Entity.
    void OnComponentAdded(Component* c);
    void OnActivated(Entity* e);
    void Reroot(Entity* e, Entity* oldParent);
    void OnActiveChanged(Entity* e);
    // A component whose step has nothing to do leaves the run lists until woken;
    // whoever can give it work wakes it before its turn (docs/engine-rules.md).
    void Rest(Component* c);
    void Wake(Component* c);

    // The frame's run lists, for tests and benchmarks: what Update and FixedUpdate visit.
    size_t updateListSize() const { return updateRun_.size(); }
    size_t fixedUpdateListSize() const { return fixedRun_.size(); }
    size_t entityCount() const { return entities_.size(); }
    size_t componentCount() const { return components_.size() - holes_; }
    // Goes up whenever a contact box is added or freed: cached box pointers are looked up again.
    uint64_t collidersChanged() const { return collidersChanged_; }
    // Goes up whenever an entity may have moved in the world (placed, reparented,
    // made or marked for removal): work that depends on positions is redone only then.
    uint64_t moves() const { return moves_; }
    void Moved() { ++moves_; }

private:
    void awakeTree(Entity* e);
    void awake(Component* c);
    void startPending();
    void endOfFrame();
    void markDestroyed(Entity* e);
    void markRemoved(Component* c);
    // Puts a component into or out of the run lists to match its state.
    void refreshRun(Component* c);
    template <bool Fixed>
    void runPass(std::vector<Component*>& list);
    void compactComponents();
    void collect(Entity* e, std::vector<Entity*>& out);
    Entity* cloneTree(const Entity* src, Entity* parent);

    std::unique_ptr<Services> ownServices_;  // when the scene runs on its own (tests)
    Services* services_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Entity*> roots_;
    std::vector<Component*> components_;  // creation order; null where freed
    size_t holes_ = 0;
    uint64_t nextOrder_ = 0;
    // Started, live, active components whose type has the step, in creation order.
    std::vector<Component*> updateRun_, fixedRun_;
    uint64_t runVersion_ = 0;  // bumped on every change, so a pass can find its place again
    // End-of-frame removal: entities marked this frame, components to free.
    std::vector<Entity*> dying_;
    std::vector<Entity*> dyingNext_;
    bool inRemovalPass_ = false;
    uint64_t removalCursor_ = 0;
    std::vector<Component*> removedComponents_;
    uint64_t collidersChanged_ = 0;
    uint64_t moves_ = 0;
    std::vector<Component*> pendingStart_;  // awoken, not yet started
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> activeBoxes_;
    void refreshBox(Component* c);
    std::vector<Rigidbody2D*> bodies_;
    uint64_t structureVersion_ = 0;
    uint64_t activityVersion_ = 0;
    bool started_ = false;
    bool pendingRemoval_ = false;
    double fixedAccumulator_ = 0;
};
