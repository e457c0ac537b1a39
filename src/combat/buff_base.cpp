/*
 * Runs one timed buff from its table row to its end. InitBuff copies the row, Update counts the
 * time down, and expire applies the closing effect, takes the buff off its carrier's list and
 * destroys its entity.
 */
#include "combat/buff_base.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "ui/mes_manager.h"

void BuffBase::InitBuff() {
    // The tables are loaded once at start; they never change while the game runs.
    if (!SaveLoadManager::instance) return;
    // The first row with this ID wins; without one the fields keep their values.
    for (const auto& row : SaveLoadManager::instance->buffDataList.buff_list) {
        if (row.buffID != buffID) continue;
        buffName = row.buffName;
        buffType = row.buffType;
        buffTime = row.buffTime;
        buffDes = row.buffDes;
        return;
    }
}

void BuffBase::Update() {
    if (!(buffTime > 0)) return;  // a time of 0 never runs out by itself
    buffTime -= time().deltaTime;
    auto* carrier = PiontMonster ? PiontMonster->GetComponent<FightUnit>() : nullptr;
    // With MaxMp 100, an Mp of 25 becomes 55. Setting buffTime to 0 then lets the same update go
    // on to expire, so the refill happens once.
    if (buffName == "回溯" && carrier && carrier->Mp <= carrier->MaxMp * 0.3f) {
        carrier->Mp += carrier->MaxMp * 0.3f;
        if (MesManager::instance) MesManager::instance->mes_box("触发回溯状态,回复魔法值！");
        buffTime = 0;
    }
    if (buffTime > 0) return;
    expire();
}

void BuffBase::expire() {
    bool fighting = FightManager::instance && FightManager::instance->fightType == FightType::fighting;
    auto* carrier = PiontMonster ? PiontMonster->GetComponent<FightUnit>() : nullptr;
    if (buffName == "时间暂停" && fighting) {
        FightManager::instance->ShowFightMes("【<color=purple>时间开始流动!</color>】");
    }
    if (buffName == "寄生" && fighting) {
        if (MesManager::instance) MesManager::instance->mes_box("孢子生长已经成熟！");
        // Written straight to Hp, so neither shield nor defence softens it and no floating number
        // appears.
        if (carrier) carrier->Hp = 0;
    }
    // The list holds plain pointers, so the entity leaves it before being destroyed.
    if (carrier) std::erase(carrier->mon_buff_list, entity);
    scene().Destroy(entity);
}

void BuffBase::Reflect(FieldVisitor& v) {
    FIELD(PiontMonster);
    FIELD(buffID);
    FIELD(buffName);
    FIELD(buffType);
    FIELD(buffTime);
    FIELD(buffDes);
}
