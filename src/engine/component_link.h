#pragma once
#include <cstdint>

#include "engine/entity.h"

// A component of an entity, looked up once per entity instead of every frame.
// Entities are told by creation number too, so a new entity at a freed one's
// address is looked up again.
template <class T>
class ComponentLink {
public:
    // Null for no entity or one marked for removal.
    T* get(Entity* e) {
        if (!e || e->destroyed) return nullptr;
        if (e != of_ || e->sceneOrder != order_ || !c_ || c_->removed) {
            of_ = e;
            order_ = e->sceneOrder;
            c_ = e->GetComponent<T>();
        }
        return c_;
    }

private:
    Entity* of_ = nullptr;
    uint64_t order_ = 0;
    T* c_ = nullptr;
};
