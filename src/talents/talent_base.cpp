#include "talents/talent_base.h"

#include "core/save_load_manager.h"
#include "ui/mes_manager.h"

void TalentBase::initTalent() {
    if (const Talent* row = TableRow(talentID)) takeTexts(*row);
}

const Talent* TalentBase::TableRow(int id) {
    // The shipped table is loaded once and never changes, so the cached copy
    // reads the same as the resource.
    auto* slm = SaveLoadManager::instance;
    if (!slm) return nullptr;
    for (const Talent& row : slm->talentDataList.talent_list)
        if (row.talentID == id) return &row;
    return nullptr;
}

void TalentBase::showTalent() {
    if (auto* mes = MesManager::instance) mes->showTalentInfo(talentLV, talentName, talentDes);
}

void TalentBase::Reflect(FieldVisitor& v) {
    FIELD(PointMonster);
    FIELD(talentID);
    FIELD(talentName);
    FIELD(talentLV);
    FIELD(talentDes);
    FIELD(talentPiece);
    METHOD(showTalent);
}
