/*
 * Lists a fighter's non-null talents for the icon row; Open's downcast holds because List enters
 * only TalentBase components.
 */
#include "talents/talent_icons.h"

#include "combat/fight_unit.h"
#include "talents/talent_base.h"

void TalentIconRow::List(const FightUnit& unit, std::vector<Entry>& out) const {
    for (TalentBase* s : unit.mon_talent_list)
        if (s) out.push_back({s, s->talentID, s->talentLV, &s->talentName});
}

void TalentIconRow::Open(Component* item) const { static_cast<TalentBase*>(item)->showTalent(); }
