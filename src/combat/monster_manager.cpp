#include "combat/monster_manager.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "combat/fighter_lists.h"
#include "combat/info_panels.h"
#include "combat/monster_pools.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/scene.h"

namespace {
// Counts records, not spawned monsters: the 81st is still read, the 82nd logs an error and ends
// the load.
constexpr size_t kMaxLiveMonsters = 81;
}  // namespace

MonData MonsterManager::findMonsterData(int m_id) {
    if (SaveLoadManager::instance)
        for (const auto& row : SaveLoadManager::instance->monDataList.data_list)
            if (row.monID == m_id) return row;
    return MonData{};
}

void MonsterManager::Update() {
    if (!playerTransform) return;
    nearMonsters.Refresh(*playerTransform, live_mon_List, 2.0f,
                         [](Entity* m) { return m->GetComponent<Collider2D>(); });
}

bool MonsterManager::lock_live() {
    for (Entity* m : live_mon_List)
        if (auto* u = m ? m->GetComponent<FightUnit>() : nullptr; u && u->isLock == "yes") return true;
    return false;
}

Entity* MonsterManager::findMonPrefab(int monID) {
    for (Entity* t : mom_Prefab)
        if (auto* u = t ? t->GetComponent<FightUnit>() : nullptr; u && u->ID == monID) return t;
    Log::Debug("找不到怪物模板 " + std::to_string(monID));
    return nullptr;
}

int MonsterManager::findMonCountById(int monId) {
    int n = 0;
    for (Entity* m : live_mon_List)
        if (auto* u = m ? m->GetComponent<FightUnit>() : nullptr; u && u->ID == monId) ++n;
    return n;
}

void MonsterManager::清理全部怪物() {
    MonsterPools* pools = MonsterPools::Live();
    for (Entity* m : live_mon_List) {
        auto* u = m ? m->GetComponent<FightUnit>() : nullptr;
        if (pools && u) pools->KillMonster(u->ID, m);
    }
    live_mon_List.clear();
}

void MonsterManager::destroyAllMon() {
    for (Entity* m : live_mon_List)
        if (m) scene().Destroy(m);
    // Destruction waits for the end of the frame; by then the list is empty and the erase in
    // MonsterUnit::OnDestroy finds nothing.
    live_mon_List.clear();
}

// Gathers the monsters that qualify and draws one at random, or returns null when none does. With
// robotLv 10 a level 9 monster can be drawn, a level 10 one cannot.
Entity* MonsterManager::findMonByRobotLv(int robotLv) {
    Entity* fighting = FightManager::instance ? FightManager::instance->Monster : nullptr;
    std::vector<Entity*> prey;
    for (Entity* m : live_mon_List) {
        auto* u = m ? m->GetComponent<FightUnit>() : nullptr;
        // Never the area lord, a demon king, the monster in battle, or one as strong as the machine.
        if (u && u->LV < robotLv && u->isLock == "no" && m != fighting && u->ID <= 98) prey.push_back(m);
    }
    if (prey.empty()) return nullptr;
    Entity* pick = prey[size_t(Random::Range(0, int(prey.size())))];
    // With this mark MonsterUnit::die returns at once, so the kill is not paid out there as well.
    if (auto* mu = pick->GetComponent<MonsterUnit>()) mu->is_target = true;
    return pick;
}

void MonsterManager::赋予怪物生命值() {
    for (Entity* m : live_mon_List) {
        auto* u = m ? m->GetComponent<FightUnit>() : nullptr;
        if (!u) continue;
        u->Hp = u->MaxHp = 5000;
        u->Mp = u->MaxMp = 300;
        if (fighter_lists::skills) fighter_lists::skills->Give(m, 19, 1, u->skillGird);
    }
}

void MonsterManager::save_Monster_Data() {
    if (!SaveLoadManager::instance) return;
    LiveMon rec = liveMonDate();
    SaveLoadManager::instance->SaveJson(LIVE_MONSTER, rec);
}

void MonsterManager::load_Monster_Data() {
    if (!SaveLoadManager::instance) return;
    // Missing or damaged: the live monsters stay as they are. The record is kept
    // for the next load, which fills the same fighters' texts and lists again.
    if (SaveLoadManager::instance->LoadFromJsonInto(LIVE_MONSTER, loaded_)) DataToLiveMonster(loaded_);
}

LiveMon MonsterManager::liveMonDate() {
    LiveMon rec;
    rec.live_mon.reserve(live_mon_List.size());
    for (Entity* m : live_mon_List) {
        auto* u = m ? m->GetComponent<FightUnit>() : nullptr;
        if (!u) continue;
        // RecordOf fills what player and monster share; the experience drop and the lock mark are
        // added here.
        MonData d = PlayerUnit::RecordOf(*u);
        d.monDropExp = u->DropExp;
        d.isLock = u->isLock;
        rec.live_mon.push_back(std::move(d));
    }
    return rec;
}

void MonsterManager::DataToLiveMonster(const LiveMon& liveMon) {
    MonsterPools* pools = MonsterPools::Live();
    // A live monster of a kind the record holds stays on the floor and takes the
    // record's values, as one taken out anew would; the others go back to their
    // pools and the record's others come out of them. A record is looked for at the
    // monster's own cell first (most likely the same monster, with the same skills),
    // then anywhere: one that fell or came since the save costs only itself.
    size_t records = std::min(liveMon.live_mon.size(), kMaxLiveMonsters);
    std::vector<FightUnit*> staying(records, nullptr);
    std::vector<Entity*> before;
    before.swap(live_mon_List);
    std::vector<FightUnit*> units(before.size(), nullptr);
    for (size_t i = 0; i < before.size(); ++i) units[i] = before[i] ? before[i]->GetComponent<FightUnit>() : nullptr;
    std::vector<size_t> match(before.size(), records);
    std::vector<char> taken(records, 0);
    for (bool ownCell : {true, false})
        for (size_t i = 0; i < before.size(); ++i) {
            FightUnit* u = units[i];
            if (!u || match[i] < records) continue;
            Vec3 at = before[i]->position();
            auto fits = [&](size_t j) {
                const MonData& d = liveMon.live_mon[j];
                return !taken[j] && d.monID == u->ID &&
                       (!ownCell || (d.monPostion.x == at.x && d.monPostion.y == at.y));
            };
            size_t j = i < records && fits(i) ? i : 0;  // the same order first: nothing played since
            while (j < records && !fits(j)) ++j;
            if (j == records) continue;
            match[i] = j;
            taken[j] = 1;
        }
    {
        ShowMonsterUI::LayerOnce panels;  // the info panels' layer, looked up once for them all
        for (size_t i = 0; i < before.size(); ++i) {
            FightUnit* u = units[i];
            if (!pools || !u) continue;
            if (match[i] < records && pools->KeepOut(*u)) staying[match[i]] = u;
            else pools->KillMonster(u->ID, before[i]);
        }
    }
    if (!pools) return;
    size_t n = 0;
    for (const MonData& d : liveMon.live_mon) {
        // A floor holds at most one monster a cell.
        if (++n > kMaxLiveMonsters) {
            Log::Error("怪物存档超过 " + std::to_string(kMaxLiveMonsters) + " 个，多余的没有读取");
            break;
        }
        FightUnit* u = staying[n - 1];
        if (!u)
            if (Entity* m = pools->SpawnMonster(d.monID)) u = m->GetComponent<FightUnit>();
        if (!u) continue;  // the pool has logged why
        // The saved stats stand as they are; the table is not consulted.
        PlayerUnit::ApplyRecord(*u, d);
        u->DropExp = std::max(d.monDropExp, 0);
        u->isLock = d.isLock == "yes" ? "yes" : "no";
        PlayerUnit::ApplyLists(*u, d, false);
        live_mon_List.push_back(u->entity);
    }
}

TalentIdLvList MonsterManager::怪物天赋转化为可存储数据(Entity* mon) {
    return PlayerUnit::怪物天赋转化为可存储数据(mon);
}
SkillIdLvList MonsterManager::怪物技能转化为可存储数据(Entity* mon) {
    return PlayerUnit::怪物技能转化为可存储数据(mon);
}
RelicsDataList MonsterManager::怪物遗物转化为可存储数据(Entity* mon) {
    return PlayerUnit::怪物遗物转化为可存储数据(mon);
}
void MonsterManager::可存储数据转化为怪物天赋预制体(Entity* mon, const TalentIdLvList& list) {
    PlayerUnit::可存储数据转化为怪物天赋预制体(mon, list);
}
void MonsterManager::可存储数据转化为怪物技能预制体(Entity* mon, const SkillIdLvList& list) {
    PlayerUnit::可存储数据转化为怪物技能预制体(mon, list);
}
void MonsterManager::可存储数据转化为怪物遗物预制体(Entity* mon, const RelicsDataList& list) {
    // false leaves the shared grid alone; true would empty it again for each monster restored.
    PlayerUnit::可存储数据转化为怪物遗物预制体(mon, list, false);
}

void MonsterManager::delectMonsterJson() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->deleteSaveFile(LIVE_MONSTER);
}

void MonsterManager::Reflect(FieldVisitor& v) {
    FIELD(is_begin);
    FIELD(live_mon_List);
    FIELD(playerTransform);
    FIELD(开始挂机按钮);
    FIELD(停止挂机按钮);
    METHOD(开始挂机);
    METHOD(停止挂机);
    METHOD(save_Monster_Data);
    METHOD(load_Monster_Data);
}
