#pragma once
#include <string>

#include "relics/relics_base.h"
#include "combat/icon_row.h"

// The row at the top of the screen: the player's relics as the display copies
// under the relic manager's display grid show them (with their levels).
class RelicIconRow : public IconRow {
    COMPONENT(RelicIconRow)
  public:
    Entity* grid = nullptr;  // the display grid whose copies are shown

  protected:
    void List(const FightUnit& unit, std::vector<Entry>& out) const override;
    void Open(Component* item) const override;
    const char* Picture() const override { return "icons/relic_"; }
    const char* SlotName() const override { return "遗物图标_"; }
    const char* Operation() const override { return "查看遗物"; }
    bool ShowsLevel(int id) const override { return RelicUsesLevel(id); }
};
