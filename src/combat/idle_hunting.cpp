// Idle hunting: the monster manager fights the floor's monsters one by one by itself.
#include "combat/fight_manager.h"
#include "combat/idle_map.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "core/game_manager.h"
#include "core/run_place.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "ui/mes_manager.h"

namespace {
void message(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
void show(Entity* e, bool on) {
    if (e) e->SetActive(on);
}
bool extrasOn() { return GameManager::instance && GameManager::instance->是否自动挖矿; }
}  // namespace

void MonsterManager::开始挂机() {
    if (extrasOn())
        if (IdleMap* map = IdleMap::Live()) map->自动挖矿和开启宝箱();
    if (live_mon_List.empty()) {
        message("当前楼层无怪物!");
        return;
    }
    if (is_begin) return;
    // Hunting on after a win would turn the won run back into one that saves and fights.
    if (FightManager::instance && FightManager::instance->fightType == FightType::gameVictory) return;
    if (FightManager::instance) FightManager::instance->fightType = FightType::fightEnd;
    is_begin = true;
    idleRoutine_ = StartCoroutine(挂机逻辑());
    message("开始挂机!");
    show(开始挂机按钮, false);
    show(停止挂机按钮, true);
}

void MonsterManager::停止挂机() {
    if (!is_begin) return;
    is_begin = false;
    StopCoroutine(idleRoutine_);
    message("停止挂机!");
    // A won run hid both buttons; showing the start button again would let a
    // new hunt resume the won run and save it back.
    auto* fm = FightManager::instance;
    bool won = fm && fm->fightType == FightType::gameVictory;
    show(开始挂机按钮, !won);
    show(停止挂机按钮, false);
}

void MonsterManager::倒下时停止挂机() {
    if (!is_begin) return;
    // Left on, a revival or a load would walk straight back into the fight just lost.
    停止挂机();
    message("<color=red>史莱姆倒下了，挂机已停止：变强后再点“开始挂机”。</color>");
}

Routine MonsterManager::挂机逻辑() {
    // Also ends by itself once stopped, even when stopped during its very first step.
    while (is_begin) {
        auto* fm = FightManager::instance;
        if (fm && fm->fightType == FightType::gameVictory) 停止挂机();
        // A battle against a monster that is not on the list is waited for before the floor is left.
        bool floorDone = live_mon_List.empty() && !(fm && fm->BattleRuns());
        if (floorDone) 召唤缺席的魔王();
        if (floorDone && live_mon_List.empty()) {
            停止挂机();
            IdleMap* map = IdleMap::Live();
            if (extrasOn() && map && (map->Place().当前难度 == 6 || map->Place().map_layers <= 24)) {
                map->GoToNextLayers();
                下楼后重新挂机_ = true;
                Invoke([this] { 延迟下楼重新挂机(); }, 1.5f);
            }
        }
        if (is_begin && fm && fm->fightType == FightType::fightEnd && !live_mon_List.empty()) {
            // Everything is saved before each battle; as an automatic save, so a damaged
            // save found at loading is kept for the player to decide about.
            if (auto* slm = SaveLoadManager::instance) {
                slm->autoSaving = true;
                slm->保存所有数据();
                slm->autoSaving = false;
            }
            Entity* next = live_mon_List.front();
            if (playerTransform) playerTransform->SetPosition(next->position());
            if (auto* unit = next->GetComponent<MonsterUnit>()) unit->StartFihgt();
            // Walking onto the monster opens panels by touch; close them again a second later.
            if (auto* panel = next->GetComponent<ShowMonsterUI>()) panel->close_panel();
            Invoke([this] { 关闭所有怪物信息面板(); }, 1);
        }
        co_await WaitForSeconds{3};
    }
}

void MonsterManager::延迟下楼重新挂机() {
    下楼后重新挂机_ = false;
    开始挂机();
}

namespace {
// The last floor of a run outside endless mode, with nothing left on it: its
// builder can roll the king's cell onto (0, 0), which places no king.
bool lastFloorWithoutKing(const std::vector<Entity*>& live) {
    IdleMap* map = IdleMap::Live();
    return live.empty() && map && map->Place().当前难度 != 6 && map->Place().map_layers == 25 &&
           !(FightManager::instance && FightManager::instance->fightType == FightType::gameVictory);
}
}  // namespace

void MonsterManager::召唤缺席的魔王() {
    // Hunting would wait for ever on an empty last floor: it summons the king as 召唤魔王 does.
    if (lastFloorWithoutKing(live_mon_List)) IdleMap::Live()->延迟创造BOSS();
}

void MonsterManager::提示召唤魔王() {
    if (is_begin || 召唤提示已显示_ || !lastFloorWithoutKing(live_mon_List)) return;
    召唤提示已显示_ = true;
    message("<color=yellow>第25层已清空，魔王却没有现身：点击“召唤魔王”召唤它！</color>");
}

void MonsterManager::关闭所有怪物信息面板() {
    for (Entity* m : live_mon_List)
        if (auto* panel = m ? m->GetComponent<ShowMonsterUI>() : nullptr) panel->close_panel();
}
