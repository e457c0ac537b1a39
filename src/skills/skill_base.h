#pragma once
#include <string>

#include "core/data_records.h"
#include "engine/component.h"

// One skill of one fighter, or an entry of the skill choice and skill space.
// Its numbers come from the skill table when it first runs.
class SkillBase : public Component, public SkillFields {
    COMPONENT(SkillBase)
public:

    // Copies this id's table row; never the level or the experience, and never
    // the base damage of the devourer (17), which grows with use.
    virtual void initSkill();
    // The info popup with the level, the numbers and the current costs.
    virtual void showSkill();
    // A fighter's skill shows its level on a label: called after the level changes.
    virtual void ShowLevel() {}
    // A load keeps a held skill of the same kind instead of making it again: this
    // brings it to what a new copy of `tmpl` given `lv` and the saved base damage
    // would be after its first frame. False (nothing changed) where it cannot.
    virtual bool Refit(const SkillBase& /*tmpl*/, int /*lv*/, float /*baseDamage*/) { return false; }

    // The table's row of a skill id, or nullptr.
    static const Skill* TableRow(int id);

    // Costs at the current level.
    float LifeCost() const;
    float ManaCost() const;

    void Reflect(FieldVisitor& v) override;

protected:
    // What initSkill copies from a row, and the fields a row does not give.
    void takeRow(const Skill& row);
    void takeUnlisted(const SkillFields& from);
};
