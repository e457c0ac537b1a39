#include "relics/relics_base.h"

#include "combat/fight_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/shown_values.h"
#include "engine/ui.h"
#include "ui/mes_manager.h"

namespace {
// The shipped table is loaded once and never changes, so the cached copy
// reads the same as the resource. The last row of the id counts: looked for from the end.
const Relics* rowOf(int id) {
    auto* slm = SaveLoadManager::instance;
    if (!slm) return nullptr;
    const auto& rows = slm->relicsDataList.relics_list;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (row->relicsId == id) return &*row;
    return nullptr;
}
// A table row or a template.
template <class From>
void copyTexts(RelicsBase& r, const From& from) {
    CopyIfChanged(r.relicsName, from.relicsName);
    CopyIfChanged(r.relicsState, from.relicsState);
    CopyIfChanged(r.relicsInfo, from.relicsInfo);
    CopyIfChanged(r.relicsDes, from.relicsDes);
}
}  // namespace

void RelicsBase::initRelics() {
    if (const Relics* row = rowOf(relicsId)) copyTexts(*this, *row);
    if (relicsLv == 0) relicsLv = 1;
}

bool RelicsBase::Refit(const RelicsBase& tmpl, const int* lv) {
    if (!takeOwnState(tmpl)) return false;
    relicsId = tmpl.relicsId;
    relicsLv = lv ? *lv : tmpl.relicsLv;
    // One not yet set up reads the table at its first frame, as a new one does;
    // where the table is read, the template's texts would only be copied over.
    const Relics* row = setUp_ ? rowOf(relicsId) : nullptr;
    if (row) copyTexts(*this, *row);
    else copyTexts(*this, tmpl);
    if (setUp_ && relicsLv == 0) relicsLv = 1;
    return true;
}

void RelicsBase::showRelics() {
    std::string icon;
    if (auto* img = GetComponent<Image>()) icon = img->sprite;
    if (auto* mes = MesManager::instance) mes->showRelicsInfo(relicsName, relicsLv, relicsInfo, relicsDes, icon);
}

void RelicsBase::setUp() {
    if (setUp_) return;
    setUp_ = true;
    initRelics();
    if (auto* b = GetComponent<Button>()) b->AddListener([this] { showRelics(); });
}

void RelicsBase::sayInfo() const {
    if (auto* fm = FightManager::instance) fm->ShowFightMes("【<color=purple>" + relicsInfo + "</color>】");
}

void RelicsBase::Reflect(FieldVisitor& v) {
    FIELD(relicsId);
    FIELD(relicsName);
    FIELD(relicsLv);
    FIELD(relicsState);
    FIELD(relicsInfo);
    FIELD(relicsDes);
    METHOD(showRelics);
}
