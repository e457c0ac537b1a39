/*
 * Fills the icon row with the undestroyed relics under the display grid and opens a relic's info
 * popup; without a grid nothing is added.
 */
#include "relics/relic_icons.h"

#include "engine/entity.h"
#include "relics/relics_base.h"

void RelicIconRow::List(const FightUnit&, std::vector<Entry>& out) const {
    if (!grid) return;
    for (Entity* e : grid->children)
        if (auto* r = e && !e->destroyed ? e->GetComponent<RelicsBase>() : nullptr)
            out.push_back({r, r->relicsId, r->relicsLv, &r->relicsName});
}

void RelicIconRow::Open(Component* item) const { static_cast<RelicsBase*>(item)->showRelics(); }
