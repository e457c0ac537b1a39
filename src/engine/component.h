#pragma once
#include <functional>
#include <memory>
#include <string>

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

private:
    std::shared_ptr<bool> alive_;
};

class Component : public Reflectable {
public:
    virtual ~Component() = default;
    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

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

    // Set by the scene.
    bool awoken = false;
    bool started = false;
    bool removed = false;

private:
    LifeToken life_;
};

// Declares a component's name and clone; place it first in the class body.
#define COMPONENT(Name)                                                   \
public:                                                                   \
    static constexpr const char* kTypeName = #Name;                       \
    const char* TypeName() const override { return kTypeName; }           \
    std::unique_ptr<Component> Clone() const override {                   \
        return std::make_unique<Name>(*this);                             \
    }
