/*
 * Lists a fighter's non-null skills as icon entries and opens the picked one, which must be a
 * SkillBase.
 */
#include "skills/skill_icons.h"

#include "combat/fight_unit.h"
#include "skills/skill_base.h"

void SkillIconRow::List(const FightUnit& unit, std::vector<Entry>& out) const {
    for (SkillBase* s : unit.mon_skill_list)
        if (s) out.push_back({s, s->skillID, s->skillLV, &s->skillName});
}

void SkillIconRow::Open(Component* item) const { static_cast<SkillBase*>(item)->showSkill(); }
