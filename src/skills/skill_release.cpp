/*
 * Takes one skill cast from its cost check to its damage and battle messages. Begin resolves the
 * two fighters, takes the cost and hands back a Cast, which the amount formulas, Strike and the
 * message helpers work from. Level and base damage are copied into it, while attack and maximum
 * life are read from the live caster whenever a formula runs. Begin has to succeed first, since
 * Strike and the formulas use the Cast's pointers unchecked.
 */
#include "skills/skill_release.h"

#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "engine/entity.h"
#include "engine/text_format.h"
#include "skills/skill_base.h"
#include "skills/skill_manager.h"
#include "ui/mes_manager.h"

namespace skill_release {

// Read anew on each call, so a state that changes the bonus between two formulas changes the
// second amount.
float Cast::Ap() const { return caster->PhysicalAtk + caster->ExtraPhysicalAtk; }
float Cast::Am() const { return caster->MagicAtk + caster->ExtraMagicAtk; }
float Cast::MaxHp() const { return caster->MaxHp; }

namespace {
void battleLog(const std::string& mes) {
    if (auto* fm = FightManager::instance) fm->ShowFightMes(mes);
}
}  // namespace

// Both fighters are resolved before the cost is looked at, so a missing or destroyed one costs the
// caster nothing. On an empty result the caller must stop.
std::optional<Cast> Begin(SkillBase& skill, Entity* caster, Entity* target) {
    auto* sm = SkillManager::instance;
    auto* a = caster && !caster->destroyed ? caster->GetComponent<FightUnit>() : nullptr;
    auto* b = target && !target->destroyed ? target->GetComponent<FightUnit>() : nullptr;
    if (!sm || !a || !b) return std::nullopt;
    Cast c;
    c.skill = &skill;
    c.casterEntity = caster;
    c.targetEntity = target;
    c.caster = a;
    c.target = b;
    c.byPlayer = caster->tag == "Player";
    if (!sm->验证释放技能是否满足(caster, &skill)) {
        if (c.byPlayer)
            battleLog("【<color=red>所需生命值或魔法值不足，释放" + skill.skillName + "失败,重新吟唱中...】</color>");
        return std::nullopt;
    }
    // The cost is charged here, whatever branch the cast takes later; a second Begin for the same
    // cast would charge again.
    sm->减少技能消耗(caster, &skill);
    auto* fm = FightManager::instance;
    // Needed whichever side casts, as the monster is the caster in one message form and the target
    // in the other. It stays empty without a battle monster.
    if (auto* m = fm && fm->Monster ? fm->Monster->GetComponent<FightUnit>() : nullptr) c.monsterName = m->Name;
    c.lv = skill.skillLV;
    c.bd = skill.baseDamage;
    return c;
}

// Level 25 counts as 2 whole tenths: base damage 20, attack 50 and physicalPer 120 give 20 * 2 +
// 60 = 100. Below level 10 the base damage adds nothing.
float P_i(const Cast& c) {
    // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
    return RoundHalfEven(c.bd * float(c.lv / 10) + c.Ap() * c.skill->physicalPer / 100);
}
// With the same figures the level counts as 2.5, so the amount is 50 + 60 = 110.
float P_f(const Cast& c) {
    return RoundHalfEven(c.bd * float(c.lv) / 10 + c.Ap() * c.skill->physicalPer / 100);
}
// NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
float M_i(const Cast& c) { return RoundHalfEven(c.bd * float(c.lv / 10) + c.Am() * c.skill->magicPer / 100); }
float M_f(const Cast& c) { return RoundHalfEven(c.bd * float(c.lv) / 10 + c.Am() * c.skill->magicPer / 100); }
// The share of maximum life grows by one percent per five whole levels: level 25, base damage 20
// and 1000 life give 40 + 50 = 90.
float H_i(const Cast& c) {
    // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
    return RoundHalfEven(c.bd * float(c.lv / 10) + c.MaxHp() * float(c.lv / 5) * 0.01f);
}
// NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
float H_f(const Cast& c) { return RoundHalfEven(c.bd * float(c.lv) / 10 + c.MaxHp() * float(c.lv / 5) * 0.01f); }
// NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
float T_i(const Cast& c) { return RoundHalfEven(c.bd * float(c.lv / 10)); }

void AddState(const Cast& c, const char* buffName, bool onCaster, float seconds) {
    if (auto* buffs = BuffManager::instance)
        buffs->AddBuffByName(buffName, onCaster ? c.casterEntity : c.targetEntity, seconds);
}

void Say(const Cast& c, const std::string& monsterForm, const std::string& playerForm) {
    battleLog(c.byPlayer ? playerForm : monsterForm);
}

namespace {
// The two forms order their arguments differently: the monster's name comes first when it casts,
// and after the skill's name when the player does.
void hitMessage(const Cast& c, Hit kind, float shown) {
    const std::string& skill = c.skill->skillName;
    const std::string& mon = c.monsterName;
    switch (kind) {
        case Hit::MagicPlain:
            return Say(c, Format("【{0}释放{1}对你造成了{2}点魔法伤害！】", mon, skill, shown),
                       Format("【你释放{0}对{1}造成了{2}点魔法伤害！】", skill, mon, shown));
        case Hit::MagicColoured:
            return Say(c, Format("【<color='#7298FF'>{0}释放{1}对你造成了{2}点魔法伤害！</color>】", mon, skill, shown),
                       Format("【<color='#7298FF'>你释放{0}对{1}造成了{2}点魔法伤害！</color>】", skill, mon, shown));
        case Hit::Physical:
            return Say(c, Format("【<color='#7298FF'>{0}释放{1}对你造成了{2}点物理伤害！ </color>】", mon, skill, shown),
                       Format("【<color='#7298FF'>你释放{0}对{1}造成了{2}点物理伤害！ </color>】", skill, mon, shown));
        case Hit::True:
            return Say(c, Format("【<color='#7298FF'>{0}释放{1}对你造成了{2}点真实伤害！</color>】", mon, skill, shown),
                       Format("【<color='#7298FF'>你释放{0}对{1}造成了{2}点真实伤害！</color>】", skill, mon, shown));
    }
}
}  // namespace

// The message is logged before the damage lands, so the shown amounts must be worked out by the
// caller beforehand. The extras run after the damage, and physical damage has none; "无" deals no
// damage here and runs just its own effect.
void Strike(const Cast& c, const Amounts& a, Hit magicForm, const Branches& b) {
    const std::string& type = c.skill->skillType;
    if (type == "魔法伤害") {
        hitMessage(c, magicForm, a.shownMagic);
        c.target->takeMagicDamage(a.magic);
        if (b.afterMagic) b.afterMagic();
    } else if (type == "物理伤害") {
        hitMessage(c, Hit::Physical, a.shownPhysical);
        c.target->takePhysicalDamage(a.physical);
    } else if (type == "真实伤害") {
        hitMessage(c, Hit::True, a.shownTrue);
        c.target->takeTrueDamage(a.trueDamage);
        if (b.afterTrue) b.afterTrue();
    } else if (type == "无") {
        if (b.none) b.none();
    }
}

// Writes the message and nothing else; the state itself is put on by AddState, so the two calls
// must name the same fighter.
void StateMessage(const Cast& c, const std::string& state, bool onCaster) {
    const std::string& skill = c.skill->skillName;
    const std::string& mon = c.monsterName;
    if (onCaster)
        Say(c, "【<color='#7298FF'>" + mon + "释放" + skill + "对自身附加了" + state + "状态！</color>】",
            "【<color='#7298FF'>你释放" + skill + "对自身附加了" + state + "状态！</color>】");
    else
        Say(c, "【<color='#7298FF'>" + mon + "释放" + skill + "对你附加了" + state + "状态！</color>】",
            "【<color='#7298FF'>你释放" + skill + "对" + mon + "附加了" + state + "状态！</color>】");
}

void CallOut(const Cast& c, const std::string& text) {
    auto* mes = MesManager::instance;
    if (!mes) return;
    if (c.byPlayer) mes->P_skill_box(text);
    else mes->M_skill_box(text);
}

}  // namespace skill_release
