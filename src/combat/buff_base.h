#pragma once
#include <string>

#include "engine/component.h"

// A timed state on one fighter; what it does is decided by its name alone.
class BuffBase : public Component {
    COMPONENT(BuffBase)
public:
    Entity* PiontMonster = nullptr;
    int buffID = 0;
    std::string buffName;
    std::string buffType;
    float buffTime = 0;
    std::string buffDes;

    virtual void InitBuff();
    void Awake() override { InitBuff(); }
    void Update() override;
    void Reflect(FieldVisitor& v) override;

private:
    void expire();
};
