#pragma once
#include <string>

#include "engine/component.h"

// One skill of one fighter, or an entry of the skill choice and skill space.
// Its numbers come from the skill table when it first runs.
class SkillBase : public Component {
    COMPONENT(SkillBase)
public:
    int skillID = 0;
    std::string skillName;
    int skillLV = 0;
    std::string skillType;
    float remainTime = 0;
    float coolTime = 0;
    float baseDamage = 0;
    float needHp = 0;
    float needMp = 0;
    float growNeedHp = 0;
    float growNeedMp = 0;
    float physicalPer = 0;
    float magicPer = 0;
    std::string skillDes;
    float skillExp = 0;

    // Copies this id's table row; never the level or the experience, and never
    // the base damage of the devourer (17), which grows with use.
    virtual void initSkill();
    // The info popup with the level, the numbers and the current costs.
    virtual void showSkill();

    // Costs at the current level.
    float LifeCost() const;
    float ManaCost() const;

    void Reflect(FieldVisitor& v) override;
};
