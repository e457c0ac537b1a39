#include "combat/player_unit.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "combat/battle_feedback.h"
#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/fighter_lists.h"
#include "combat/monster_manager.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/random.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "ui/audio_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"
#include "ui/cheat_manager.h"

namespace {
void message(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
bool isAnyOf(int lv, std::initializer_list<int> levels) {
    return std::find(levels.begin(), levels.end(), lv) != levels.end();
}
// A load keeps the entries at the front of a fighter's list that the record
// still holds at the same places, each refitted to what making it again would
// give; the rest of the grid goes and the rest of the record is made. An entry
// counts only while it is also the grid's next live child, so grid and list end
// in the same order as when everything is made again. Returns how many stayed.
template <class Entry, class EntityOf, class Refit>
size_t keepFront(Entity* grid, std::vector<Entry>& list, size_t saved, EntityOf entityOf, Refit refit) {
    size_t kept = 0;
    if (grid) {
        const auto& kids = grid->children;
        size_t c = 0;
        while (kept < list.size() && kept < saved) {
            while (c < kids.size() && kids[c]->destroyed) ++c;
            Entity* e = list[kept] ? entityOf(list[kept]) : nullptr;
            if (c == kids.size() || kids[c] != e || !refit(list[kept], kept)) break;
            ++kept;
            ++c;
        }
        // Destruction waits for the end of the frame, so the walk sees every child.
        size_t live = 0;
        for (Entity* child : grid->children)
            if (!child->destroyed && live++ >= kept) child->scene->Destroy(child);
    }
    list.resize(kept);
    return kept;
}
FightUnit* fighterOf(Entity* e) { return e ? e->GetComponent<FightUnit>() : nullptr; }
}  // namespace

void PlayerUnit::Update() {
    float dt = time().deltaTime;
    限制玩家移动超出边界();
    showLevel();
    lvUp();
    regenerate(dt);
    fight_hooks::Frame(*this, fight_hooks::Side::player);
    Hp = std::min(Hp, MaxHp);
    Mp = std::min(Mp, MaxMp);
    burn(dt);  // also between battles
    checkDeath();
    battleTick(dt);
}

void PlayerUnit::battleTick(float dt) {
    auto* fm = FightManager::instance;
    if (!fm || fm->fightType != FightType::fighting) return;
    if (FightUnit* monster = opponent(fm->Monster)) fight_hooks::Tick(*this, *monster, fight_hooks::Side::player, dt);
}

void PlayerUnit::lvUp() {
    if (Exp < needExp) return;
    int levelCap = ReincarnationProgress::live ? ReincarnationProgress::live->levelCap : 0;
    if (LV >= SaturatingAdd(levelCap, 100)) return;  // experience keeps piling up
    Exp -= needExp;
    AddSaturating(LV, 1);
    monsterGetData(ID);
    if (auto* gm = GameManager::instance) {
        if (isAnyOf(LV, {1, 15, 40, 60, 80, 150, 200, 1000, 2000})) AddSaturating(gm->studyTalentTimes, 1);
        if (isAnyOf(LV, {1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 1500})) AddSaturating(gm->studySkillTimes, 1);
    }
    if (LV >= 2) {
        message("<color=purple>恭喜！升级啦！</color>");
        BattleFeedback::LevelUp(LV);
        PlayEffect(4);
    }
}

// Holds the player within 5 units of the origin on x and y. Both axes work on the same copy, so a
// corner comes out right: (7, -6) becomes (5, -6), then (5, -5). A position of exactly 5 is
// inside, so a corrected player is not reported again.
void PlayerUnit::限制玩家移动超出边界() {
    Vec3 p = entity->position();
    if (std::fabs(p.x) > 5) {
        bool left = p.x < 0;
        p.x = left ? -5.0f : 5.0f;
        p.z = 0;
        entity->SetPosition(p);
        message(left ? "区域边界，击杀带有特殊标志的怪物解锁新区域!" : "到区域边界，击杀带有特殊标志的怪物解锁新区域!");
    }
    if (std::fabs(p.y) > 5) {
        p.y = p.y < 0 ? -5.0f : 5.0f;
        p.z = 0;
        entity->SetPosition(p);
        message("区域边界，击杀带有特殊标志的怪物解锁新区域!");
    }
}

// Widened: a level near the int limit (a hand-edited save) must not overflow.
void PlayerUnit::regenerate(float dt) {
    regenerateStep(生命自动回复计时器, 魔法自动回复计时器, float(int64_t(LV) + 5), dt);
}

void PlayerUnit::burn(float dt) { burnStep(燃烧BUFF计时器, dt); }

void PlayerUnit::checkDeath() {
    if (Hp > 0) return;
    // Dying in the frame the demon king died: the run is won, and a game over (with its
    // revival) would give it back to be played and won again.
    if (FightManager::instance && FightManager::instance->fightType == FightType::gameVictory) return;
    fight_hooks::Dying(*this, fight_hooks::Side::player);
    if (Hp > 0) return;
    // The game over repeats every frame while life stays at 0 or below.
    if (auto* fm = FightManager::instance) {
        if (fm->战斗面板) fm->战斗面板->SetActive(false);
        fm->fightType = FightType::gameOver;
        fm->Monster = nullptr;
    }
    if (MonsterManager::instance) MonsterManager::instance->倒下时停止挂机();
    if (UIManager::instance) UIManager::instance->打开游戏结束界面();
}

void PlayerUnit::RemoveTalent(int talentID) {
    // The caller destroys the entity.
    const auto* kind = fighter_lists::talents;
    if (!kind) return;
    auto it = std::find_if(mon_talent_list.begin(), mon_talent_list.end(),
                           [&](TalentBase* t) { return t && kind->IdOf(*t) == talentID; });
    if (it != mon_talent_list.end()) mon_talent_list.erase(it);
}

void PlayerUnit::RemoveSkill(int skillID) {
    // The caller destroys the entity.
    const auto* kind = fighter_lists::skills;
    if (!kind) return;
    auto it = std::find_if(mon_skill_list.begin(), mon_skill_list.end(),
                           [&](SkillBase* s) { return s && kind->IdOf(*s) == skillID; });
    if (it != mon_skill_list.end()) mon_skill_list.erase(it);
}

void PlayerUnit::save_Player_Data() {
    if (!SaveLoadManager::instance) return;
    MonData date = playerDate();
    SaveLoadManager::instance->SaveJson(PLAYER_DATA, date);
}

void PlayerUnit::load_Player_Data() {
    // Missing or damaged: the player keeps its current state.
    if (auto date = ReadSave()) DataToPlayer(*date);
}

std::optional<MonData> PlayerUnit::ReadSave() {
    auto* slm = SaveLoadManager::instance;
    if (!slm) return std::nullopt;
    auto date = slm->LoadFromJson<MonData>(PLAYER_DATA);
    // A save is written by a living slime (never after its death): no life, or life
    // too small to be a float above 0, is no run to load but a damaged file.
    if (date && !(date->monHp > 0 && date->MaxHp > 0)) {
        slm->ReportDamaged(PLAYER_DATA, "生命值缺失或不大于 0");
        return std::nullopt;
    }
    return date;
}

void PlayerUnit::delectPlayerJson() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->deleteSaveFile(PLAYER_DATA);
}

MonData PlayerUnit::playerDate() { return RecordOf(*this); }

void PlayerUnit::DataToPlayer(const MonData& d) {
    ApplyRecord(*this, d);
    ApplyLists(*this, d, true);
}

// Copies the state that player and monster have in common. The experience drop and the lock mark
// are not included; MonsterManager::liveMonDate adds them. A new stat must be entered here and in
// ApplyRecord, or it is lost on loading.
MonData PlayerUnit::RecordOf(FightUnit& f) {
    MonData d;
    d.monID = f.ID;
    d.monName = f.Name;
    d.monLV = f.LV;
    d.monHp = f.Hp;
    d.MaxHp = f.MaxHp;
    d.monMp = f.Mp;
    d.MaxMp = f.MaxMp;
    d.monPhysicalAtk = f.PhysicalAtk;
    d.monPhysicalDef = f.PhysicalDef;
    d.monMagicAtk = f.MagicAtk;
    d.monMagicDef = f.MagicDef;
    d.Exp = f.Exp;
    d.needExp = f.needExp;
    d.monPostion = f.entity->position();
    d.talentList = 怪物天赋转化为可存储数据(f.entity);
    d.skillList = 怪物技能转化为可存储数据(f.entity);
    d.relicsList = 怪物遗物转化为可存储数据(f.entity);
    return d;
}

// Limits the values one by one, without comparing them: a life of -20 becomes 0, but life above
// the maximum stays until the next Update cuts it. ID and name are taken as they stand, and the
// lists are restored separately.
void PlayerUnit::ApplyRecord(FightUnit& f, const MonData& d) {
    // A record comes from a file: every value is brought into the range play can reach,
    // so level arithmetic cannot overflow and a position cannot be far off the map.
    auto stat = [](float v) { return ClampFinite(v, 0.0f, kMaxSavedStat); };
    auto coord = [](float v) { return ClampFinite(v, -kMaxSavedCoord, kMaxSavedCoord); };
    f.ID = d.monID;
    f.Name = d.monName;
    f.LV = std::clamp(d.monLV, 0, kMaxSavedLevel);
    f.Hp = stat(d.monHp);
    f.MaxHp = stat(d.MaxHp);
    f.Mp = stat(d.monMp);
    f.MaxMp = stat(d.MaxMp);
    f.PhysicalAtk = stat(d.monPhysicalAtk);
    f.PhysicalDef = stat(d.monPhysicalDef);
    f.MagicAtk = stat(d.monMagicAtk);
    f.MagicDef = stat(d.monMagicDef);
    f.Exp = stat(d.Exp);
    f.needExp = stat(d.needExp);
    f.entity->SetPosition({coord(d.monPostion.x), coord(d.monPostion.y), coord(d.monPostion.z)});
}

// What the entries are belongs to their own folders (combat/fighter_lists.h).
TalentIdLvList PlayerUnit::怪物天赋转化为可存储数据(Entity* mon) {
    auto* f = fighterOf(mon);
    return f && fighter_lists::talents ? fighter_lists::talents->Save(*f) : TalentIdLvList{};
}

SkillIdLvList PlayerUnit::怪物技能转化为可存储数据(Entity* mon) {
    auto* f = fighterOf(mon);
    return f && fighter_lists::skills ? fighter_lists::skills->Save(*f) : SkillIdLvList{};
}

RelicsDataList PlayerUnit::怪物遗物转化为可存储数据(Entity* mon) {
    auto* f = fighterOf(mon);
    return f && fighter_lists::relics ? fighter_lists::relics->Save(*f) : RelicsDataList{};
}

namespace {
void applyTalents(FightUnit& f, const TalentIdLvList& list) {
    const auto* kind = fighter_lists::talents;
    size_t kept = keepFront(
        f.talentGird, f.mon_talent_list, list.talent_Id_Lv.size(),
        [&](TalentBase* t) { return kind ? kind->AsComponent(t)->entity : nullptr; },
        [&](TalentBase* t, size_t i) { return kind && kind->Refit(f, *t, list, i); });
    if (kind && kept < list.talent_Id_Lv.size()) kind->Restore(f.entity, list, kept);
}

void applySkills(FightUnit& f, const SkillIdLvList& list) {
    const auto* kind = fighter_lists::skills;
    size_t kept = keepFront(
        f.skillGird, f.mon_skill_list, list.skill_Id_Lv.size(),
        [&](SkillBase* s) { return kind ? kind->AsComponent(s)->entity : nullptr; },
        [&](SkillBase* s, size_t i) { return kind && kind->Refit(f, *s, list, i); });
    if (kind && kept < list.skill_Id_Lv.size()) kind->Restore(f.entity, list, kept);
}

void applyRelics(FightUnit& f, const RelicsDataList& list, bool topGrid) {
    const auto* kind = fighter_lists::relics;
    // Counted as a change, as emptying it was.
    size_t kept = keepFront(f.relicsGird, f.mon_relics_list.edit(), list.relics_list.size(),
                            [](Entity* e) { return e; },
                            [&](Entity* e, size_t i) { return kind && kind->Refit(f, e, list, i, topGrid); });
    // The top row past the kept ones goes even when nothing is left to make.
    if (kind && (topGrid || kept < list.relics_list.size())) kind->Restore(f.entity, list, topGrid, kept);
}
}  // namespace

void PlayerUnit::可存储数据转化为怪物天赋预制体(Entity* mon, const TalentIdLvList& list) {
    if (auto* f = fighterOf(mon)) applyTalents(*f, list);
}

void PlayerUnit::可存储数据转化为怪物技能预制体(Entity* mon, const SkillIdLvList& list) {
    if (auto* f = fighterOf(mon)) applySkills(*f, list);
}

void PlayerUnit::可存储数据转化为怪物遗物预制体(Entity* mon, const RelicsDataList& list, bool topGrid) {
    if (auto* f = fighterOf(mon)) applyRelics(*f, list, topGrid);
}

void PlayerUnit::ApplyLists(FightUnit& f, const MonData& d, bool topGrid) {
    applyTalents(f, d.talentList);
    applySkills(f, d.skillList);
    applyRelics(f, d.relicsList, topGrid);
}

// Builds the code shown on the victory screen by pairing three run counters with random numbers
// from 0 to 99. With draws of 12, 50 and 7 and the start values it reads "_monster12:0|50:1|7:0".
// The draws are not stored, so two calls for the same run usually differ.
std::string PlayerUnit::CreateSerialNumber() {
    int r1 = Random::Range(0, 100);
    int r2 = Random::Range(0, 100);
    int r3 = Random::Range(0, 100);
    // The run counters; their start values without the manager.
    int cdKUseTimes = 0, cheat = 1, gamePass = 0;
    if (auto* counters = CheatManager::instance) {
        cdKUseTimes = counters->cdKUseTimes;
        cheat = counters->cheat;
        gamePass = counters->gamePass;
    }
    return "_monster" + Format("{0}:{1}|{2}:{3}|{4}:{5}", r1, cdKUseTimes, r2, cheat, r3, gamePass);
}

void PlayerUnit::Reflect(FieldVisitor& v) {
    FightUnit::Reflect(v);
    FIELD(生命自动回复计时器);
    FIELD(魔法自动回复计时器);
    FIELD(燃烧BUFF计时器);
    fight_hooks::ReflectClocks(*this, fight_hooks::Side::player, v);
    METHOD(save_Player_Data);
    METHOD(load_Player_Data);
}
