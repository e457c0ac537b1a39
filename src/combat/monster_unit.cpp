#include "combat/monster_unit.h"

#include <algorithm>
#include <vector>

#include "combat/battle_feedback.h"
#include "combat/buff_manager.h"
#include "combat/fight_hooks.h"
#include "combat/fight_manager.h"
#include "combat/fighter_lists.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_pools.h"
#include "combat/player_unit.h"
#include "core/run_place.h"
#include "engine/entity.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
int difficulty() { return RunPlace::Difficulty(); }
PlayerUnit* thePlayer() {
    auto* fm = FightManager::instance;
    return fm && fm->Player ? fm->Player->GetComponent<PlayerUnit>() : nullptr;
}
}  // namespace

void MonsterUnit::Start() {
    // Template layout: the label canvas is the second child, the lord marker the third.
    const auto& kids = entity->children;
    if (kids.size() > 1) {
        canvas = kids[1];
        if (UIManager::instance) UIManager::instance->SetCanvasScale(canvas);
        lv_text = canvas->GetComponentInChildren<Text>(true);
    }
    if (auto* panel = GetComponent<ShowMonsterUI>()) 怪物信息面板 = panel->怪物信息面板;
    if (kids.size() > 2) is_lock_go = kids[2];
    // Floor generation sets the lock mark and the demon king's id after the hand-out.
    Invoke([this] { 延迟显示领主(); }, 1);
    // Ordinary monsters may pass here too: 创造魔王 turns away ids outside 99 to 105.
    if (!talentGird || talentGird->children.empty()) equipKingLater();
}

bool MonsterUnit::canEquipKing() const {
    auto* skills = fighter_lists::skills;
    auto* talents = fighter_lists::talents;
    return (skills && skills->TemplateCount() > 0) || (talents && talents->TemplateCount() > 0);
}

void MonsterUnit::equipKingLater() {
    // Set before the delay and cleared when it ends, so Update cannot queue a second equipping
    // while the lists are still empty.
    kingEquipPending_ = true;
    Invoke(
        [this] {
            kingEquipPending_ = false;
            创造魔王();
        },
        1);
}

void MonsterUnit::initTalent() {
    // Capped at 100 by the manager.
    if (auto* talents = fighter_lists::talents) talents->Give(entity, ID, LV, talentGird);
}

void MonsterUnit::创造魔王() {
    if (ID < 99 || ID > 105) return;
    if (auto* talents = fighter_lists::talents) talents->Give(entity, ID, 1, talentGird);
    if (RunPlace::live && RunPlace::live->map_layers <= 1) {
        LV = 100;
        monsterGetData(ID);
    }
    auto* skills = fighter_lists::skills;
    if (!skills) return;
    if (ID == 99) {
        for (int id = 0; id < skills->TemplateCount(); ++id)
            skills->Give(entity, id, Random::Range(90, 101), skillGird);
        return;
    }
    static const std::vector<int> common = {1, 5, 8, 9, 10, 11, 13, 14, 15, 16};
    static const std::vector<int> of101 = {1, 5, 8, 9, 3, 11, 13, 14, 15, 16};
    static const std::vector<int> of105 = {1, 5, 19, 9, 10, 11, 13, 14, 15, 16};
    const std::vector<int>& ids = ID == 101 ? of101 : ID == 105 ? of105 : common;
    for (int id : ids) skills->Give(entity, id, 100, skillGird);
}

void MonsterUnit::延迟显示领主() {
    // From now on Update drives the marker; before this it leaves the marker as the template has
    // it.
    lordMarkerShown_ = true;
    if (is_lock_go && isLock != "no") is_lock_go->SetActive(true);
}

// Experience beyond the threshold is kept. With 250 of 100 needed, one level is gained and 150
// stay for the next frame, to be measured against whatever needExp is then.
void MonsterUnit::MonsterLvUp() {
    if (Exp < needExp) return;
    Exp -= needExp;
    AddSaturating(LV, 1);
    monsterGetData(ID);
}

void MonsterUnit::Update() {
    float dt = entity->scene->time.deltaTime;
    showLevel();
    // First activation runs once, but pooled monsters come back as other floors'
    // lords or ordinary ones: from then on the marker follows the lock mark.
    if (lordMarkerShown_ && is_lock_go) {
        bool lord = !(isLock.size() == 2 && isLock[0] == 'n' && isLock[1] == 'o');
        if (is_lock_go->activeSelf != lord) is_lock_go->SetActive(lord);
    }
    // A demon king handed out again by its pool comes back bare, long after its
    // first activation: it is equipped again the same way.
    if (ID >= 99 && !kingEquipPending_ && mon_skill_list.empty() && mon_talent_list.empty() && canEquipKing())
        equipKingLater();
    MonsterLvUp();  // one level a frame at most
    regenerateStep(生命自动回复计时器, 魔法自动回复计时器, float(LV + 2), dt);
    fight_hooks::Frame(*this, fight_hooks::Side::monster);
    Hp = std::min(Hp, MaxHp);
    Mp = std::min(Mp, MaxMp);
    if (Hp <= 0) {
        die();
        if (!entity->activeSelf) return;
    }
    auto* fm = FightManager::instance;
    if (fm && fm->fightType == FightType::fighting && fm->Monster == entity) battleFrame(*fm, dt);
    // Last: what this step changed is what the resting panel must see.
    if (ShowMonsterUI* panel = restingPanel.panel;
        panel && !panel->StillResting(*this, fm && fm->fightType == FightType::gameOver))
        restingPanel.panel = nullptr;
}

// Kept out of the frame above, which every monster runs every frame.
void MonsterUnit::battleFrame(FightManager& fm, float dt) {
    fight_hooks::BeforeBurn(*this, fight_hooks::Side::monster);
    burn(dt);
    if (FightUnit* player = opponent(fm.Player)) fight_hooks::Tick(*this, *player, fight_hooks::Side::monster, dt);
}

void MonsterUnit::OnDestroy() {
    // Managers already going (the whole scene closes) need nothing.
    if (auto* fm = FightManager::instance; fm && !fm->removed && fm->Monster == entity)
        fm->EndBattleAgainstGoneMonster();
    if (auto* mm = MonsterManager::instance; mm && !mm->removed) std::erase(mm->live_mon_List, entity);
}

void MonsterUnit::burn(float dt) { burnStep(燃烧BUFF计时器, dt); }

void MonsterUnit::die() {
    if (is_target) return;  // the future machine settles this kill itself
    fight_hooks::Dying(*this, fight_hooks::Side::monster);
    if (Hp > 0) return;

    ClearBuff();
    auto* fm = FightManager::instance;
    if (fm) {
        if (fm->战斗面板) fm->战斗面板->SetActive(false);
        fm->Monster = nullptr;
    }
    if (UIManager::instance) UIManager::instance->is_open = false;
    PlayerUnit* player = thePlayer();
    if (ID <= 98 && player) {
        player->Exp += float(DropExp);
        fight_hooks::Killed({*player, *this, difficulty()});
    }
    if (MesManager::instance)
        MesManager::instance->mes_box(Format("击败了{0}获得了<color=purple> {1}</color> 点经验!", Name, DropExp));
    BattleFeedback::Kill(*this);
    // Both fell in one frame: the game over stands; a kill must not turn it back into a won battle.
    if (fm && fm->fightType != FightType::gameOver) fm->fightType = FightType::fightEnd;
    if (player) player->ClearBuff();
    fight_hooks::Defeated(*this, difficulty());
    if (auto* box = GetComponent<Collider2D>()) box->enabled = false;
    if (ID >= 99 && difficulty() != 6) fight_hooks::RunWon(*this, difficulty());

    if (auto* mm = MonsterManager::instance) {
        std::erase(mm->live_mon_List, entity);
        mm->提示召唤魔王();
    }
    if (MonsterPools* pools = MonsterPools::Live()) pools->KillMonster(ID, entity);
    // A monster no pool took back must not die again next frame and pay twice.
    if (entity->activeSelf) entity->SetActive(false);
}

void MonsterUnit::StartFihgt() {
    auto* fm = FightManager::instance;
    if (!fm || fm->fightType == FightType::fighting) return;  // one battle at a time
    // A won run is over: a king summoned again (or any monster left) would pay the win twice.
    if (fm->fightType == FightType::gameVictory) return;
    if (fm->战斗面板) fm->战斗面板->SetActive(true);
    fm->Monster = entity;
    if (auto* info = ownPanel.get(entity)) info->close_panel();
    else if (怪物信息面板) 怪物信息面板->SetActive(false);
    if (auto* mes = MesManager::instance) mes->关闭所有弹窗();
    fm->InitAllTalent();
    if (fm->fightMes) fm->fightMes->text.clear();
    fm->fightType = FightType::fighting;
    if (UIManager::instance) UIManager::instance->is_open = false;
    fight_hooks::BattleStarts(opponent(fm->Player), *this);
}

void MonsterUnit::初始化怪物的所有天赋() { hookClocks.clear(); }

void MonsterUnit::Reflect(FieldVisitor& v) {
    FightUnit::Reflect(v);
    FIELD(canvas);
    FIELD(is_target);
    FIELD(怪物信息面板);
    FIELD(is_lock_go);
    FIELD(生命自动回复计时器);
    FIELD(魔法自动回复计时器);
    FIELD(燃烧BUFF计时器);
    fight_hooks::ReflectClocks(*this, fight_hooks::Side::monster, v);
    METHOD(StartFihgt);
    METHOD(创造魔王);
    METHOD(MonsterLvUp);
}
