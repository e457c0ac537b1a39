#include "combat/monster_manager.h"

#include <algorithm>

#include "combat/fight_unit.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/scene.h"
#include "map/object_pool.h"

MonData MonsterManager::findMonsterData(int m_id) {
    if (SaveLoadManager::instance)
        for (const auto& row : SaveLoadManager::instance->monDataList.data_list)
            if (row.monID == m_id) return row;
    return MonData{};
}

void MonsterManager::Update() {
    Entity* player = playerTransform;
    if (!player) return;
    Vec3 p = player->position();
    for (Entity* m : live_mon_List) {
        if (!m || m->destroyed) continue;
        if (auto* box = m->GetComponent<Collider2D>()) box->enabled = Distance(p, m->position()) <= 2.0f;
    }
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
    auto* pools = ObjectPoolManager::instance;
    for (Entity* m : live_mon_List) {
        auto* u = m ? m->GetComponent<FightUnit>() : nullptr;
        if (pools && u) pools->monsterPool.KillMonster(u->ID, m);
    }
    live_mon_List.clear();
}

void MonsterManager::destroyAllMon() {
    for (Entity* m : live_mon_List)
        if (m) scene().Destroy(m);
    live_mon_List.clear();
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
}
