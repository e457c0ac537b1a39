#pragma once
#include <string>
#include <vector>

#include "core/singleton.h"

class BuffBase;

// Adds, finds and lengthens buffs by name.
class BuffManager : public Manager<BuffManager> {
    COMPONENT(BuffManager)
public:
    std::vector<Entity*> buff_prefab;

    void Awake() override { RegisterSingleton(); }
    void AddBuffByName(const std::string& buff_name, Entity* monster, float time);
    bool FindBuffByName(const std::string& buff_name, const Entity* monster) const;
    void FindBuffBaseAddTime(const std::string& buff_name, Entity* monster, float add_time);
    void clearAllDebuff(Entity* monster);
    // Both fighters' ClearBuff: destroys every buff of the fighter and empties its list.
    static void ClearBuffsOf(Entity* monster);

    void Reflect(FieldVisitor& v) override { FIELD(buff_prefab); }
};
