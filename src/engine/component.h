#pragma once
#include <functional>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// dynamic_cast<T*>(p), remembered per dynamic type: the first cast of an
// object of a kind does the real dynamic_cast and keeps its answer (no, or
// the pointer's shift); later ones are a table lookup instead of a walk of
// the class tree with its type-name compares.
//
// The key is the object's vtable pointer, not its typeid. In this ABI a
// vtable pointer names the complete type, the place of the From subobject in
// it (an object with two From bases holds two) and, for an object being built
// or torn down, the construction vtable; with the From type fixed that is all
// dynamic_cast reads, so one key has one answer for any class shape (several
// bases, virtual or ambiguous ones). A class whose vtable is emitted twice (in
// two shared libraries) only takes two slots; every binary (the game, the
// tests, the benches, the fuzzers) has its own tables. Nothing unloads code
// that defines components, so a vtable's address is never reused. The game
// runs on one thread.
namespace cast_memo {
inline constexpr std::ptrdiff_t kNo = PTRDIFF_MIN;
inline constexpr unsigned kSlotBits = 8;
inline constexpr size_t kMaxProbe = 32;
struct Slot {
    const void* vtable;
    std::ptrdiff_t shift;
};
struct Table {
    Slot slots[size_t(1) << kSlotBits];
};
template <class T, class From>
inline Table table{};

inline size_t Home(const void* vtable) {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(vtable)) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}
// After the home slot held another key: the slot near home that holds this
// one, else the free one it takes (vtable still null), else null (not kept).
Slot* Probe(Table& t, const void* vtable);

template <class T, class From>
T* Shifted(From* p, std::ptrdiff_t shift) {
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    return shift == kNo ? nullptr : reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + shift);
}

template <class T, class From>
[[gnu::noinline]] T* Miss(From* p, const void* vtable) {
    Slot* s = Probe(table<std::remove_cv_t<T>, std::remove_cv_t<From>>, vtable);
    if (s && s->vtable) return Shifted<T>(p, s->shift);
    T* t = dynamic_cast<T*>(p);
    if (s) {
        s->vtable = vtable;
        s->shift = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : kNo;
    }
    return t;
}
}  // namespace cast_memo

// The one way the engine and the game ask what a component is: the same
// answer as dynamic_cast<T*>(p), null for null.
template <class T, class From>
T* ComponentCast(From* p) {
    static_assert(std::is_polymorphic_v<From>);
    static_assert(std::is_const_v<T> || !std::is_const_v<From>, "casts away const");
    if constexpr (std::is_base_of_v<T, From>) {
        return p;
    } else {
        if (!p) return nullptr;
        const void* vtable;
        std::memcpy(&vtable, static_cast<const void*>(p), sizeof vtable);
        const cast_memo::Slot& s =
            cast_memo::table<std::remove_cv_t<T>, std::remove_cv_t<From>>.slots[cast_memo::Home(vtable)];
        if (s.vtable == vtable) return cast_memo::Shifted<T>(p, s.shift);
        return cast_memo::Miss<T>(p, vtable);
    }
}

// One pass over an entity's components that keeps the first of each kind, as
// GetComponent would find it: whether `c` is a T, kept in `first` if none was.
template <class T>
bool TakeFirst(const T*& first, const Component* c) {
    auto* t = ComponentCast<const T>(c);
    if (t && !first) first = t;
    return t;
}
