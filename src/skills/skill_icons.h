#pragma once
#include <string>

#include "combat/icon_row.h"

// A row of a fighter's skill icons.
class SkillIconRow : public IconRow {
    COMPONENT(SkillIconRow)
  protected:
    void List(const FightUnit& unit, std::vector<Entry>& out) const override;
    void Open(Component* item) const override;
    const char* Picture() const override { return "icons/skill_"; }
    const char* SlotName() const override { return "技能图标_"; }
    const char* Operation() const override { return "查看技能"; }
};

// A row under `parent`, `w` wide and `h` high, centred at (x, y).
inline SkillIconRow* MakeSkillIconRow(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h) {
    return MakeIconRow<SkillIconRow>(s, parent, name, x, y, w, h);
}
