#pragma once
#include <memory>

#include "engine/entity.h"

// A component of the owner's entity, looked up once instead of every frame.
// Looked up again when the one found is gone; a copy (a clone) looks up its own.
template <class T>
class ComponentLink {
public:
    ComponentLink() = default;
    ComponentLink(const ComponentLink&) {}
    ComponentLink& operator=(const ComponentLink&) {
        found_ = nullptr;
        return *this;
    }
    T* get(const Entity* e) {
        if (!found_ || life_.expired() || found_->removed) {
            found_ = e ? e->GetComponent<T>() : nullptr;
            if (found_) life_ = found_->Watch();
        }
        return found_;
    }

private:
    T* found_ = nullptr;
    std::weak_ptr<bool> life_;
};
