/*
 * Runs a battle frame by frame: while Monster is set, Update draws both fighters' bars and texts,
 * advances their attack timers and lets each strike when its timer is full. Monster decides
 * whether this runs; fightType matters for 最终时刻 and for how a vanished monster's battle is closed.
 * InitAllTalent belongs before a new battle, since bonuses, shields and clocks carry over
 * otherwise. Normal blows go through normalAttack, and their messages through ShowFightMes.
 */
#include "combat/fight_manager.h"

#include <algorithm>

#include "combat/buff_manager.h"
#include "combat/fight_hooks.h"
#include "combat/fight_unit.h"
#include "core/game_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text_format.h"

FightUnit* FightManager::player() const {
    if (Player && Player->destroyed) return Player->GetComponent<FightUnit>();
    return playerLink_.get(Player);
}
FightUnit* FightManager::monster() const { return monsterLink_.get(Monster); }

void FightManager::ShowFightMes(const std::string& mes) {
    if (fightMes) {
        std::string& log = fightMes->text;
        // Each message brings its own leading newline, so the search for the cut starts at
        // position 1: it skips that first newline and finds the end of the oldest line.
        log += "\n" + mes;
        // The view shows only the newest lines: older ones go, so a long battle stays small.
        if (std::count(log.begin(), log.end(), '\n') > kFightLogLines) log.erase(0, log.find('\n', 1));
    }
    scene().services().Post("battle", mes);
}

void FightManager::getExp(float exp) {
    if (auto* p = player()) p->Exp += exp;
}

void FightManager::InitAllTalent() {
    最终时刻计时 = 0;
    for (FightUnit* f : {player(), monster()}) {
        if (!f) continue;
        // Takes back what 最终时刻 added in the last battle. The hooks are reset after this loop, so
        // values they set in Reset are not wiped.
        f->ExtraAtkSpeed = 0;
        f->ExtraPhysicalAtk = 0;
        f->ExtraPhysicalDef = 0;
        f->ExtraMagicAtk = 0;
        f->ExtraMagicDef = 0;
        f->MonShield = 0;
    }
    重置所有天赋计时器();
}

void FightManager::重置所有天赋计时器() {
    玩家计时器 = 0;
    怪物计时器 = 0;
    fight_hooks::Reset(player(), monster());
}

// The tick runs while a monster is set, whatever the state says.
bool FightManager::BattleRuns() const { return Monster != nullptr; }

void FightManager::EndBattleAgainstGoneMonster() {
    if (!Monster) return;
    Log::Debug("战斗中的怪物离开了地图，战斗结束");
    if (战斗面板) 战斗面板->SetActive(false);
    Monster = nullptr;
    // Idle hunting and the start buttons wait for an ended battle.
    if (fightType == FightType::fighting) fightType = FightType::fightEnd;
}

void FightManager::Update() {
    // A monster that is gone can neither die nor stop attacking: end its battle.
    if (Monster && (Monster->destroyed || !Monster->activeInHierarchy())) EndBattleAgainstGoneMonster();
    if (!monster()) return;
    // Drawn before the attacks, so what a blow does to the bars and texts shows on the next frame.
    displayHp();
    playerUI();
    displayMonHp();
    monsterUI();
    float dt = time().deltaTime;
    玩家计时器 += dt;
    怪物计时器 += dt;
    // The player strikes first. The next call looks both fighters up again, so if this blow
    // cleared Monster, normalAttack gets a null attacker and does nothing.
    玩家普通攻击逻辑();
    怪物普通攻击逻辑();
    最终时刻();
}

bool FightManager::normalAttack(FightUnit* attacker, FightUnit* target, float& timer, bool playerAttacks) {
    if (!attacker || !target) return false;
    auto* buffs = BuffManager::instance;
    // A held fighter's timer is left running, so a full one strikes on the first frame after the
    // buff is gone. The empty check spares the name searches.
    if (buffs && !attacker->mon_buff_list.empty() &&
        (buffs->FindBuffByName("震慑", attacker->entity) || buffs->FindBuffByName("时间暂停", attacker->entity)))
        return false;
    // Seconds between blows: level 30 without a bonus waits 2 - 0.3 = 1.7, and from level 100 on
    // the level takes off no more than 1. ExtraAtkSpeed is taken off in seconds; at an interval of
    // 0 or less the fighter strikes every frame.
    float interval = 2.0f - std::min(0.01f * float(attacker->LV), 1.0f) - attacker->ExtraAtkSpeed;
    if (timer < interval) return false;
    float atk = attacker->PhysicalAtk + attacker->ExtraPhysicalAtk;
    // An attack of 100 varies by a whole number from -10 to 10.
    float spread = RoundHalfEven(Random::Range(atk * -0.1f, atk * 0.1f));
    float amount = atk + spread;
    float shown = target->takePhysicalDamageValue(amount);
    target->takePhysicalDamage(amount);
    FightUnit* m = playerAttacks ? target : attacker;
    if (playerAttacks)
        ShowFightMes(Format("你使用普通攻击对{0}造成了<color=red>{1}</color>点物理伤害。", m->Name, shown));
    else
        ShowFightMes(Format("{0}使用普通攻击对你造成了<color=red>{1}</color>点物理伤害。", m->Name, shown));
    // Back to 0 rather than down by the interval: time beyond it is dropped, so a long frame gives
    // one blow, not several.
    timer = 0;
    return true;
}

void FightManager::玩家普通攻击逻辑() { normalAttack(player(), monster(), 玩家计时器, true); }
void FightManager::怪物普通攻击逻辑() { normalAttack(monster(), player(), 怪物计时器, false); }

void FightManager::最终时刻() {
    if (fightType != FightType::fighting) return;
    最终时刻计时 += time().deltaTime;
    if (最终时刻计时 < 35) return;
    for (FightUnit* f : {player(), monster()}) {
        if (!f) continue;
        f->ExtraPhysicalAtk += 100;
        f->ExtraMagicAtk += 150;
    }
    ShowFightMes("<color=purple>触发最终时刻，敌我双方物理魔法攻击力提升!</color>");
    // Set to 30, not 0: after the first time at 35 seconds it comes again about every 5. The
    // bonuses add up, so at 45 seconds each fighter has gained 300 physical and 450 magic attack.
    最终时刻计时 = 30;
}

namespace {
// GameManager's 重新恢复生命值: the player's life back to 50000.
const bool lifeFillInstalled = (GameManager::fillPlayerLife = [] {
    auto* fm = FightManager::instance;
    auto* p = fm && fm->Player ? fm->Player->GetComponent<FightUnit>() : nullptr;
    if (!p) return;
    p->MaxHp = 50000;
    p->Hp = 50000;
}, true);

void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}
// "{0}/{1}" and ":{0}", put together without parsing a pattern: a new
// opponent writes all of them at once.
std::string ofMax(float v, float max) { return ToText(v) + "/" + ToText(max); }
std::string stat(float v) { return ":" + ToText(v); }
template <class Shown>
void statTexts(FightUnit* f, Text* hp, Text* mp, Text* patk, Text* pdef, Text* matk, Text* mdef, Text* shield,
               Shown& shown) {
    // The strings are built when Changed reports a difference, not on each frame.
    if (hp && shown.hp.Changed(hp, f->ShownHp(), f->MaxHp)) setText(hp, ofMax(f->ShownHp(), f->MaxHp));
    if (mp && shown.mp.Changed(mp, f->Mp, f->MaxMp)) setText(mp, ofMax(f->Mp, f->MaxMp));
    float v = f->PhysicalAtk + f->ExtraPhysicalAtk;
    if (patk && shown.patk.Changed(patk, v)) setText(patk, stat(v));
    v = f->PhysicalDef + f->ExtraPhysicalDef;
    if (pdef && shown.pdef.Changed(pdef, v)) setText(pdef, stat(v));
    v = f->MagicAtk + f->ExtraMagicAtk;
    if (matk && shown.matk.Changed(matk, v)) setText(matk, stat(v));
    v = f->MagicDef + f->ExtraMagicDef;
    if (mdef && shown.mdef.Changed(mdef, v)) setText(mdef, stat(v));
    if (shield && shown.shield.Changed(shield, f->MonShield)) setText(shield, ToText(f->MonShield));
}
// Losses trail off at 0.005 a frame; gains show at once.
void bars(Image* actual, Image* trailing, float current, float maximum) {
    // A maximum of 0 gives an empty bar instead of a division by zero.
    float fill = maximum != 0 ? current / maximum : 0;
    if (actual) actual->fillAmount = fill;
    if (!trailing) return;
    // Falling from 0.9 to 0.5 takes about 80 frames; the last step may land just below fill, and
    // the next frame sets it level.
    if (trailing->fillAmount > fill) trailing->fillAmount -= 0.005f;
    else trailing->fillAmount = fill;
}
}  // namespace

void FightManager::playerUI() {
    auto* p = player();
    if (!p) return;
    if (player_LvName_text && playerShown_.lvName.Changed(player_LvName_text, p->LV, std::string()))
        setText(player_LvName_text, "LV." + ToText(p->LV) + " 史莱姆");
    statTexts(p, player_hp_text, player_mp_text, player_Patk_text, player_Pdef_text, player_Matk_text,
              player_Mdef_text, player_Shield_text, playerShown_);
}

void FightManager::monsterUI() {
    auto* m = monster();
    if (!m) return;
    if (monster_LvName_text && monsterShown_.lvName.Changed(monster_LvName_text, m->LV, m->Name))
        setText(monster_LvName_text, "LV." + ToText(m->LV) + " " + m->Name);
    statTexts(m, monster_hp_text, monster_mp_text, monster_Patk_text, monster_Pdef_text, monster_Matk_text,
              monster_Mdef_text, monster_Shield_text, monsterShown_);
    if (怪物头像)
        if (auto* pic = portraitLink_.get(m->entity)) {
            怪物头像->color = pic->color;
            怪物头像->label = pic->label;
            怪物头像->sprite = pic->sprite;
        }
}

void FightManager::displayHp() {
    auto* p = player();
    if (!p) return;
    bars(player_hp_Img, player_hpEffectImg, p->ShownHp(), p->MaxHp);
    bars(player_mp_Img, player_mp_EffectImg, p->Mp, p->MaxMp);
}

void FightManager::displayMonHp() {
    auto* m = monster();
    if (!m) return;
    bars(monster_hp_Img, monster_hpEffectImg, m->Hp, m->MaxHp);
    bars(monster_mp_Img, monster_mp_EffectImg, m->Mp, m->MaxMp);
}

void FightManager::Reflect(FieldVisitor& v) {
    FIELD(战斗面板);
    FIELD(Player);
    FIELD(Monster);
    FIELD(最终时刻计时);
    FIELD(fightType);
    // A local copy for the visitor: a value read into it is thrown away, and fightType alone holds
    // the state.
    std::string fightTypeName = FightTypeName(fightType);
    v.String("fightTypeName", fightTypeName);
    FIELD(玩家计时器);
    FIELD(怪物计时器);
    FIELD(fightMes);
}
