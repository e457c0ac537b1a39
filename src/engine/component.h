#pragma once
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/reflect.h"

class Entity;
class Scene;
class Collider2D;
struct Time;
class Routine;

// Lets delayed calls, routines and tweens notice that their owner is gone.
// A copy is a new life: clones never share their template's token.
class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<bool>(true)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    ~LifeToken() { *alive_ = false; }
    std::weak_ptr<bool> Watch() const { return alive_; }
    // What watched the old life sees it end; the owner lives on under a new one.
    void Renew() {
        *alive_ = false;
        alive_ = std::make_shared<bool>(true);
    }

private:
    std::shared_ptr<bool> alive_;
};

// The per-frame steps a component type defines. The scene's frame visits only
// components whose type has the step (see docs/engine-rules.md).
enum ComponentHook : unsigned { kHookUpdate = 1u, kHookFixedUpdate = 2u, kHookStart = 4u, kHookAll = 7u };

class Component : public Reflectable {
public:
    virtual ~Component() = default;
    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Which of Update / FixedUpdate / Start this type overrides; filled in by COMPONENT.
    // A type written without the macro is visited by both passes.
    virtual unsigned Hooks() const { return kHookAll; }

    // Life cycle, called by the scene.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnDestroy() {}

    Entity* entity = nullptr;
    bool enabled = true;

    Scene& scene() const;
    Time& time() const;
    template <class T>
    T* GetComponent() const;
    bool IsActiveAndEnabled() const;

    // Delayed call and routines, tied to this component's life.
    void Invoke(std::function<void()> fn, float seconds);
    int StartCoroutine(Routine routine);
    void StopCoroutine(int id);

    std::weak_ptr<bool> Watch() const { return life_.Watch(); }
    // As for a component made anew: the calls and routines it started never run.
    void ForgetDelayedCalls() { life_.Renew(); }

    // Set by the scene.
    bool awoken = false;
    bool started = false;
    bool removed = false;

    // Kept by the scene: creation order, place in its component list, and
    // whether the component is in the frame's run lists.
    uint64_t sceneOrder = 0;
    size_t sceneSlot = 0;
    bool inRunLists = false;
    // Out of the run lists while set (Scene::Rest / Scene::Wake): a step with
    // nothing to do until someone wakes it.
    bool resting = false;
    bool isContactBox = false;  // set by Collider2D
    bool isBody = false;        // set by Rigidbody2D
    bool inBoxList = false;     // in the scene's list of boxes on active entities

private:
    LifeToken life_;
};

// Compile-time: the steps T defines itself or inherits from a class between it
// and Component. Not overriding leaves the member pointer typed on Component.
template <class T>
constexpr unsigned HooksOf() {
    unsigned h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= kHookStart;
    return h;
}

// Declares a component's name and clone; place it first in the class body.
#define COMPONENT(Name)                                                   \
public:                                                                   \
    static constexpr const char* kTypeName = #Name;                       \
    const char* TypeName() const override { return kTypeName; }           \
    unsigned Hooks() const override { return HooksOf<Name>(); }           \
    std::unique_ptr<Component> Clone() const override {                   \
        return std::make_unique<Name>(*this);                             \
    }
