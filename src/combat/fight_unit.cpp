/*
 * Builds a fighter's stats from a table row and its level, and carries out the changes of life,
 * mana and shield that battle code asks for. Most operations come in pairs: a Value method works
 * out the number without touching the fighter, and its partner applies the change. Physical and
 * magic hits share defendedHit, while true damage skips defence but still meets the shield. Heals
 * and hits also report their number to BattleFeedback. Buffs are looked up by name at the moment
 * of each calculation, so the same call can give another result once a buff comes or goes.
 */
#include "combat/fight_unit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "combat/battle_feedback.h"
#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/fighter_lists.h"
#include "combat/monster_manager.h"
#include "core/data_records.h"
#include "core/run_place.h"
#include "engine/entity.h"
#include "engine/text_format.h"

namespace {
// value = (b + g·L) + ⟦g·L·L·0.003⟧, single precision in this order.
float grow(float b, float g, int L) {
    // Only the quadratic term is rounded; a fraction in the linear part stays. With b = 100, g =
    // 10 and L = 20 the linear part is 300 and the term 12, which gives 312.
    float fl = float(L);
    float linear = b + g * fl;
    float gl = g * fl;
    float gll = gl * fl;
    float term = gll * 0.003f;
    return linear + RoundHalfEven(term);
}

// A list of entries made above combat, linked in the dump as the components
// their kind says they are.
template <class T, class Kind>
class EntryListRef final : public ListRef {
public:
    EntryListRef(std::vector<T*>& list, const Kind* kind) : list_(list), kind_(kind) {}
    size_t Size() const override { return list_.size(); }
    // Growing the list fills it with null pointers, which is why Element checks an entry before
    // asking the kind about it.
    void Resize(size_t n) override { list_.resize(n); }
    void Element(size_t i, FieldVisitor& v) override {
        std::string spare;
        v.ComponentLink(IndexName(i, spare), list_[i] && kind_ ? kind_->AsComponent(list_[i]) : nullptr);
    }

private:
    std::vector<T*>& list_;
    const Kind* kind_;
};
}  // namespace

void FightUnit::monsterGetData(int monster_id) { ApplyRow(MonsterManager::findMonsterData(monster_id)); }

void FightUnit::ApplyRow(const MonData& r) {
    // LV must be set before this runs, as every grown stat and both experience values come from
    // it. Current and maximum life share one growth rate, so they differ only by what the row's
    // base values differ.
    int L = LV;
    Name = r.monName;
    Hp = grow(r.monHp, r.growHp, L);
    MaxHp = grow(r.MaxHp, r.growHp, L);
    Mp = grow(r.monMp, r.growMp, L);
    MaxMp = grow(r.MaxMp, r.growMp, L);
    PhysicalAtk = grow(r.monPhysicalAtk, r.growPhysicalAtk, L);
    PhysicalDef = grow(r.monPhysicalDef, r.growPhysicalDef, L);
    MagicAtk = grow(r.monMagicAtk, r.growMagicAtk, L);
    MagicDef = grow(r.monMagicDef, r.growMagicDef, L);
    needExp = NeedExpAt(L);
    int difficulty = RunPlace::Difficulty();
    // Stops at the int limit: endless levels grow with the floor and have no top.
    int64_t drop = int64_t(L) + 10;
    // Level 30 at difficulty 2 gives (30 + 10) * 3 = 120; below difficulty 1 it stays 40.
    if (difficulty >= 1) drop = drop * (difficulty + 1);
    DropExp = int(std::clamp<int64_t>(drop, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    isLock = r.isLock;
}

float FightUnit::NeedExpAt(int L) {
    // Products in 64 bits: an endless floor in the thousands gives levels past int / 11.
    auto times = [L](int k) { return float(int64_t(k) * L); };
    // The steps add up instead of replacing each other. Level 30 pays 11 + 2 + 3 = 16 times its
    // level, 480; level 100 pays 11 + 2 + 7 * 3 + 4 = 38 times, 3800.
    float e = times(11);
    if (L >= 20) e = e + times(2);
    for (int t : {30, 40, 50, 60, 70, 80, 90})
        if (L >= t) e = e + times(3);
    if (L >= 100) e = e + times(4);
    if (L >= 110) e = e + times(6);
    if (L >= 120) e = e + RoundHalfEven(float(L) / 10.0f);
    for (int t : {150, 300, 500, 800})
        if (L >= t) e = e + times(10);
    return e;
}

void FightUnit::承受普通攻击(Entity*) {}

bool FightUnit::hasBuff(const char* name) const {
    // Asked every frame: a fighter without buffs has none of them.
    return !mon_buff_list.empty() && BuffManager::instance && BuffManager::instance->FindBuffByName(name, entity);
}

void FightUnit::regenerateDue(float& lifeTimer, float& manaTimer, float lifeAmount) {
    // The two timers are tested again because the caller enters when either one is due. A timer
    // goes back to zero only when its step was made, so the other keeps its count.
    if (lifeTimer >= 1 && Hp < MaxHp) {
        ReplyHp(lifeAmount);
        lifeTimer = 0;
    }
    if (manaTimer >= 1 && Mp < MaxMp) {
        ReplyMp(MaxMp * 0.01f);
        // This is a second reply on top of the first, each rounded by itself: with MaxMp 300 it is
        // 3 + 12.
        if (hasBuff("冥想")) ReplyMp(MaxMp * 0.04f);
        manaTimer = 0;
    }
}

void FightUnit::burnStep(float& timer, float dt) {
    // Without the buff the timer stands still, so a part of a second left from one burn counts
    // towards the next.
    if (!hasBuff("燃烧")) return;
    timer += dt;
    if (timer >= 1) {
        // Taken straight from Hp: neither shield nor defence lowers it, and no hit is reported to
        // BattleFeedback.
        Hp -= RoundHalfEven(MaxHp * 0.01f);
        timer = 0;
    }
}

FightUnit* FightUnit::opponent(Entity* e) {
    if (!e || e->destroyed) return nullptr;
    // The found unit is kept until the entity changes or the component is removed. A failed lookup
    // is not kept, so an entity without a unit is asked again on each call.
    if (e != opponentOf_ || !opponent_ || opponent_->removed) {
        opponentOf_ = e;
        opponent_ = e->GetComponent<FightUnit>();
    }
    return opponent_;
}

// Reads lv_text without a check; showLevel, which calls it, has made sure there is a label.
void FightUnit::writeLevel() { lv_text->text = Format("LV. {0}", LV); }

void FightUnit::ClearBuff() { BuffManager::ClearBuffsOf(entity); }

bool FightUnit::IsPlayerSide() const { return entity && entity->tag == "Player"; }

float FightUnit::ShownHp() const {
    auto* fm = FightManager::instance;
    // Only the shown number becomes zero; Hp itself is left as it is.
    return fm && fm->fightType == FightType::gameOver && IsPlayerSide() ? 0.0f : Hp;
}

float FightUnit::ReplyHpValue(float addhp) {
    float a = addhp;
    // The buffs multiply in this order and do not cancel out: 100 becomes 140 with the first, then
    // 84 with the second. Rounding comes once, at the end.
    if (hasBuff("复苏")) a = a * 0.4f + a;
    if (hasBuff("腐败")) a = a + a * -0.4f;
    return RoundHalfEven(a);
}

// The floating number of a hit or a heal is the number its log line gives
// (the same value function), not the change of life it rounds to.
void FightUnit::ReplyHp(float addhp) {
    float healed = ReplyHpValue(addhp);
    Hp += healed;
    BattleFeedback::Hit(*this, HitKind::Heal, healed);
}

float FightUnit::ReplyMpValue(float addmp) { return RoundHalfEven(addmp); }

void FightUnit::ReplyMp(float addmp) { Mp += RoundHalfEven(addmp); }

float FightUnit::defendedHit(float x, float D, bool apply) {
    // The shield takes its part first, then defence D, then the hook changes what is left. With x
    // = 50, shield 20 and D = 10, the hook receives 20. A hit the shield holds completely returns
    // 0 and costs no life.
    float shield = MonShield;
    if (shield != 0) {
        if (x <= shield) {
            if (apply) MonShield = shield - x;
            return 0;
        }
        x = x - shield;
        if (apply) MonShield = 0;
    }
    // A hit that gets past the shield but not past the defence still costs one life, and the hook
    // is not asked.
    if (x <= D) {
        if (apply) Hp = Hp - 1;
        return 1;
    }
    x = x - D;
    // Runs for previews too, whatever `apply` says, so that both calls give the hook's number. The
    // result is returned unrounded, while Hp loses the rounded value.
    x = fight_hooks::HitTaken(*this, x);
    if (apply) Hp = Hp - RoundHalfEven(x);
    return x;
}

float FightUnit::takePhysicalDamageValue(float atk) { return defendedHit(atk, PhysicalDef + ExtraPhysicalDef, false); }
void FightUnit::takePhysicalDamage(float atk) {
    BattleFeedback::Hit(*this, HitKind::Physical, defendedHit(atk, PhysicalDef + ExtraPhysicalDef, true));
}
float FightUnit::takeMagicDamageValue(float atk) { return defendedHit(atk, MagicDef + ExtraMagicDef, false); }
void FightUnit::takeMagicDamage(float atk) {
    BattleFeedback::Hit(*this, HitKind::Magic, defendedHit(atk, MagicDef + ExtraMagicDef, true));
}

float FightUnit::takeTrueDamageValue(float x) {
    if (MonShield == 0) return x;
    if (x <= MonShield) return 0;
    return x - MonShield;
}

void FightUnit::takeTrueDamage(float x) {
    // Must be worked out before the branches below, which change the MonShield it reads.
    float shown = takeTrueDamageValue(x);
    if (MonShield == 0) {
        Hp = Hp - RoundHalfEven(x);
    } else if (x <= MonShield) {
        MonShield = MonShield - x;
    } else {
        // The shield is subtracted here before the next line clears it; the other way round the
        // whole hit would reach Hp.
        Hp = Hp - RoundHalfEven(x - MonShield);
        MonShield = 0;
    }
    BattleFeedback::Hit(*this, HitKind::True, shown);
}

float FightUnit::GetShieldValue(float shield) {
    float s = shield;
    // Here each 40 % share is rounded before it is added or taken: 100 becomes 140, then 140 - 56
    // = 84 with both buffs.
    if (hasBuff("坚盾")) s = RoundHalfEven(s * 0.4f) + s;
    if (hasBuff("碎盾")) s = s - RoundHalfEven(s * 0.4f);
    return RoundHalfEven(s);
}

void FightUnit::GetShield(float shield) { MonShield += GetShieldValue(shield); }

// What ReduceMp would really take: a cost of 50 against 30 mana gives 30, and ReduceMp then leaves
// 0.
float FightUnit::ReduceMpValue(float reduce_mp) { return reduce_mp < Mp ? reduce_mp : Mp; }

void FightUnit::ReduceMp(float reduce_mp) {
    if (reduce_mp >= Mp) Mp = 0;
    else Mp = Mp - reduce_mp;
}

void FightUnit::Reflect(FieldVisitor& v) {
    FIELD(ID);
    FIELD(Name);
    FIELD(LV);
    FIELD(Hp);
    FIELD(MaxHp);
    FIELD(Mp);
    FIELD(MaxMp);
    FIELD(PhysicalAtk);
    FIELD(PhysicalDef);
    FIELD(MagicAtk);
    FIELD(MagicDef);
    FIELD(Exp);
    FIELD(needExp);
    FIELD(DropExp);
    FIELD(isLock);
    FIELD(talentGird);
    FIELD(skillGird);
    FIELD(relicsGird);
    // The adapter holds a reference to the fighter's own vector, so resizing through it changes
    // the fighter. With no kind installed, its entries are visited as null links.
    EntryListRef talents(mon_talent_list, fighter_lists::talents);
    v.List("mon_talent_list", talents);
    EntryListRef skills(mon_skill_list, fighter_lists::skills);
    v.List("mon_skill_list", skills);
    FIELD(mon_relics_list);
    FIELD(mon_buff_list);
    FIELD(ExtraAtkSpeed);
    FIELD(ExtraPhysicalAtk);
    FIELD(ExtraPhysicalDef);
    FIELD(ExtraMagicAtk);
    FIELD(ExtraMagicDef);
    FIELD(MonShield);
}
