#pragma once
#include "core/singleton.h"

// Shows and hides the full-screen panels and keeps the one-touch-panel flag.
class UIManager : public Manager<UIManager> {
    COMPONENT(UIManager)
public:
    bool is_open = false;

    void Awake() override { RegisterSingleton(); }
    void Reflect(FieldVisitor& v) override { FIELD(is_open); }
};
