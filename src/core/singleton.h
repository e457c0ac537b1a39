#pragma once
#include "engine/component.h"
#include "engine/scene.h"

// Base of every manager: one live instance per class, reached through
// `instance`. A second copy removes itself (the component only). When the
// scene that holds the instance goes, the destructor clears it.
template <class T>
class Manager : public Component {
public:
    static inline T* instance = nullptr;
    ~Manager() override {
        // Compare addresses only: the derived part is already gone here.
        if (static_cast<const void*>(instance) == static_cast<const void*>(this)) instance = nullptr;
    }

protected:
    // Call first in Awake; false means this copy removed itself.
    bool RegisterSingleton() {
        T* self = static_cast<T*>(this);
        if (instance && instance != self && !instance->removed) {
            scene().Destroy(this);
            return false;
        }
        instance = self;
        return true;
    }
};
