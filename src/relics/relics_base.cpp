#include "relics/relics_base.h"

#include "combat/fight_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/ui.h"
#include "ui/mes_manager.h"

void RelicsBase::initRelics() {
    // The shipped table is loaded once and never changes, so the cached copy
    // reads the same as the resource.
    // The last row of the id counts: looked for from the end.
    if (auto* slm = SaveLoadManager::instance) {
        const auto& rows = slm->relicsDataList.relics_list;
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (row->relicsId != relicsId) continue;
            relicsName = row->relicsName;
            relicsState = row->relicsState;
            relicsInfo = row->relicsInfo;
            relicsDes = row->relicsDes;
            break;
        }
    }
    if (relicsLv == 0) relicsLv = 1;
}

bool RelicsBase::Refit(const RelicsBase& tmpl, const int* lv) {
    if (!takeOwnState(tmpl)) return false;
    relicsId = tmpl.relicsId;
    relicsName = tmpl.relicsName;
    relicsLv = lv ? *lv : tmpl.relicsLv;
    relicsState = tmpl.relicsState;
    relicsInfo = tmpl.relicsInfo;
    relicsDes = tmpl.relicsDes;
    // One not yet set up reads the table at its first frame, as a new one does.
    if (setUp_) initRelics();
    return true;
}

void RelicsBase::showRelics() {
    std::string icon;
    if (auto* img = GetComponent<Image>()) icon = img->sprite;
    if (auto* mes = MesManager::instance) mes->showRelicsInfo(relicsName, relicsLv, relicsInfo, relicsDes, icon);
}

void RelicsBase::setUp() {
    if (setUp_) return;
    // Binding twice would open the popup twice per tap, hence the flag.
    setUp_ = true;
    initRelics();
    if (auto* b = GetComponent<Button>()) b->AddListener([this] { showRelics(); });
}

void RelicsBase::sayInfo() const {
    // The text is empty until initRelics has copied it, so call setUp first.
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
