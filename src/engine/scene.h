#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/entity.h"
#include "engine/physics2d.h"
#include "engine/scheduler.h"
#include "engine/services.h"
#include "engine/time.h"
#include "engine/tween.h"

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
            if (!c->removed && !c->entity->inTemplate() && (includeInactive || c->entity->activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    const std::vector<Component*>& components() const { return components_; }
    // Every contact box and body, for the physics step.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
    // Goes up whenever a component is added or removed, so a front end can keep
    // its own lists (sprites, canvases) and rebuild them only then.
    uint64_t structureVersion() const { return structureVersion_; }
    // How far scaled time has run past the last physics step, in steps (0..1).
    float physicsFraction() const {
        return time.fixedDeltaTime > 0 ? float(fixedAccumulator_ / time.fixedDeltaTime) : 0.f;
    }

    // Called by Entity.
    void OnComponentAdded(Component* c);
    void OnActivated(Entity* e);
    void Reroot(Entity* e, Entity* oldParent);

private:
    void awakeTree(Entity* e);
    void awake(Component* c);
    void startPending();
    void endOfFrame();
    void collect(Entity* e, std::vector<Entity*>& out);
    Entity* cloneTree(const Entity* src, Entity* parent);

    std::unique_ptr<Services> ownServices_;  // when the scene runs on its own (tests)
    Services* services_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Entity*> roots_;
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> pendingStart_;  // awoken, not yet started
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    uint64_t structureVersion_ = 0;
    bool started_ = false;
    bool pendingRemoval_ = false;
    double fixedAccumulator_ = 0;
};
