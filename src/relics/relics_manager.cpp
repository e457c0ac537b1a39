#include "relics/relics_manager.h"

#include <algorithm>

#include "combat/fight_hooks.h"
#include "combat/fighter_lists.h"
#include "combat/player_unit.h"
#include "engine/log.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "relics/relics_catalogue.h"

namespace {
FightUnit* fighterOf(const Entity* e) { return e && !e->destroyed ? e->GetComponent<FightUnit>() : nullptr; }
RelicsBase* relicOf(const Entity* e) { return e && !e->destroyed ? e->GetComponent<RelicsBase>() : nullptr; }
constexpr const char* kNoRelic = "*******错误，没有相关圣人遗物";
}  // namespace

bool RelicsManager::findRelicsByName(const std::string& relicsname, Entity* haveRelicsMonster) {
    // A plain yes or no, with no log line on a miss, unlike the entity lookups below.
    return Held(relicsname, fighterOf(haveRelicsMonster)) != nullptr;
}

Entity* RelicsManager::findRelicsEntityByName(const std::string& relicsName, Entity* haveRelicsMonster) {
    // Returns the entity that carries the relic, not the component; null when the fighter is
    // missing or holds none of that name.
    if (RelicsBase* r = Held(relicsName, fighterOf(haveRelicsMonster))) return r->entity;
    Log::Debug(kNoRelic);
    return nullptr;
}

Entity* RelicsManager::findRelicsEntityByIDRelease(int relicsId, Entity* haveRelicsMonster) {
    // With several relics of one id, the earliest in the list is returned.
    if (auto* f = fighterOf(haveRelicsMonster))
        for (Entity* e : f->mon_relics_list)
            if (auto* r = relicOf(e); r && r->relicsId == relicsId) return e;
    Log::Debug(kNoRelic);
    return nullptr;
}

Entity* RelicsManager::findRelicsById(int id) {
    if (const RelicsBase* r = findRelicsTemplate(id)) return r->entity;
    Log::Debug("*******错误，没有相关圣人遗物预制体");
    return nullptr;
}

const RelicsBase* RelicsManager::findRelicsTemplate(int id) {
    // Made in id order, one per id: its own place first, as for the skills.
    if (id >= 0 && size_t(id) < relics_Prefab_List.size()) {
        templateRelics_.resize(relics_Prefab_List.size());
        if (auto* r = templateRelics_[size_t(id)].get(relics_Prefab_List[size_t(id)]); r && r->relicsId == id)
            return r;
    }
    for (Entity* t : relics_Prefab_List)
        if (auto* r = t ? t->GetComponent<RelicsBase>() : nullptr; r && r->relicsId == id) return r;
    return nullptr;
}

std::string RelicsManager::getRelicsNameById(int relicsId) {
    std::string name;
    // Runs to the end, so the last template with the id decides; the name is empty when there is
    // none.
    for (Entity* t : relics_Prefab_List)
        if (auto* r = t ? t->GetComponent<RelicsBase>() : nullptr; r && r->relicsId == relicsId) name = r->relicsName;
    return name;
}

Entity* RelicsManager::give(int id, Entity* mon, const int* lv) {
    auto* f = fighterOf(mon);
    Entity* tmpl = findRelicsById(id);
    // Both are checked before anything is created, so a failed call leaves no stray entity behind.
    if (!f || !tmpl) return nullptr;
    // Without a grid the relic still hangs under its fighter, so it goes with it.
    Entity* grid = f->relicsGird ? f->relicsGird : mon;
    Entity* e = scene().Instantiate(tmpl, grid->position(), grid);
    e->rotation = 0;
    // The level must be set before the display copy is made, because that copy is cloned from this
    // entity when a level is given. Without one the template's level stays, and setUp later turns
    // 0 into 1.
    if (lv) e->GetComponent<RelicsBase>()->relicsLv = *lv;
    f->mon_relics_list.push_back(e);
    if (mon->tag == "Player" && 屏幕上方遗物显示网格) {
        // The display copy is in no list and never acts; with a level it shows the same one.
        Entity* shown = scene().Instantiate(lv ? e : tmpl, 屏幕上方遗物显示网格->position(), 屏幕上方遗物显示网格);
        shown->rotation = 0;
    }
    return e;
}

void RelicsManager::AddRelics(int id, Entity* mon) { give(id, mon, nullptr); }

void RelicsManager::AddRelicsAndLv(int id, Entity* mon, int relcisLv) { give(id, mon, &relcisLv); }

namespace {
// All but the first `kept` live children.
void destroyChildren(Entity* grid, size_t kept) {
    if (!grid) return;
    // Destruction waits for the end of the frame, so the walk sees every child.
    size_t live = 0;
    for (Entity* c : grid->children)
        if (!c->destroyed && live++ >= kept) c->scene->Destroy(c);
}
Entity* liveChild(Entity* grid, size_t i) {
    for (Entity* c : grid->children)
        if (!c->destroyed && i-- == 0) return c;
    return nullptr;
}
bool sameKind(const RelicsBase& a, const RelicsBase& b) {
    return a.relicsId == b.relicsId && fighter_lists::SameTypeName(a.TypeName(), b.TypeName());
}
// Placed as a new copy of `tmpl` under `grid`.
void place(Entity* e, Entity* grid, const Entity* tmpl) {
    e->SetPosition(grid->position());
    e->rotation = 0;
    e->localScale = tmpl->localScale;
    e->SetActive(tmpl->activeSelf);
}

// What combat needs of a fighter's relics (combat/fighter_lists.h).
class FighterRelics final : public fighter_lists::RelicKind {
public:
    RelicsDataList Save(const FightUnit& f) const override {
        // Only id and level are kept; the texts come from the table again.
        RelicsDataList list;
        for (Entity* e : f.mon_relics_list)
            if (auto* r = relicOf(e)) {
                Relics saved;
                saved.relicsId = r->relicsId;
                saved.relicsLv = r->relicsLv;
                list.relics_list.push_back(saved);
            }
        return list;
    }
    bool Refit(FightUnit& f, Entity* e, const RelicsDataList& list, size_t i, bool topGrid) const override {
        auto* relics = RelicsManager::instance;
        const Relics& saved = list.relics_list[i];
        // The top row goes with the player's relics, and only with them.
        if (!relics || !f.relicsGird || e->parent != f.relicsGird || (f.entity->tag == "Player") != topGrid)
            return false;
        auto* held = relicOf(e);
        if (!held || held->relicsId != saved.relicsId) return false;
        const RelicsBase* from = relics->findRelicsTemplate(saved.relicsId);
        // Only a copy of that very template, under the grid a new one would go to.
        if (!from || from->entity->destroyed || !sameKind(*held, *from)) return false;
        // The player's display copy at the same place in the top row, of the same kind.
        Entity* top = topGrid ? relics->屏幕上方遗物显示网格 : nullptr;
        RelicsBase* shown = top ? relicOf(liveChild(top, i)) : nullptr;
        if (top && (!shown || !sameKind(*shown, *from))) return false;
        int lv = std::clamp(saved.relicsLv, 0, kMaxSavedRelicLevel);
        const int* given = lv == 1 ? nullptr : &lv;
        if (!held->Refit(*from, given)) return false;
        // Where give puts a new one, and its copy, which is a copy of the new one.
        Entity* tmpl = from->entity;
        place(e, f.relicsGird, tmpl);
        if (shown) {
            shown->Refit(*from, given);  // of the same kind, so it refits too
            place(shown->entity, top, tmpl);
        }
        return true;
    }
    void Restore(Entity* mon, const RelicsDataList& list, bool topGrid, size_t from) const override {
        auto* relics = RelicsManager::instance;
        if (!relics) return;
        if (topGrid) destroyChildren(relics->屏幕上方遗物显示网格, from);
        for (size_t i = from; i < list.relics_list.size(); ++i) {
            const Relics& saved = list.relics_list[i];
            // A level from a file stays within what play can reach.
            int lv = std::clamp(saved.relicsLv, 0, kMaxSavedRelicLevel);
            if (lv == 1) relics->AddRelics(saved.relicsId, mon);
            else relics->AddRelicsAndLv(saved.relicsId, mon, lv);
        }
    }
};
const FighterRelics fighterRelics;
const bool listsInstalled = (fighter_lists::relics = &fighterRelics, true);
}  // namespace

void RelicsManager::RaiseLevel(FightUnit* owner, RelicsBase* held, int by) {
    if (!held) return;
    AddSaturating(held->relicsLv, by);
    if (!owner || owner->entity->tag != "Player" || !屏幕上方遗物显示网格) return;
    // Copies are made, sold and rebuilt in the order of the list: the k-th relic
    // of an id has the k-th copy of that id.
    int k = 0;
    bool found = false;
    for (Entity* e : owner->mon_relics_list)
        if (auto* r = relicOf(e); r && r->relicsId == held->relicsId) {
            if (r == held) {
                found = true;
                break;
            }
            ++k;
        }
    // A relic that is not in the owner's list has no matching copy; going on would change another
    // relic's level in the row.
    if (!found) return;
    // k is counted down only on copies with the same id, since the tests before it stop the
    // condition early. The match is the copy that meets k at 0.
    for (Entity* c : 屏幕上方遗物显示网格->children)
        if (auto* shown = relicOf(c); shown && shown->relicsId == held->relicsId && k-- == 0) {
            shown->relicsLv = held->relicsLv;
            return;
        }
}

void RelicsManager::releaseRelics(int relicsId, Entity* haveRelicsMonster, Entity* damageMonster) {
    // Sorted out before the lookup, so passive relics do not log a missing relic each time. A new
    // battle-start relic needs its id here and a case in the switch below.
    switch (relicsId) {
        case 0: case 1: case 2: case 7: case 8: case 9: case 10: case 13: case 14: case 17: case 18: break;
        default: return;  // passive relics and the glory crystal act elsewhere
    }
    Entity* e = findRelicsEntityByIDRelease(relicsId, haveRelicsMonster);
    if (!e) return;
    auto* owner = haveRelicsMonster;
    auto* opp = damageMonster;
    // Each case asks for the concrete class, because the release methods are not virtual. An
    // entity with the right id but another class does nothing.
    switch (relicsId) {
        case 0: if (auto* r = e->GetComponent<R0_世界>()) r->释放遗物_世界(owner, opp); break;
        case 1: if (auto* r = e->GetComponent<R1_绯红之王>()) r->释放遗物_绯红之王(owner, opp); break;
        case 2: if (auto* r = e->GetComponent<R2_纯爱砍刀>()) r->释放遗物_纯爱砍刀(owner, opp); break;
        case 7: if (auto* r = e->GetComponent<R7_兽角>()) r->释放遗物_兽角(owner, opp); break;
        case 8: if (auto* r = e->GetComponent<R8_黄金圣杯>()) r->释放遗物_黄金圣杯(owner, opp); break;
        case 9: if (auto* r = e->GetComponent<R9_蓝零王的项链>()) r->释放遗物_蓝零王的项链(owner, opp); break;
        case 10: if (auto* r = e->GetComponent<R10_断裂的兽角>()) r->释放遗物_断裂的兽角(owner, opp); break;
        case 13: if (auto* r = e->GetComponent<R13_倚天剑>()) r->释放遗物_倚天剑(owner, opp); break;
        case 14: if (auto* r = e->GetComponent<R14_爆裂手机>()) r->释放遗物_爆裂手机(owner, opp); break;
        case 17: if (auto* r = e->GetComponent<R17_金戒指>()) r->释放遗物_金戒指(owner, opp); break;
        case 18: if (auto* r = e->GetComponent<R18_骨棒>()) r->释放遗物_骨棒(owner, opp); break;
        default: break;
    }
}

// Relics act in list order, which matters: one that reads the Extra fields sees only the bonuses
// given before it.
void RelicsManager::releaseAllRelics(Entity* haveRelicsMonster, Entity* damageMonster) {
    auto* f = fighterOf(haveRelicsMonster);
    if (!f) return;
    // A copy: a release may give or take relics.
    std::vector<Entity*> held = f->mon_relics_list;
    // The opponent may be null, and the log line below needs a name either way.
    auto nameOf = [](Entity* e) { return e ? e->name : std::string(); };
    for (Entity* e : held) {
        auto* r = relicOf(e);
        // Skips entries that an earlier release in this same loop has destroyed, since the copied
        // list still names them.
        if (!r) continue;
        Log::Debug(std::to_string(r->relicsId) + nameOf(haveRelicsMonster) + nameOf(damageMonster));
        releaseRelics(r->relicsId, haveRelicsMonster, damageMonster);
    }
}

void RelicsManager::Reflect(FieldVisitor& v) {
    FIELD(屏幕上方遗物显示网格);
    // Only the number of templates is passed, through a local, so the visitor cannot alter the
    // list itself.
    int templates = int(relics_Prefab_List.size());
    v.Int("relics_Prefab_List_count", templates);
}


// ---- when the relics act in a battle ----

namespace {
using fight_hooks::Side;

// Mana pinned at 1 keeps every skill that costs mana out of reach.
void 拥有蓝零王的项链时(FightUnit& f) {
    // Every fighter, every frame: the list is searched again only when it changed.
    if (f.mon_relics_list.empty()) return;
    if (!f.relicsMemo.Same(f.mon_relics_list)) {
        static const std::string kName = "蓝零王的项链";
        RelicsBase* necklace = RelicsManager::Held(kName, &f);
        f.relicsMemo.Remember(f.mon_relics_list, necklace != nullptr, necklace ? necklace->entity : nullptr);
    }
    if (f.relicsMemo.answer && RelicsManager::instance) f.Mp = 1;
}

class RelicHooks final : public fight_hooks::Hook {
public:
    void Frame(FightUnit& self, Side) override { 拥有蓝零王的项链时(self); }

    // The player's relics against the monster first, then the monster's against the player.
    void BattleStarts(FightUnit* player, FightUnit& monster) override {
        auto* relics = RelicsManager::instance;
        if (!relics) return;
        Entity* p = player ? player->entity : nullptr;
        relics->releaseAllRelics(p, monster.entity);
        relics->releaseAllRelics(monster.entity, p);
    }

    void Killed(const fight_hooks::Kill& k) override {
        if (RelicsManager::Holds(&k.killer, "神奇宝珠"))
            k.killer.Exp += RoundHalfEven(float(k.difficulty + 1) * 0.5f * float(k.victim.DropExp));
        if (auto* crystal = RelicsManager::Held<R12_荣耀水晶>("荣耀水晶", &k.killer))
            crystal->释放遗物_荣耀水晶(k.killer.entity, k.victim.entity);
    }
};
RelicHooks relicHooks;
const bool installed = fight_hooks::Install(fight_hooks::Group::relics, &relicHooks);
}  // namespace
