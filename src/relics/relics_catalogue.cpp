/*
 * Carries out the battle effects of the single relics, one release method each, on the holder and
 * in some cases on the opponent. Each release starts with setUp, so that the level is at least 1
 * and the info text is loaded before either is used. Most then stop without effect if a fighter
 * they need is gone. Several add to the Extra attack fields, others give a shield, a timed buff,
 * damage or experience. R1 is the one that works in two steps, a snapshot now and a delayed call
 * that may restore it.
 */
#include "relics/relics_catalogue.h"

#include <algorithm>
#include <string>

#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "core/game_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text_format.h"
#include "relics/relics_manager.h"
#include "ui/audio_manager.h"

namespace {
FightUnit* fighterOf(Entity* e) { return e && !e->destroyed ? e->GetComponent<FightUnit>() : nullptr; }
void say(const std::string& text) {
    if (auto* fm = FightManager::instance) fm->ShowFightMes(text);
}
void addBuff(const char* name, Entity* on, float time) {
    if (auto* buffs = BuffManager::instance; buffs && on) buffs->AddBuffByName(name, on, time);
}
bool isPlayer(const Entity* e) { return e && e->tag == "Player"; }
std::string num(float v) { return std::to_string(v); }
}  // namespace

void R0_世界::释放遗物_世界(Entity* haveRelicsMonster, Entity* damageMonster) {
    setUp();
    float t = 5;
    // Only the player gets the lengthening: badge level 40 adds 0.05 * 40 = 2 to the base of 5,
    // and 世界强化_5 comes on top.
    if (isPlayer(haveRelicsMonster)) t += 0.05f * relic_meta::魔眼徽章等级上限() + relic_meta::世界强化_5();
    addBuff("时间暂停", damageMonster, t);
    sayInfo();
    PlayEffect(0);
}

void R1_绯红之王::释放遗物_绯红之王(Entity* haveRelicsMonster, Entity* damageMonster) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    if (!o) return;
    释放计时器 = 0;
    // The snapshot lives in the members, not in the delayed call, so a second release before the
    // call overwrites the values that the pending call will read.
    startHp = o->Hp;
    startMaxHp = o->MaxHp;
    Log::Debug("startHp" + num(startHp));
    Log::Debug("startMaxHp" + num(startMaxHp));
    A_haveRelicsMonster = haveRelicsMonster;
    A_damageMonster = damageMonster;
    float t = 8;
    if (isPlayer(haveRelicsMonster)) t += relic_meta::绯红之王强化_6();
    // Not cancelled when the battle ends: the snapshot is put back even afterwards.
    Invoke([this] { aaaa(); }, t);
}

void R1_绯红之王::aaaa() {
    Log::Debug("延迟执行成功");
    auto* o = fighterOf(A_haveRelicsMonster);
    // The holder may be gone by now, so it is looked up again. Life is only ever raised: with a
    // snapshot of 800, 300 goes back to 800 and 900 stays. MaxHp is put back only together with
    // Hp.
    if (!o || !(o->Hp < startHp)) return;
    o->Hp = startHp;
    o->MaxHp = startMaxHp;
    sayInfo();
    PlayEffect(1);
}

bool R1_绯红之王::takeOwnState(const RelicsBase& tmpl) {
    // The kind is checked before anything is copied, because Refit promises that a refusal changes
    // nothing.
    auto* t = ComponentCast<const R1_绯红之王>(&tmpl);
    if (!t) return false;
    startHp = t->startHp;
    startMaxHp = t->startMaxHp;
    释放计时器 = t->释放计时器;
    A_haveRelicsMonster = t->A_haveRelicsMonster;
    A_damageMonster = t->A_damageMonster;
    // A call still pending from before would fire on the state just copied in; a new copy has none
    // waiting.
    ForgetDelayedCalls();
    return true;
}

void R1_绯红之王::Reflect(FieldVisitor& v) {
    RelicsBase::Reflect(v);
    FIELD(startHp);
    FIELD(startMaxHp);
    FIELD(释放计时器);
    FIELD(A_haveRelicsMonster);
    FIELD(A_damageMonster);
}

void R2_纯爱砍刀::释放遗物_纯爱砍刀(Entity* haveRelicsMonster, Entity* damageMonster) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    if (!o) return;
    o->ExtraPhysicalAtk += 300;
    // Against a fighter with ID 9 the bonus doubles to 600.
    if (auto* d = fighterOf(damageMonster); d && d->ID == 9) o->ExtraPhysicalAtk += 300;
    sayInfo();
}

void R7_兽角::释放遗物_兽角(Entity* haveRelicsMonster, Entity*) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    if (!o) return;
    o->MonShield += o->MaxHp;
    // Taken from the base attack, not from the Extra fields, so bonuses already given do not
    // enlarge it: a PhysicalAtk of 200 adds 100.
    o->ExtraPhysicalAtk += RoundHalfEven(0.5f * o->PhysicalAtk);
    o->ExtraMagicAtk += RoundHalfEven(0.8f * o->MagicAtk);
    sayInfo();
}

void R8_黄金圣杯::释放遗物_黄金圣杯(Entity* haveRelicsMonster, Entity*) {
    setUp();
    addBuff("回溯", haveRelicsMonster, 25);
    sayInfo();
}

void R9_蓝零王的项链::释放遗物_蓝零王的项链(Entity* haveRelicsMonster, Entity*) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    if (!o) return;
    o->Mp = 0;
    // Counts the maximum, not what was left before the reset above: a MaxMp of 400 gives 200
    // attack even with empty Mp.
    o->ExtraPhysicalAtk += RoundHalfEven(0.5f * o->MaxMp);
    sayInfo();
}

void R10_断裂的兽角::释放遗物_断裂的兽角(Entity* haveRelicsMonster, Entity*) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    if (!o) return;
    // Level 1 adds no step and gives a shield of 20% of MaxHp, 5% physical and 30% magic attack.
    // Level 3 adds 0.1 to each: 30%, 15% and 40%.
    float step = 0.05f * float(relicsLv - 1);
    float m = 0.2f + step;
    o->GetShield(m * o->MaxHp);
    o->ExtraPhysicalAtk += RoundHalfEven((0.05f + step) * o->PhysicalAtk);
    o->ExtraMagicAtk += RoundHalfEven((0.3f + step) * o->MagicAtk);
    Log::Debug("等级倍数" + num(step));
    Log::Debug("护盾倍数" + num(m));
    sayInfo();
}

void R12_荣耀水晶::释放遗物_荣耀水晶(Entity* haveRelicsMonster, Entity* damageMonster) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    auto* killed = damageMonster && !damageMonster->destroyed ? damageMonster->GetComponent<FightUnit>() : nullptr;
    if (!o || !killed) return;
    float p = relic_meta::算出通关次数的经验值百分比();
    // With a factor of 0.75, a DropExp of 100 and level 3 this is 75 + 60 = 135. Without any
    // clears only the 20 per level remain.
    float added = RoundHalfEven(p * float(killed->DropExp) + 20.0f * float(relicsLv));
    o->Exp += added;
    Log::Debug("荣耀水晶经验加成" + num(added));
}

void R13_倚天剑::释放遗物_倚天剑(Entity*, Entity* damageMonster) {
    setUp();
    auto* d = fighterOf(damageMonster);
    if (!d) return;
    // The base value: the battle-start reset of the Extra fields does not undo it.
    d->PhysicalDef -= RoundHalfEven(0.25f * d->PhysicalDef);
    sayInfo();
}

void R14_爆裂手机::释放遗物_爆裂手机(Entity* haveRelicsMonster, Entity* damageMonster) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    auto* d = fighterOf(damageMonster);
    if (!o || !d) return;
    int draw = Random::Range(1, 101);
    int limit = 10;
    if (auto* rm = RelicsManager::instance; rm && rm->findRelicsEntityByName("专属充电器", haveRelicsMonster)) {
        Log::Debug("拥有专属充电器");
        limit = 30;
    }
    // The limit itself still explodes: a draw of 10 does, 11 does not, unless the holder has
    // 专属充电器, which moves the limit to 30.
    if (draw > limit) {
        say("【<color=purple>爆裂手机未爆炸</color>】");
        return;
    }
    // Extra attack counts here, so bonuses given earlier raise the damage: 100 base and 20 extra
    // make 1800 before the target's own handling.
    float dmg = (o->PhysicalAtk + o->ExtraPhysicalAtk) * 15;
    d->takePhysicalDamage(dmg);
    // Read after the hit, as the message shows it.
    float shown = d->takePhysicalDamageValue(dmg);
    say(Format("【<color=purple>爆裂手机爆炸造成了：{0}点物理伤害！</color>】", shown));
}

void R17_金戒指::释放遗物_金戒指(Entity* haveRelicsMonster, Entity*) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    if (!o) return;
    float g = GameManager::instance ? float(GameManager::instance->gemstone) : 0;
    // The gems are only read, not spent. Both caps are reached at the same 12000 gems: a quarter
    // is 3000, a half is 6000.
    o->ExtraPhysicalAtk += std::min(RoundHalfEven(0.25f * g), 3000.0f);
    o->ExtraMagicAtk += std::min(RoundHalfEven(0.5f * g), 6000.0f);
}

void R18_骨棒::释放遗物_骨棒(Entity* haveRelicsMonster, Entity*) {
    setUp();
    auto* o = fighterOf(haveRelicsMonster);
    if (!o) return;
    // 3% of the base attack per level: 200 attack at level 5 gives 30. The base is not changed, so
    // the next trigger adds the same amount again instead of compounding.
    float a = RoundHalfEven(o->PhysicalAtk * 0.03f * float(relicsLv));
    o->ExtraPhysicalAtk += a;
    if (isPlayer(haveRelicsMonster)) say(Format("【你触发骨棒获得了{0}额外物理攻击力】", a));
    else say(Format("【{0}触发骨棒获得了{1}额外物理攻击力】", o->Name, a));
}
