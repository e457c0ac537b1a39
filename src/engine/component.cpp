/*
 * Passes a component's delayed calls and routines to its scene's scheduler and probes the cast
 * table; the component needs an entity with a scene first.
 */
#include "engine/component.h"

#include "engine/scene.h"

Scene& Component::scene() const { return *entity->scene; }
Time& Component::time() const { return entity->scene->time; }


void Component::Invoke(std::function<void()> fn, float seconds) {
    scene().scheduler.Invoke(Watch(), std::move(fn), seconds);
}

int Component::StartCoroutine(Routine routine) { return scene().scheduler.Start(Watch(), std::move(routine)); }

void Component::StopCoroutine(int id) { scene().scheduler.Stop(id); }

cast_memo::Slot* cast_memo::Probe(Table& t, const void* vtable) {
    constexpr size_t n = sizeof t.slots / sizeof t.slots[0];
    size_t i = Home(vtable);
    // From home slot 250 of 256 this tries 250 to 255, then 0 to 25.
    for (size_t k = 0; k < kMaxProbe; ++k, i = (i + 1) % n) {
        Slot& s = t.slots[i];
        if (s.vtable == vtable || !s.vtable) return &s;
    }
    return nullptr;
}
