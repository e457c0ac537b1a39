/*
 * Gives fighters their talents by copying templates, and keeps the mimic space, where gene pieces
 * gather on one entry per talent. Template lookup by id feeds AddTalent, which hangs the copy
 * under the fighter and records it in that fighter's talent list. Combat reaches this through
 * FighterTalents, installed at static initialisation; it looks the manager up at each call, since
 * the manager may not exist yet. Piece counts and levels live on the entries themselves and reach
 * the JSON file only through SaveTalentSpace.
 */
#include "talents/talent_manager.h"

#include <algorithm>

#include "combat/fight_unit.h"
#include "combat/fighter_lists.h"
#include "core/save_load_manager.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "talents/talent_base.h"
#include "ui/mes_manager.h"

namespace {
// Gives null for a null or destroyed entity as well as for one without a FightUnit, so callers
// need a single test.
FightUnit* fighterOf(const Entity* e) { return e && !e->destroyed ? e->GetComponent<FightUnit>() : nullptr; }
TalentBase* talentOf(const Entity* e) { return e ? e->GetComponent<TalentBase>() : nullptr; }
// Also the mark of a full level: 转化多余的碎片 compares with it for equality, so a level above it would
// count as not full.
constexpr int kMaxTalentLv = 100;
}  // namespace

Entity* TalentManager::findTalent(int talentID) {
    TalentBase* t = findTalentTemplate(talentID);
    return t ? t->entity : nullptr;
}

TalentBase* TalentManager::findTalentTemplate(int talentID) {
    // Made in id order from 1, one per id: its own place first, as for the skills.
    if (talentID >= 1 && size_t(talentID) <= talent_Prefab_List.size()) {
        // Keeps one slot per template, so the index below stays in range when the list has grown.
        templateTalents_.resize(talent_Prefab_List.size());
        size_t at = size_t(talentID) - 1;
        if (auto* b = templateTalents_[at].get(talent_Prefab_List[at]); b && b->talentID == talentID) return b;
    }
    // Reached when the id is not at its own place. With twenty-five templates, id 99 is beyond the
    // list size and is found only by this scan.
    for (Entity* t : talent_Prefab_List)
        if (auto* b = talentOf(t); b && b->talentID == talentID) return b;
    return nullptr;
}

// Adds one talent to a fighter; a dead fighter or unknown id adds nothing. Only the upper limit of
// the level is applied here, so a caller with a level from a file must raise negatives first, as
// Restore does.
void TalentManager::AddTalent(Entity* mon, int id, int lv, Entity* Grid) {
    auto* f = fighterOf(mon);
    if (!f) return;
    Entity* tmpl = findTalent(id);
    if (!tmpl) {
        Log::Error("没有ID为 " + std::to_string(id) + " 的天赋模板");
        return;
    }
    // Without a grid the talent still hangs under its fighter, so it goes with it.
    Entity* parent = Grid ? Grid : mon;
    Entity* e = scene().Instantiate(tmpl, parent->position(), parent);
    e->rotation = 0;
    // Needs no null test: findTalent returns only entities on which a TalentBase was found, and
    // this is a copy of one.
    auto* talent = talentOf(e);
    if (lv > kMaxTalentLv) lv = kMaxTalentLv;
    talent->talentLV = lv;
    e->localScale = {1, 1, 1};
    // Save writes its rows in the order of this list.
    f->mon_talent_list.push_back(talent);
    talent->PointMonster = mon;
}

namespace {
// What combat needs of a fighter's talents (combat/fighter_lists.h).
class FighterTalents final : public fighter_lists::TalentKind {
public:
    Component* AsComponent(TalentBase* t) const override { return t; }
    int IdOf(const TalentBase& t) const override { return t.talentID; }
    // Empty slots are skipped, so a row's index can differ from the list's: A, null, B saves B as
    // row 1.
    TalentIdLvList Save(const FightUnit& f) const override {
        TalentIdLvList list;
        for (TalentBase* t : f.mon_talent_list)
            if (t) {
                TalentIdLv saved;
                saved.talentID = t->talentID;
                saved.talentLV = t->talentLV;
                list.talent_Id_Lv.push_back(saved);
            }
        return list;
    }
    // Reuses a living talent for row i instead of making a new one. It returns false when the id
    // differs, or when the talent does not hang under the fighter's grid; one that AddTalent hung
    // directly under the fighter is therefore not reused.
    bool Refit(FightUnit& f, TalentBase& t, const TalentIdLvList& list, size_t i) const override {
        auto* talents = TalentManager::instance;
        const TalentIdLv& saved = list.talent_Id_Lv[i];
        if (!talents || t.talentID != saved.talentID || !f.talentGird || t.entity->parent != f.talentGird)
            return false;
        const TalentBase* from = talents->findTalentTemplate(saved.talentID);
        // Only a copy of that very template (Refit tells), under the grid a new one would go to.
        if (!from || !t.Refit(*from, std::min(levelOf(saved), kMaxTalentLv), f.entity)) return false;
        // Where AddTalent puts a new one.
        Entity* tmpl = from->entity;
        Entity* e = t.entity;
        e->SetPosition(f.talentGird->position());
        e->rotation = 0;
        e->localScale = {1, 1, 1};
        // The talent may have been switched on or off since it was made, so the template's own
        // flag is put back.
        e->SetActive(tmpl->activeSelf);
        return true;
    }
    // Adds the rows from index `from` onward and leaves earlier ones alone, so talents already
    // refitted are not doubled. With five rows and `from` 2, rows 2, 3 and 4 are added; with
    // `from` at or past the end, none.
    void Restore(Entity* mon, const TalentIdLvList& list, size_t from) const override {
        auto* f = fighterOf(mon);
        auto* talents = TalentManager::instance;
        if (!f || !talents) return;
        for (size_t i = from; i < list.talent_Id_Lv.size(); ++i)
            talents->AddTalent(mon, list.talent_Id_Lv[i].talentID, levelOf(list.talent_Id_Lv[i]), f->talentGird);
    }
    // A saved level comes from a file: the manager caps it at 100; below 0 is no level play gives.
    static int levelOf(const TalentIdLv& saved) { return std::max(saved.talentLV, 0); }
    // Passes the level on as given: unlike Restore, it does not raise a negative one to 0.
    void Give(Entity* mon, int id, int lv, Entity* grid) const override {
        if (auto* talents = TalentManager::instance) talents->AddTalent(mon, id, lv, grid);
    }
    int TemplateCount() const override {
        return TalentManager::instance ? int(TalentManager::instance->talent_Prefab_List.size()) : 0;
    }
};
const FighterTalents fighterTalents;
// The comma expression exists for its side effect: it sets the pointer while statics are
// initialised. fighterTalents must stay declared above it.
const bool listsInstalled = (fighter_lists::talents = &fighterTalents, true);
}  // namespace

bool TalentManager::FindTalentBaseByName(const std::string& name, Entity* mon) {
    if (auto* f = fighterOf(mon))
        for (TalentBase* t : f->mon_talent_list)
            if (t && t->talentName == name) return true;
    return false;
}

Entity* TalentManager::FindTalentEntityByName(const std::string& name, Entity* mon) {
    if (auto* f = fighterOf(mon))
        for (TalentBase* t : f->mon_talent_list)
            if (t && t->talentName == name) return t->entity;
    return nullptr;
}

// Returns the matching child and destroys nothing; the fighter's talent list is not touched
// either. It searches the grid's children, so a talent hung directly under the fighter is not
// found.
Entity* TalentManager::DestoryTalentGridByName(const std::string& name, Entity* mon) {
    auto* f = fighterOf(mon);
    if (!f || !f->talentGird) return nullptr;
    for (Entity* child : f->talentGird->children) {
        if (child->destroyed) continue;  // already on its way out this frame
        if (auto* t = talentOf(child); t && t->talentName == name) return child;
    }
    return nullptr;
}

// ---- gene pieces ----

void TalentManager::GetTalentPieceById(int monId, int monLv) {
    float roll = Random::Range(1.0f, 101.0f);
    // At monster level 20 the threshold is 20, so rolls from 1 to 20 win, about 19 hundredths of
    // the range. From level 182 the threshold reaches 101 and every roll wins.
    if (roll <= 10 + 0.5f * float(monLv)) findTalentSpaceAddCount(monId, 1);
}

TalentBase* TalentManager::spaceEntry(int talentID) {
    for (Entity* e : talent_Space_List)
        if (auto* t = talentOf(e); t && t->talentID == talentID) return t;
    Log::Debug("*********错误未找到相关拟态天赋");
    return nullptr;
}

// Changes the count in memory and shows a message, but does not save.
void TalentManager::findTalentSpaceAddCount(int talentID, int pieceCount) {
    TalentBase* entry = spaceEntry(talentID);
    if (!entry) return;
    entry->talentPiece += pieceCount;
    if (auto* mes = MesManager::instance)
        mes->P_skill_box(Format("恭喜获得<color=purple>{0}</color>枚<color=purple>{1}</color>天赋基因碎片!", pieceCount,
                                entry->talentName));
}

void TalentManager::GetTalentPieceByCdk(int count) {
    int entries = int(talent_Space_List.size());
    for (int i = 0; i < count; ++i) findTalentSpaceAddCountByCdk(Random::Range(1, entries + 1), 1);
    // One write after all the draws, not one per piece.
    SaveTalentSpace();
}

void TalentManager::findTalentSpaceAddCountByCdk(int talentID, int pieceCount) {
    if (TalentBase* entry = spaceEntry(talentID)) entry->talentPiece += pieceCount;
}

// Moves the whole stack of one full-level entry to the first entry below full level; call it again
// for the next stack. With levels 40, 100, 100 and pieces 2, 7, 3, the first call gives 9, 0, 3
// and the second 12, 0, 0.
void TalentManager::转化多余的碎片() {
    TalentBase* target = nullptr;
    for (Entity* e : talent_Space_List)
        if (auto* t = talentOf(e); t && t->talentLV != kMaxTalentLv) {
            target = t;
            break;
        }
    if (!target) {
        if (auto* mes = MesManager::instance) mes->mes_box("你所有天赋都已经满级！");
        return;
    }
    for (Entity* e : talent_Space_List)
        if (auto* t = talentOf(e); t && t->talentLV == kMaxTalentLv && t->talentPiece >= 1) {
            target->talentPiece += t->talentPiece;
            t->talentPiece = 0;
            return;
        }
}

// ---- the mimic-space file ----

TalentDataList TalentManager::SaveTlentSpaceData() {
    TalentDataList list;
    for (Entity* e : talent_Space_List) {
        Talent row;
        if (auto* t = talentOf(e)) {
            row.talentID = t->talentID;
            row.talentName = t->talentName;
            row.talentLV = t->talentLV;
            row.talentDes = t->talentDes;
            row.talentPiece = t->talentPiece;
        }
        // Added even for an entry without a talent, because loading pairs row i with entry i.
        list.talent_list.push_back(row);
    }
    return list;
}

void TalentManager::SaveTalentSpace() {
    if (!SaveLoadManager::instance) return;
    TalentDataList data = SaveTlentSpaceData();
    SaveLoadManager::instance->SaveJson(TALENT_SPACE_DATE, data);
}

void TalentManager::loadTalentSpace() {
    if (!SaveLoadManager::instance) return;
    if (!PersistentFiles::Exists(TALENT_SPACE_DATE)) {
        Log::Debug("存档文件不存在");
        return;
    }
    // Damaged: every entry keeps its values.
    auto data = SaveLoadManager::instance->LoadFromJson<TalentDataList>(TALENT_SPACE_DATE);
    if (!data) return;
    DataTotalentSapce(*data);
    Log::Debug("存档文件存在");
}

void TalentManager::DataTotalentSapce(const TalentDataList& dataList) {
    // By position, not by search: a row that does not match its entry is skipped.
    size_t n = std::min(dataList.talent_list.size(), talent_Space_List.size());
    for (size_t i = 0; i < n; ++i) {
        auto* t = talentOf(talent_Space_List[i]);
        const Talent& row = dataList.talent_list[i];
        if (!t || t->talentID != row.talentID) continue;
        t->talentName = row.talentName;
        // A file is outside input: the level stays within what play can reach.
        t->talentLV = std::clamp(row.talentLV, 0, kMaxTalentLv);
        t->talentDes = row.talentDes;
        // A negative count from the file becomes 0.
        t->talentPiece = std::max(row.talentPiece, 0);
    }
}

void TalentManager::Reflect(FieldVisitor& v) {
    int templates = int(talent_Prefab_List.size());
    // The count goes out through a local, so a visitor writing to it cannot resize the list.
    v.Int("talent_Prefab_List_count", templates);
    FIELD(talent_Space_List);
    METHOD(转化多余的碎片);
    METHOD(SaveTalentSpace);
    METHOD(loadTalentSpace);
}
