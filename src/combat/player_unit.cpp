#include "combat/player_unit.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "combat/battle_feedback.h"
#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/random.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "meta/reincarnation_manager.h"
#include "relics/relics_base.h"
#include "relics/relics_manager.h"
#include "skills/skill_base.h"
#include "skills/skill_manager.h"
#include "talents/talent_base.h"
#include "talents/talent_catalogue.h"
#include "talents/talent_manager.h"
#include "talents/talent_rows.h"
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
void destroyChildren(Entity* grid) {
    if (!grid) return;
    // Destruction waits for the end of the frame, so the walk sees every child.
    for (Entity* c : grid->children)
        if (!c->destroyed) c->scene->Destroy(c);
}
FightUnit* fighterOf(Entity* e) { return e ? e->GetComponent<FightUnit>() : nullptr; }
using talent_rows::due;
using talent_rows::say;
using talent_rows::talentOn;
}  // namespace

void PlayerUnit::Update() {
    float dt = time().deltaTime;
    限制玩家移动超出边界();
    if (lv_text && lvShown_.Changed(lv_text, LV)) lv_text->text = Format("LV. {0}", LV);
    lvUp();
    regenerate(dt);
    玩家拥有蓝零王的项链时();
    Hp = std::min(Hp, MaxHp);
    Mp = std::min(Mp, MaxMp);
    burn(dt);  // also between battles
    checkDeath();
    runTalents(dt);
}

FightUnit* PlayerUnit::opponent(Entity* e) {
    // Looked up once per opponent, not every frame.
    if (!e || e->destroyed) return nullptr;
    if (e != opponentOf_ || !opponent_ || opponent_->removed) {
        opponentOf_ = e;
        opponent_ = e->GetComponent<FightUnit>();
    }
    return opponent_;
}

void PlayerUnit::runTalents(float dt) {
    if (mon_talent_list.empty()) return;
    auto* fm = FightManager::instance;
    if (!fm || fm->fightType != FightType::fighting) return;
    Entity* me = fm->Monster;
    FightUnit* monster = opponent(me);
    if (!monster) return;
    Entity* pe = entity;
    const FightUnit* self = this;
    if (auto* t = talentOn<宝箱怪_贪婪>(self, "贪婪"); t && due(贪婪天赋计时器, 7, dt)) {
        int g = t->贪婪天赋方法();
        Exp += float(g);
        Exp += talent_hearts::Of(103);
        monster->Exp -= float(g);
        say(Format("<color=yellow>--你窃取了{0}{1}点经验值！</color>", monster->Name, g));
    }
    if (auto* t = talentOn<蓝沼蛙_酸液>(self, "酸液"); t && due(酸液天赋计时器, 3, dt)) t->酸液天赋方法(me);
    if (auto* t = talentOn<木乃伊_生机>(self, "生机"); t && due(生机天赋计时器, 5, dt)) {
        float h = t->生机天赋方法();
        ReplyHp(h + talent_hearts::Of(105));
        Hp = std::min(Hp, MaxHp);
        say(Format("<color=yellow>--你使用<生机>回复{0}点生命值！</color>", h));
    }
    if (auto* t = talentOn<迷城骷髅_震慑>(self, "震慑"); t && due(震慑天赋计时器, 10, dt)) {
        t->震慑天赋方法(me);
        say("<color=yellow>--你对" + monster->Name + "使用了<震慑>！</color>");
    }
    if (auto* t = talentOn<剧毒丧尸_毒雾>(self, "毒雾"); t && !毒雾释放器) {
        t->毒雾天赋方法(me);
        say("<color=yellow>--你开始释放<毒雾>！</color>");
        毒雾释放器 = true;
    }
    if (auto* t = talentOn<金刚猪_猪皮>(self, "猪皮"); t && due(猪皮天赋计时器, 3, dt)) t->猪皮天赋方法(pe);
    if (auto* t = talentOn<牛头人_纯爱>(self, "纯爱"); t && !纯爱释放器) {
        t->纯爱天赋方法();
        say("<color=yellow>--触发牛头人-纯爱天赋！！</color>");
        纯爱释放器 = true;
    }
    if (auto* t = talentOn<血眼狼人_猩红>(self, "猩红"); t && !猩红释放器 && monster->Hp < monster->MaxHp * 0.3f) {
        t->猩红天赋方法(pe);
        say("<color=yellow>--你触发猩红天赋,攻速提升！</color>");
        猩红释放器 = true;
    }
    if (auto* t = talentOn<蜥蜴战士_撕咬>(self, "撕咬"); t && due(撕咬天赋计时器, 8, dt)) t->撕咬天赋方法(pe, me);
    if (auto* t = talentOn<鱼人_气泡>(self, "气泡"); t && due(气泡天赋计时器, 7, dt)) t->气泡天赋方法(pe, me);
    if (auto* t = talentOn<触须蘑菇_寄生>(self, "寄生"); t && !寄生释放器) {
        t->寄生天赋方法(pe, me);
        寄生释放器 = true;
    }
    if (auto* t = talentOn<洞穴蜘蛛_捕食>(self, "捕食"); t && due(捕食天赋计时器, 3, dt)) t->捕食天赋方法(pe, me);
    if (auto* t = talentOn<红尾蜂_蜂刺>(self, "蜂刺"); t && !蜂刺释放器 && Hp <= MaxHp * 0.6f) {
        t->蜂刺天赋方法(pe, me);
        蜂刺释放器 = true;
    }
    if (auto* t = talentOn<石巨人_石肤>(self, "石肤"); t && due(石肤天赋计时器, 3, dt)) t->石肤天赋方法(pe, me);
    if (auto* t = talentOn<石像鬼_免疫>(self, "免疫"); t && due(免疫天赋计时器, 15, dt)) t->免疫天赋方法(pe, me);
    if (auto* t = talentOn<魔王护卫_粉碎>(self, "粉碎"); t && due(粉碎天赋计时器, 10, dt)) t->粉碎天赋方法(pe, me);
}

void PlayerUnit::lvUp() {
    if (Exp < needExp) return;
    int levelCap = ReincarnationManager::instance ? ReincarnationManager::instance->levelCap : 0;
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
    if (auto* t = talentOn<水史莱姆_分裂>(entity, "分裂")) t->分裂天赋方法();
    if (Hp > 0) return;
    // The rebirth badge: once a battle, back with its level's share of the maximum life.
    if (auto* rm = ReincarnationManager::instance; rm && !rm->重生徽章是否已经使用 && rm->重生徽章等级上限 > 0) {
        rm->重生徽章是否已经使用 = true;
        Hp += RoundHalfEven(float(rm->重生徽章等级上限) * 0.01f * MaxHp);
        if (MesManager::instance) MesManager::instance->P_skill_box("触发重生徽章！");
    }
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

void PlayerUnit::玩家拥有蓝零王的项链时() {
    // Mana pinned at 1 keeps every skill that costs mana out of reach.
    if (RelicsManager::Holds(this, "蓝零王的项链")) Mp = 1;
}

void PlayerUnit::ClearBuff() { BuffManager::ClearBuffsOf(entity); }

void PlayerUnit::RemoveTalent(int talentID) {
    // The caller destroys the entity.
    auto it = std::find_if(mon_talent_list.begin(), mon_talent_list.end(),
                           [talentID](TalentBase* t) { return t && t->talentID == talentID; });
    if (it != mon_talent_list.end()) mon_talent_list.erase(it);
}

void PlayerUnit::RemoveSkill(int skillID) {
    // The caller destroys the entity.
    auto it = std::find_if(mon_skill_list.begin(), mon_skill_list.end(),
                           [skillID](SkillBase* s) { return s && s->skillID == skillID; });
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
    可存储数据转化为怪物天赋预制体(entity, d.talentList);
    可存储数据转化为怪物技能预制体(entity, d.skillList);
    可存储数据转化为怪物遗物预制体(entity, d.relicsList);
}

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

TalentIdLvList PlayerUnit::怪物天赋转化为可存储数据(Entity* mon) {
    TalentIdLvList list;
    if (auto* f = fighterOf(mon))
        for (TalentBase* t : f->mon_talent_list)
            if (t) {
                TalentIdLv saved;
                saved.talentID = t->talentID;
                saved.talentLV = t->talentLV;
                list.talent_Id_Lv.push_back(saved);
            }
    return list;
}

SkillIdLvList PlayerUnit::怪物技能转化为可存储数据(Entity* mon) {
    SkillIdLvList list;
    if (auto* f = fighterOf(mon))
        for (SkillBase* s : f->mon_skill_list)
            if (s) {
                SkillIdLv saved;
                saved.skillID = s->skillID;
                saved.skillLV = s->skillLV;
                saved.baseDamage = s->baseDamage;
                list.skill_Id_Lv.push_back(saved);
            }
    return list;
}

RelicsDataList PlayerUnit::怪物遗物转化为可存储数据(Entity* mon) {
    // Only id and level are kept; the texts come from the table again.
    RelicsDataList list;
    if (auto* f = fighterOf(mon))
        for (Entity* e : f->mon_relics_list)
            if (auto* r = e && !e->destroyed ? e->GetComponent<RelicsBase>() : nullptr) {
                Relics saved;
                saved.relicsId = r->relicsId;
                saved.relicsLv = r->relicsLv;
                list.relics_list.push_back(saved);
            }
    return list;
}

void PlayerUnit::可存储数据转化为怪物天赋预制体(Entity* mon, const TalentIdLvList& list) {
    auto* f = fighterOf(mon);
    if (!f) return;
    destroyChildren(f->talentGird);
    f->mon_talent_list.clear();
    auto* talents = TalentManager::instance;
    if (!talents) return;
    // A saved level comes from a file: the manager caps it at 100; below 0 is no level play gives.
    for (const TalentIdLv& saved : list.talent_Id_Lv)
        talents->AddTalent(mon, saved.talentID, std::max(saved.talentLV, 0), f->talentGird);
}

void PlayerUnit::可存储数据转化为怪物技能预制体(Entity* mon, const SkillIdLvList& list) {
    auto* f = fighterOf(mon);
    if (!f) return;
    destroyChildren(f->skillGird);
    f->mon_skill_list.clear();
    auto* skills = SkillManager::instance;
    if (!skills) return;
    // The saved base damage keeps the devourer's growth.
    for (const SkillIdLv& saved : list.skill_Id_Lv) {
        size_t before = f->mon_skill_list.size();
        skills->AddSkill(mon, saved.skillID, saved.skillLV, f->skillGird);
        if (f->mon_skill_list.size() > before) f->mon_skill_list.back()->baseDamage = saved.baseDamage;
    }
}

void PlayerUnit::可存储数据转化为怪物遗物预制体(Entity* mon, const RelicsDataList& list, bool topGrid) {
    auto* f = fighterOf(mon);
    if (!f) return;
    destroyChildren(f->relicsGird);
    f->mon_relics_list.clear();
    auto* relics = RelicsManager::instance;
    if (!relics) return;
    if (topGrid) destroyChildren(relics->屏幕上方遗物显示网格);
    for (const Relics& saved : list.relics_list) {
        // A level from a file stays within what play can reach.
        int lv = std::clamp(saved.relicsLv, 0, kMaxSavedRelicLevel);
        if (lv == 1) relics->AddRelics(saved.relicsId, mon);
        else relics->AddRelicsAndLv(saved.relicsId, mon, lv);
    }
}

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
    FIELD(贪婪天赋计时器);
    FIELD(酸液天赋计时器);
    FIELD(生机天赋计时器);
    FIELD(震慑天赋计时器);
    FIELD(猪皮天赋计时器);
    FIELD(撕咬天赋计时器);
    FIELD(气泡天赋计时器);
    FIELD(捕食天赋计时器);
    FIELD(石肤天赋计时器);
    FIELD(免疫天赋计时器);
    FIELD(粉碎天赋计时器);
    FIELD(毒雾释放器);
    FIELD(纯爱释放器);
    FIELD(猩红释放器);
    FIELD(寄生释放器);
    FIELD(蜂刺释放器);
    METHOD(save_Player_Data);
    METHOD(load_Player_Data);
}
