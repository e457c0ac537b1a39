#pragma once
#include <string>

#include "combat/icon_row.h"

// A row of a fighter's talent icons.
class TalentIconRow : public IconRow {
    COMPONENT(TalentIconRow)
  protected:
    void List(const FightUnit& unit, std::vector<Entry>& out) const override;
    void Open(Component* item) const override;
    const char* Picture() const override { return "icons/talent_"; }
    const char* SlotName() const override { return "天赋图标_"; }
    const char* Operation() const override { return "查看天赋"; }
};

// A row under `parent`, `w` wide and `h` high, centred at (x, y).
inline TalentIconRow* MakeTalentIconRow(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h) {
    return MakeIconRow<TalentIconRow>(s, parent, name, x, y, w, h);
}
