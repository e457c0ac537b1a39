#include "combat/monster_unit.h"

#include <algorithm>
#include <vector>

#include "combat/battle_feedback.h"
#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "engine/entity.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "map/event_manager.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "meta/dream_manager.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "relics/relics_catalogue.h"
#include "relics/relics_manager.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "talents/talent_catalogue.h"
#include "talents/talent_manager.h"
#include "talents/talent_rows.h"
#include "ui/cheat_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
int difficulty() { return MapManager::instance ? MapManager::instance->当前难度 : 0; }
PlayerUnit* thePlayer() {
    auto* fm = FightManager::instance;
    return fm && fm->Player ? fm->Player->GetComponent<PlayerUnit>() : nullptr;
}
using talent_rows::due;
using talent_rows::say;
using talent_rows::talentOn;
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
    if (!talentGird || talentGird->children.empty()) equipKingLater();
}

bool MonsterUnit::canEquipKing() const {
    auto* skills = SkillManager::instance;
    auto* talents = TalentManager::instance;
    return (skills && !skills->skill_Prefab_List.empty()) || (talents && !talents->talent_Prefab_List.empty());
}

void MonsterUnit::equipKingLater() {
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
    if (auto* tm = TalentManager::instance) tm->AddTalent(entity, ID, LV, talentGird);
}

void MonsterUnit::创造魔王() {
    if (ID < 99 || ID > 105) return;
    if (auto* tm = TalentManager::instance) tm->AddTalent(entity, ID, 1, talentGird);
    if (MapManager::instance && MapManager::instance->map_layers <= 1) {
        LV = 100;
        monsterGetData(ID);
    }
    auto* skills = SkillManager::instance;
    if (!skills) return;
    if (ID == 99) {
        for (int id = 0; id < int(skills->skill_Prefab_List.size()); ++id)
            skills->AddSkill(entity, id, Random::Range(90, 101), skillGird);
        return;
    }
    static const std::vector<int> common = {1, 5, 8, 9, 10, 11, 13, 14, 15, 16};
    static const std::vector<int> of101 = {1, 5, 8, 9, 3, 11, 13, 14, 15, 16};
    static const std::vector<int> of105 = {1, 5, 19, 9, 10, 11, 13, 14, 15, 16};
    const std::vector<int>& ids = ID == 101 ? of101 : ID == 105 ? of105 : common;
    for (int id : ids) skills->AddSkill(entity, id, 100, skillGird);
}

void MonsterUnit::延迟显示领主() {
    lordMarkerShown_ = true;
    if (is_lock_go && isLock != "no") is_lock_go->SetActive(true);
}

void MonsterUnit::MonsterLvUp() {
    if (Exp < needExp) return;
    Exp -= needExp;
    AddSaturating(LV, 1);
    monsterGetData(ID);
}

void MonsterUnit::Update() {
    float dt = time().deltaTime;
    if (lv_text && lvShown_.Changed(lv_text, LV)) lv_text->text = Format("LV. {0}", LV);
    // First activation runs once, but pooled monsters come back as other floors'
    // lords or ordinary ones: from then on the marker follows the lock mark.
    if (lordMarkerShown_ && is_lock_go) is_lock_go->SetActive(isLock != "no");
    // A demon king handed out again by its pool comes back bare, long after its
    // first activation: it is equipped again the same way.
    if (ID >= 99 && !kingEquipPending_ && mon_skill_list.empty() && mon_talent_list.empty() && canEquipKing())
        equipKingLater();
    MonsterLvUp();  // one level a frame at most
    regenerate(dt);
    怪物拥有蓝零王的项链时();
    Hp = std::min(Hp, MaxHp);
    Mp = std::min(Mp, MaxMp);
    if (Hp <= 0) {
        die();
        if (!entity->activeSelf) return;
    }
    auto* fm = FightManager::instance;
    if (!fm || fm->fightType != FightType::fighting || fm->Monster != entity) return;
    if (auto* rm = ReincarnationManager::instance) rm->触发收割徽章(entity);
    burn(dt);
    runTalents(dt);
}

FightUnit* MonsterUnit::opponent(Entity* e) {
    // Looked up once per opponent, not every frame.
    if (!e || e->destroyed) return nullptr;
    if (e != opponentOf_ || !opponent_ || opponent_->removed) {
        opponentOf_ = e;
        opponent_ = e->GetComponent<FightUnit>();
    }
    return opponent_;
}

void MonsterUnit::runTalents(float dt) {
    // A monster without talents (and a player far from any) costs one look at an empty list.
    if (mon_talent_list.empty()) return;
    auto* fm = FightManager::instance;
    Entity* pe = fm->Player;
    FightUnit* player = opponent(pe);
    if (!player) return;
    Entity* me = entity;
    const FightUnit* self = this;
    if (auto* t = talentOn<宝箱怪_贪婪>(self, "贪婪"); t && due(贪婪天赋计时器, 7, dt)) {
        int g = t->贪婪天赋方法();
        Exp += float(g);
        player->Exp -= float(g);
        say(Format("<color=yellow>--{0}窃取了你{1}点经验值！</color>", Name, g));
    }
    if (auto* t = talentOn<蓝沼蛙_酸液>(self, "酸液"); t && due(酸液天赋计时器, 3, dt)) t->酸液天赋方法(pe);
    if (auto* t = talentOn<木乃伊_生机>(self, "生机"); t && due(生机天赋计时器, 5, dt)) {
        float h = t->生机天赋方法();
        ReplyHp(h);
        Hp = std::min(Hp, MaxHp);
        say(Format("<color=yellow>--{0}使用<生机>回复{1}点生命值！</color>", Name, h));
    }
    if (auto* t = talentOn<迷城骷髅_震慑>(self, "震慑"); t && due(震慑天赋计时器, 10, dt)) {
        t->震慑天赋方法(pe);
        say("<color=yellow>--" + Name + "对你使用了<震慑>！</color>");
    }
    if (auto* t = talentOn<剧毒丧尸_毒雾>(self, "毒雾"); t && !毒雾释放器) {
        t->毒雾天赋方法(pe);
        say("<color=yellow>--" + Name + "开始释放<毒雾>！</color>");
        毒雾释放器 = true;
    }
    if (auto* t = talentOn<金刚猪_猪皮>(self, "猪皮"); t && due(猪皮天赋计时器, 3, dt)) t->猪皮天赋方法(me);
    if (auto* t = talentOn<牛头人_纯爱>(self, "纯爱"); t && !纯爱释放器) {
        t->纯爱天赋方法();
        say("<color=yellow>--触发牛头人-纯爱天赋！！</color>");
        纯爱释放器 = true;
    }
    if (auto* t = talentOn<血眼狼人_猩红>(self, "猩红"); t && !猩红释放器 && player->Hp < player->MaxHp * 0.3f) {
        t->猩红天赋方法(me);
        say("<color=yellow>--" + Name + "触发猩红天赋,攻速提升！</color>");
        猩红释放器 = true;
    }
    if (auto* t = talentOn<蜥蜴战士_撕咬>(self, "撕咬"); t && due(撕咬天赋计时器, 8, dt)) t->撕咬天赋方法(me, pe);
    if (auto* t = talentOn<鱼人_气泡>(self, "气泡"); t && due(气泡天赋计时器, 7, dt)) t->气泡天赋方法(me, pe);
    if (auto* t = talentOn<触须蘑菇_寄生>(self, "寄生"); t && !寄生释放器) {
        t->寄生天赋方法(me, pe);
        寄生释放器 = true;
    }
    if (auto* t = talentOn<洞穴蜘蛛_捕食>(self, "捕食"); t && due(捕食天赋计时器, 3, dt)) t->捕食天赋方法(me, pe);
    if (auto* t = talentOn<红尾蜂_蜂刺>(self, "蜂刺"); t && !蜂刺释放器 && Hp <= MaxHp * 0.6f) {
        t->蜂刺天赋方法(me, pe);
        蜂刺释放器 = true;
    }
    if (auto* t = talentOn<T_100_收割>(self, "收割"); t && !收割释放器 && player->Hp < player->MaxHp * 0.2f) {
        t->收割天赋方法(me, pe);
        if (MesManager::instance) MesManager::instance->M_skill_box("<color=yellow>--把你的灵魂交给我！</color>");
        收割释放器 = true;
    }
    if (auto* t = talentOn<T_101_善战>(self, "善战"); t && due(善战天赋计时器, 3, dt)) t->善战天赋方法(me, pe);
    if (auto* t = talentOn<T_103_魔眼>(self, "魔眼"); t && due(魔眼天赋计时器, 6, dt)) t->魔眼天赋方法(me, pe);
    if (auto* t = talentOn<T_104_龙焰>(self, "龙焰"); t && due(龙焰天赋计时器, 7, dt)) t->龙焰天赋方法(me, pe);
    if (auto* t = talentOn<T_105_霸气>(self, "霸气"); t && due(霸气天赋计时器, 7, dt)) t->霸气天赋方法(me, pe);
    if (auto* t = talentOn<石巨人_石肤>(self, "石肤"); t && due(石肤天赋计时器, 3, dt)) t->石肤天赋方法(me, pe);
    if (auto* t = talentOn<石像鬼_免疫>(self, "免疫"); t && due(免疫天赋计时器, 15, dt)) t->免疫天赋方法(me, pe);
    if (auto* t = talentOn<魔王护卫_粉碎>(self, "粉碎"); t && due(粉碎天赋计时器, 10, dt)) t->粉碎天赋方法(me, pe);
}

void MonsterUnit::OnDestroy() {
    // Managers already going (the whole scene closes) need nothing.
    if (auto* fm = FightManager::instance; fm && !fm->removed && fm->Monster == entity)
        fm->EndBattleAgainstGoneMonster();
    if (auto* mm = MonsterManager::instance; mm && !mm->removed) std::erase(mm->live_mon_List, entity);
}

void MonsterUnit::regenerate(float dt) { regenerateStep(生命自动回复计时器, 魔法自动回复计时器, float(LV + 2), dt); }

void MonsterUnit::burn(float dt) { burnStep(燃烧BUFF计时器, dt); }

void MonsterUnit::die() {
    if (is_target) return;  // the future machine settles this kill itself
    if (auto* t = talentOn<水史莱姆_分裂>(entity, "分裂")) t->分裂天赋方法();
    if (auto* t = talentOn<T_102_重生>(entity, "重生")) t->重生天赋方法();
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
        if (RelicsManager::Holds(player, "神奇宝珠"))
            player->Exp += RoundHalfEven(float(difficulty() + 1) * 0.5f * float(DropExp));
        if (auto* crystal = RelicsManager::Held<R12_荣耀水晶>("荣耀水晶", player))
            crystal->释放遗物_荣耀水晶(player->entity, entity);
    }
    if (MesManager::instance)
        MesManager::instance->mes_box(Format("击败了{0}获得了<color=purple> {1}</color> 点经验!", Name, DropExp));
    BattleFeedback::Kill(*this);
    // Both fell in one frame: the game over stands; a kill must not turn it back into a won battle.
    if (fm && fm->fightType != FightType::gameOver) fm->fightType = FightType::fightEnd;
    if (player) player->ClearBuff();
    // A demon king gets the panel without an offer; it closes itself.
    if (difficulty() != 6) OpenSkillChoice(entity, ID);
    if (auto* em = EventManager::instance) em->判断怪物ID是否为事件目标(ID);
    if (auto* tm = TalentManager::instance) tm->GetTalentPieceById(ID, LV);
    if (auto* box = GetComponent<Collider2D>()) box->enabled = false;
    if (ID >= 99 && difficulty() != 6) winRun();

    if (auto* mm = MonsterManager::instance) {
        std::erase(mm->live_mon_List, entity);
        mm->提示召唤魔王();
    }
    if (auto* pools = ObjectPoolManager::instance) pools->monsterPool.KillMonster(ID, entity);
    // A monster no pool took back must not die again next frame and pay twice.
    if (entity->activeSelf) entity->SetActive(false);
}

void MonsterUnit::winRun() {
    auto* fm = FightManager::instance;
    auto* ui = UIManager::instance;
    auto* mm = MonsterManager::instance;
    PlayerUnit* player = thePlayer();
    auto* rm = ReincarnationManager::instance;
    if (fm) fm->fightType = FightType::gameVictory;
    if (auto* tm = TalentManager::instance) tm->GetTalentPieceByCdk(5000);
    if (rm) {
        rm->根据难度获得轮回碎片(difficulty());
        rm->更新通关次数(difficulty());
        rm->判断当前魔王增加徽章等级(ID);
    }
    // The player may have fallen earlier in this frame: the win stands, without its game over.
    if (ui) ui->关闭游戏结束界面();
    if (ui) ui->打开新王加冕界面();
    if (player)
        if (auto* details = player->GetComponent<ShowPlayerUI>()) details->showPlayerInfo();
    if (ui && ui->新王加冕代码 && player) ui->新王加冕代码->text = player->CreateSerialNumber();
    if (auto* dream = DreamManager::instance) dream->游戏通关时结算梦境等级();
    if (rm) rm->SaveReincarnation();
    if (auto* cheat = CheatManager::instance) cheat->SaveCheat();
    if (mm) {
        if (mm->开始挂机按钮) mm->开始挂机按钮->SetActive(false);
        if (mm->停止挂机按钮) mm->停止挂机按钮->SetActive(false);
    }
    // The run's save files go; the mimic space, reincarnation and run counters stay.
    if (mm) mm->delectMonsterJson();
    if (SkillManager::instance) SkillManager::instance->delectSkillJson();
    if (player) player->delectPlayerJson();
    if (auto* floorRewards = FloorRewardsManager::instance) floorRewards->delectFloorRewards();
    if (auto* dream = DreamManager::instance) dream->delectDreamJson();
}

void MonsterUnit::StartFihgt() {
    auto* fm = FightManager::instance;
    if (!fm || fm->fightType == FightType::fighting) return;  // one battle at a time
    // A won run is over: a king summoned again (or any monster left) would pay the win twice.
    if (fm->fightType == FightType::gameVictory) return;
    if (fm->战斗面板) fm->战斗面板->SetActive(true);
    fm->Monster = entity;
    if (怪物信息面板) 怪物信息面板->SetActive(false);
    fm->InitAllTalent();
    if (fm->fightMes) fm->fightMes->text.clear();
    fm->fightType = FightType::fighting;
    if (auto* relics = RelicsManager::instance) {
        relics->releaseAllRelics(fm->Player, entity);
        relics->releaseAllRelics(entity, fm->Player);
    }
    if (UIManager::instance) UIManager::instance->is_open = false;
    if (auto* rm = ReincarnationManager::instance) {
        rm->触发善战徽章();
        rm->触发龙焰徽章();
        rm->触发霸气徽章();
        rm->触发无尽号角();
    }
    if (auto* dream = DreamManager::instance) {
        dream->战斗开始根据梦境等级提升攻击力();
        dream->tiggerDreamFighting();
    }
}

void MonsterUnit::初始化怪物的所有天赋() {
    贪婪天赋计时器 = 酸液天赋计时器 = 生机天赋计时器 = 震慑天赋计时器 = 猪皮天赋计时器 = 0;
    撕咬天赋计时器 = 气泡天赋计时器 = 捕食天赋计时器 = 善战天赋计时器 = 魔眼天赋计时器 = 0;
    龙焰天赋计时器 = 霸气天赋计时器 = 石肤天赋计时器 = 免疫天赋计时器 = 粉碎天赋计时器 = 0;
    毒雾释放器 = 纯爱释放器 = 猩红释放器 = 寄生释放器 = 蜂刺释放器 = 收割释放器 = false;
}

void MonsterUnit::ClearBuff() { BuffManager::ClearBuffsOf(entity); }

void MonsterUnit::怪物拥有蓝零王的项链时() {
    // Mana pinned at 1 keeps every skill that costs mana out of reach.
    if (RelicsManager::Holds(this, "蓝零王的项链")) Mp = 1;
}

void MonsterUnit::Reflect(FieldVisitor& v) {
    FightUnit::Reflect(v);
    FIELD(canvas);
    FIELD(is_target);
    FIELD(怪物信息面板);
    FIELD(is_lock_go);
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
    FIELD(善战天赋计时器);
    FIELD(魔眼天赋计时器);
    FIELD(龙焰天赋计时器);
    FIELD(霸气天赋计时器);
    FIELD(石肤天赋计时器);
    FIELD(免疫天赋计时器);
    FIELD(粉碎天赋计时器);
    FIELD(毒雾释放器);
    FIELD(纯爱释放器);
    FIELD(猩红释放器);
    FIELD(寄生释放器);
    FIELD(蜂刺释放器);
    FIELD(收割释放器);
    METHOD(StartFihgt);
    METHOD(创造魔王);
    METHOD(MonsterLvUp);
}
