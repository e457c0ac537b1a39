/*
 * Carries out the skills' casts and keeps what they have in common: table data, level label and
 * info button. A release calls Begin, stops if that yields nothing, works out the amounts for the
 * damage types and passes them to Strike. Effects placed in a Strike hook depend on the hook being
 * run, while those outside it happen on every cast that Begin lets through. The amounts are worked
 * out before Strike, so changes made in a hook do not alter them.
 */
#include "skills/skill_catalogue.h"

#include <algorithm>

#include "combat/fight_unit.h"
#include "combat/fighter_lists.h"
#include "engine/entity.h"
#include "engine/text_format.h"
#include "relics/relics_manager.h"
#include "skills/skill_manager.h"
#include "skills/skill_release.h"

using namespace skill_release;

// ---- the shared shape ----

void SkillShape::setUp() {
    // Later calls return here; without the flag a second listener would open the popup twice per
    // click.
    if (setUp_) return;
    setUp_ = true;
    initSkill();
    // Without a child or a Text on it, Lv_name is null and ShowLevel does nothing.
    if (!entity->children.empty()) Lv_name = entity->children.front()->GetComponent<Text>();
    onclick = GetComponent<Button>();
    if (onclick) onclick->AddListener([this] { showSkill(); });
}

void SkillShape::ShowLevel() {
    // Formatted only when the level or the name changed.
    if (!Lv_name || (shownLv_ == skillLV && shownName_ == skillName)) return;
    shownLv_ = skillLV;
    shownName_ = skillName;
    // Level 3 of 禁魔 reads 【LV.3 禁魔】.
    Lv_name->text = Format("【LV.{0} {1}】", skillLV, skillName);
}

bool SkillShape::Refit(const SkillBase& tmpl, int lv, float savedBaseDamage) {
    // Of this very type, so a shape as well (told without a cast: hundreds per load).
    if (!fighter_lists::SameTypeName(TypeName(), tmpl.TypeName())) return false;
    // The type check above is what makes this cast valid; it must stay first.
    auto* shape = static_cast<const SkillShape*>(&tmpl);
    // A new copy starts with the template's fields and reads the table at setUp:
    // as it is made (its saved base damage then stands) or at its first frame
    // (the table's base damage wins, but the devourer's).
    static_cast<SkillFields&>(*this) = tmpl;
    // The timer is not one of the SkillFields, so the assignment above misses it.
    技能计时器 = shape->技能计时器;
    // The order decides which base damage wins. With 50 in the table and 70 saved, a skill that
    // sets up when made reads the table first and ends at 70. Another one takes 70 first and ends
    // at 50 when the table is read: here if it is already set up, otherwise later in setUp. The
    // level is safe either way, as initSkill does not touch it.
    if (setsUpWhenMade()) initSkill();
    skillLV = lv;
    baseDamage = savedBaseDamage;
    if (setUp_ && !setsUpWhenMade()) initSkill();
    // Comes last because the label shows both the name and the level.
    ShowLevel();
    return true;
}

void SkillShape::Reflect(FieldVisitor& v) {
    SkillBase::Reflect(v);
    FIELD(Lv_name);
    FIELD(技能计时器);
    // For the dump: the owner's side timer of this skill in the skill manager.
    auto* sm = SkillManager::instance;
    // An id outside the range has no timer to ask for, so the dump simply goes without the entry.
    if (!sm || skillID < 0 || skillID >= SkillManager::kSkillCount) return;
    // Climbs from the skill's own entity to the nearest one with a FightUnit. A skill that hangs
    // under no fighter, such as a template, gets no side timer.
    const Entity* owner = entity;
    while (owner && !owner->GetComponent<FightUnit>()) owner = owner->parent;
    if (!owner) return;
    float timer = owner->tag == "Player" ? sm->PlayerTimer(skillID) : sm->MonsterTimer(skillID);
    v.Float("sideTimer", timer);
}

namespace {
// Each amount followed by what the opponent would lose from it.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): physical, magic, true
Amounts shown(const Cast& c, float p, float m, float t) {
    Amounts a;
    a.physical = p;
    // The amount and the opponent's expected loss are kept side by side: one is the hit, the other
    // is the figure for the messages.
    a.shownPhysical = c.target->takePhysicalDamageValue(p);
    a.magic = m;
    a.shownMagic = c.target->takeMagicDamageValue(m);
    a.trueDamage = t;
    a.shownTrue = c.target->takeTrueDamageValue(t);
    return a;
}

// The state skills: one amount X serves every damage type, and the state goes on for every type.
void releaseStateSkill(SkillBase& s, Entity* caster, Entity* target, const char* state, bool onCaster, float base,
                       float perLevel) {
    auto c = Begin(s, caster, target);
    if (!c) return;
    float x = M_i(*c);
    // All six places get the plain x, so the shown figures are not passed through the target's
    // defences as they are in shown().
    Amounts a{x, x, x, x, x, x};
    // Stands outside the hook so that the state goes on whatever the skill's type. With base 3 and
    // 0.11 per level, level 10 hands over 3 + 1.1 = 4.1.
    AddState(*c, state, onCaster, base + perLevel * float(c->lv));
    // The hook captures locals by reference, here and in the skills below, so it must run before
    // the release returns and must not be stored.
    Strike(*c, a, Hit::MagicPlain, {.none = [&] { StateMessage(*c, state, onCaster); }});
}

// The shield message of 防护屏障 and 绝对防御.
void shieldMessage(const Cast& c, float shownShield) {
    // The first text is worded for a monster's cast, the second for the player's own; they take
    // different arguments, so their placeholders are numbered separately.
    Say(c, Format("【<color='#7298FF'>{0}释放{1}获得了{2}护盾！</color>】", c.monsterName, c.skill->skillName, shownShield),
        Format("【<color='#7298FF'>你释放{0}获得了{1}护盾！</color>】", c.skill->skillName, shownShield));
}

// Whether the caster holds a relic of that name.
bool holdsRelic(const Cast& c, const char* name) { return RelicsManager::Holds(c.caster, name); }
}  // namespace

// ---- state skills ----

void A0_灵魂烈焰::技能_释放灵魂烈焰(Entity* haveSkillMonster, Entity* DamageMonster) {
    releaseStateSkill(*this, haveSkillMonster, DamageMonster, "燃烧", false, 3, 0.11f);
}

// The slowest growth of the state skills: 2.3 at level 10, against 2.5 for those with 0.05 per
// level.
void A1_禁魔::技能_释放禁魔(Entity* haveSkillMonster, Entity* DamageMonster) {
    releaseStateSkill(*this, haveSkillMonster, DamageMonster, "沉默", false, 2, 0.03f);
}

void A2_腐败之种::技能_释放腐败之种(Entity* haveSkillMonster, Entity* DamageMonster) {
    releaseStateSkill(*this, haveSkillMonster, DamageMonster, "腐败", false, 2, 0.05f);
}

// The true puts the state on the caster instead of the opponent.
void A3_复苏之光::技能_释放复苏之光(Entity* haveSkillMonster, Entity* DamageMonster) {
    releaseStateSkill(*this, haveSkillMonster, DamageMonster, "复苏", true, 2, 0.05f);
}

void A12_冥想::技能_释放冥想(Entity* haveSkillMonster, Entity* DamageMonster) {
    releaseStateSkill(*this, haveSkillMonster, DamageMonster, "冥想", true, 2, 0.05f);
}

// ---- the others ----

void A4_碎盾重击::技能_释放碎盾重击(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    // Measured before the state is added, so the shown losses are those of the target without this
    // cast's 碎盾.
    Amounts a = shown(*c, P_f(*c), M_i(*c), T_i(*c));
    AddState(*c, "碎盾", false, 2 + 0.03f * float(c->lv));
    Strike(*c, a, Hit::MagicPlain, {.none = [&] { StateMessage(*c, "碎盾", false); }});
}

void A5_圣盾守护::技能_释放圣盾守护(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    // No shown values here: the messages show the amounts.
    float p = P_i(*c), m = M_i(*c);
    // The values are positional and depend on the order of the fields in Amounts. Only two amounts
    // are worked out; m fills four of the six places.
    Amounts a{p, m, m, p, m, m};
    AddState(*c, "坚盾", true, 2 + 0.03f * float(c->lv));
    Strike(*c, a, Hit::MagicPlain, {.none = [&] {
        // The fraction is dropped: levels 1 to 3 give 20, level 7 gives 21. The same bonus goes to
        // both defences.
        int d = c->lv / 4 + 20;
        // Stacks with every cast until the next battle resets the bonuses.
        c->caster->ExtraPhysicalDef += float(d);
        c->caster->ExtraMagicDef += float(d);
        Say(*c, Format("【<color='#7298FF'>{0}释放{1}自身护甲提升：{2}，自身魔抗提升：{3}！</color>】", c->monsterName,
                       skillName, d, d),
            Format("【<color='#7298FF'>你释放{0}自身护甲提升：{1}，自身魔抗提升：{2}！</color>】", skillName, d, d));
    }});
}

void A6_火球术::技能_释放火球术(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_i(*c), M_f(*c), T_i(*c));
    // The relic's extras sit in the hook after the magic hit, so they need that hit as well as the
    // relic. The same magic amount then strikes a second time.
    Strike(*c, a, Hit::MagicColoured, {.afterMagic = [&] {
        if (!holdsRelic(*c, "烈焰宝典")) return;
        c->target->takeMagicDamage(a.magic);
        // A tenth of MagicAtk, not of the growing extra, so repeated triggers add equal steps
        // instead of compounding. Halves go to the even number: 45 gives 4, 55 gives 6.
        c->caster->ExtraMagicAtk += RoundHalfEven(c->caster->MagicAtk * 0.1f);
        c->caster->ReplyMp(50);
        Say(*c, "【触发烈焰宝典】", "【触发烈焰宝典】");
    }});
}

// With bd 30 at level 5, an Ap() of 200 and physicalPer 100, the physical amount is 15 + 200 =
// 215.
void A7_圣光剑气::技能_释放圣光剑气(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    // Here the percentage is divided before it multiplies.
    float p = RoundHalfEven(c->bd * float(c->lv) / 10 + c->Ap() * (physicalPer / 100));
    Amounts a = shown(*c, p, M_i(*c), T_i(*c));
    Strike(*c, a, Hit::MagicPlain);
}

void A8_贯穿死棘之枪::技能_释放贯穿死棘之枪(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    // The true damage is not rounded: bd 25 at level 3 gives 7.5.
    Amounts a = shown(*c, P_i(*c), M_i(*c), c->bd * float(c->lv) / 10);
    Strike(*c, a, Hit::MagicPlain, {.afterTrue = [&] { CallOut(*c, "贯穿死棘之枪！！！"); }});
}

void A9_血爆::技能_释放血爆(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_f(*c), H_f(*c), T_i(*c));
    Strike(*c, a, Hit::MagicColoured);
}

void A10_防护屏障::技能_释放防护屏障(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_i(*c), H_i(*c), T_i(*c));
    Strike(*c, a, Hit::MagicColoured, {.none = [&] {
        // With bd 100 at level 4 this is 160. The figure for the message is asked for before the
        // shield is granted, while the caster is still unchanged.
        float s = c->bd + 15 * float(c->lv);
        float shownShield = c->caster->GetShieldValue(s);
        c->caster->GetShield(s);
        shieldMessage(*c, shownShield);
    }});
}

void A11_吸星大法::技能_释放吸星大法(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_i(*c), H_i(*c), T_i(*c));
    Strike(*c, a, Hit::MagicColoured, {.none = [&] {
        // Only the level's share is rounded, halves to even: level 3 adds 4 (from 4.5), level 5
        // adds 8 (from 7.5).
        float drain = c->bd + RoundHalfEven(1.5f * float(c->lv));
        // Must be asked before ReduceMp, or the message would be based on mana that is already
        // drained.
        float e = c->target->ReduceMpValue(drain);
        c->target->ReduceMp(drain);
        // The caster gets the whole drain, whatever the opponent had, and no cap.
        c->caster->Mp += drain;
        Say(*c, Format("【<color='#7298FF'>{0}释放{1}吸取了你{2}魔法值！</color>】", c->monsterName, skillName, e),
            Format("【<color='#7298FF'>你释放{0}吸取了{1}{2}魔法值！</color>】", skillName, c->monsterName, e));
    }});
}

void A13_救赎之光::技能_释放救赎之光(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_i(*c), H_i(*c), T_i(*c));
    Strike(*c, a, Hit::MagicColoured, {.none = [&] {
        // A percentage of the maximum life plus a flat part. At level 10 with a maximum of 1000
        // and bd 50: 5.7% is 57, plus 50, plus 30, makes 137. The shown value is asked for before
        // healing changes the caster's life.
        float heal = (5 + 0.07f * float(c->lv)) * 0.01f * c->MaxHp() + c->bd + 3 * float(c->lv);
        float shownHeal = c->caster->ReplyHpValue(heal);
        c->caster->ReplyHp(heal);
        Say(*c, Format("【<color='#7298FF'>{0}释放{1}回复了{2}生命值！</color>】", c->monsterName, skillName, shownHeal),
            Format("【<color='#7298FF'>你释放{0}回复了{1}生命值！</color>】", skillName, shownHeal));
    }});
}

void A14_爆裂魔法::技能_释放爆裂魔法(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a;
    // Filled field by field instead of through shown(), because the magic amount depends on the
    // mana taken in between.
    a.physical = P_i(*c);
    a.shownPhysical = c->target->takePhysicalDamageValue(a.physical);
    // All the mana the caster has left, up to 1000, goes into the blast, whatever the type.
    float spent = std::min(c->caster->Mp, 1000.0f);
    c->caster->Mp -= spent;
    // With 1500 mana, bd 100 and level 5, the blast takes 1000, leaves 500 and hits for 100 + 500
    // = 600.
    a.magic = RoundHalfEven(c->bd + spent * float(c->lv) / 10);
    a.shownMagic = c->target->takeMagicDamageValue(a.magic);
    a.trueDamage = T_i(*c);
    a.shownTrue = c->target->takeTrueDamageValue(a.trueDamage);
    Strike(*c, a, Hit::MagicColoured,
           {.afterMagic = [&] { CallOut(*c, "Explosion!在红莲之中，燃烧殆尽吧,爆裂魔法！"); }});
}

void A15_时光之术::技能_释放时光之术(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_i(*c), M_i(*c), T_i(*c));
    Strike(*c, a, Hit::MagicColoured, {.none = [&] {
        float t = 1 + 0.03f * float(c->lv);
        if (auto* sm = SkillManager::instance) {
            // The side that cast has its own timers shortened, by 1.3 seconds at level 10.
            if (c->byPlayer) sm->reduecePlayerSkillTime(t);
            else sm->redueceMonsterSkillTime(t);
        }
        Say(*c, Format("【<color='#7298FF'>{0}释放{1}使所有技能吟唱时间缩短{2}秒！</color>】", c->monsterName, skillName, t),
            Format("【<color='#7298FF'>你释放{0}使所有技能吟唱时间缩短{1}秒！</color>】", skillName, t));
    }});
}

void A16_精神干扰::技能_释放精神干扰(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_i(*c), M_i(*c), T_i(*c));
    Strike(*c, a, Hit::MagicColoured, {.none = [&] {
        float t = 1 + 0.03f * float(c->lv);
        if (auto* sm = SkillManager::instance) {
            // The mirror of 时光之术: a negative reduction lengthens the timers, and it goes to the
            // opponent's side.
            if (c->byPlayer) sm->redueceMonsterSkillTime(-t);
            else sm->reduecePlayerSkillTime(-t);
        }
        Say(*c,
            Format("【<color='#7298FF'>{0}释放{1}使你所有技能吟唱时间延长{2}秒！</color>】", c->monsterName, skillName, t),
            Format("【<color='#7298FF'>你释放{0}使{1}所有技能吟唱时间延长{2}秒！</color>】", skillName, c->monsterName,
                   t));
    }});
}

void A17_吞噬者::技能_释放吞噬者(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    // Worked out before the growth below, so a cast hits with the old base damage and the gain
    // counts from the next one. From 20, a level 1 skill reaches its limit of 300 after 28 casts.
    Amounts a = shown(*c, P_i(*c), M_i(*c), c->bd + 5 * float(c->lv));
    // Grows on every paid cast, whatever the type, up to 300 per level.
    if (baseDamage < 300 * float(skillLV)) baseDamage += 10;
    Strike(*c, a, Hit::MagicPlain);
}

void A18_蓝霸服::技能_释放蓝霸服(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_i(*c), H_i(*c), T_i(*c));
    Strike(*c, a, Hit::MagicColoured, {.none = [&] {
        // With bd 40 at level 6 this is 70.
        float mana = c->bd + 5 * float(c->lv);
        c->caster->ReplyMp(mana);
        Say(*c, Format("【<color='#7298FF'>{0}释放{1}恢复{2}点魔法值！</color>】", c->monsterName, skillName, mana),
            Format("【<color='#7298FF'>你释放{0}恢复{1}点魔法值！</color>】", skillName, mana));
    }});
}

void A19_绝对防御::技能_释放绝对防御(Entity* haveSkillMonster, Entity* DamageMonster) {
    auto c = Begin(*this, haveSkillMonster, DamageMonster);
    if (!c) return;
    Amounts a = shown(*c, P_i(*c), H_i(*c), T_i(*c));
    Strike(*c, a, Hit::MagicColoured, {.none = [&] {
        float shield = c->caster->MonShield;
        // An existing shield sets the size: 1000 at level 20 gives 1200, limited to 200000.
        // Without one the product would be zero, so the level alone counts: 160 at level 20.
        float s = shield > 0 ? std::min(shield * (1 + 0.01f * float(c->lv)), 200000.0f) : 8 * float(c->lv);
        float shownShield = c->caster->GetShieldValue(s);
        c->caster->GetShield(s);
        shieldMessage(*c, shownShield);
    }});
}
