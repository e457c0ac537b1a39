/*
 * Holds the formulas of the fighters' talents and the table that decides when they act in a
 * battle. Reset clears the clocks and the per-battle counters; after that Tick walks the table for
 * one fighter, finds the first talent of each row's name, and runs the row's effect when its clock
 * or trigger allows. Damage reduction, splitting and rebirth stand outside the table and answer
 * the hit and death hooks instead. Clocks live on the fighter and layer counts on the talent, so
 * the hook object itself keeps no battle state. TalentShape adds the part outside battles: label,
 * click and reuse on a load.
 */
#include "talents/talent_catalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "combat/buff_manager.h"
#include "combat/fight_hooks.h"
#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "combat/fighter_lists.h"
#include "core/run_place.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "relics/relics_manager.h"
#include "talents/talent_manager.h"
#include "ui/mes_manager.h"

namespace {
// Gives nullptr for a missing entity, a destroyed one and one without a FightUnit, so the formulas
// below need a single check per fighter.
FightUnit* fighterOf(Entity* e) { return e && !e->destroyed ? e->GetComponent<FightUnit>() : nullptr; }
void say(const std::string& text) {
    if (auto* fm = FightManager::instance) fm->ShowFightMes(text);
}
bool isPlayer(const FightUnit* f) { return f && f->IsPlayerSide(); }
std::string battleMonsterName() {
    auto* fm = FightManager::instance;
    auto* m = fm ? fighterOf(fm->Monster) : nullptr;
    return m ? m->Name : std::string();
}
// Whether the owner holds a relic of that name.
bool holdsRelic(const FightUnit* f, const char* name) { return RelicsManager::Holds(f, name); }
void addBuff(const char* name, Entity* on, float time) {
    if (auto* buffs = BuffManager::instance; buffs && on) buffs->AddBuffByName(name, on, time);
}
}  // namespace

// ---- the shared shape ----

void TalentShape::setUp() {
    // A second run would add another click listener and open the popup twice. Refit also reads
    // this flag to tell whether the label exists yet.
    if (setUp_) return;
    setUp_ = true;
    initTalent();
    if (!entity->children.empty()) Lv_name = entity->children.front()->GetComponent<Text>();
    // Written here and whenever the level changes (only the mimic space changes it).
    ShowLevel();
    onclick = GetComponent<Button>();
    if (onclick) onclick->AddListener([this] { showTalent(); });
}

// Does nothing without a label. The shown level and name are remembered together because Refit can
// change either of them.
void TalentShape::ShowLevel() {
    // Formatted only when the level or the name changed, as the skills' labels.
    if (!Lv_name || (shownLv_ == talentLV && shownName_ == talentName)) return;
    shownLv_ = talentLV;
    shownName_ = talentName;
    Lv_name->text = Format("【LV.{0} {1}】", talentLV, talentName);
}

bool TalentShape::Refit(const TalentBase& tmpl, int lv, Entity* owner) {
    // Of this very type, so a shape as well (told without a cast: hundreds per load).
    if (!fighter_lists::SameTypeName(TypeName(), tmpl.TypeName())) return false;
    // Valid only after the type name matched above, since static_cast checks nothing itself.
    auto* shape = static_cast<const TalentShape*>(&tmpl);
    // Has to come before the assignments below: on a refusal the function returns with the shared
    // fields untouched.
    if (!takeOwnState(*shape)) return false;
    PointMonster = owner;
    talentID = tmpl.talentID;
    talentName = tmpl.talentName;
    talentLV = lv;
    talentDes = tmpl.talentDes;
    talentPiece = tmpl.talentPiece;
    // One not yet set up reads the table and writes its label at its first frame, as a new one does.
    if (setUp_) {
        // The table's texts replace the template's ones, and the label follows because it is made
        // from the name.
        initTalent();
        ShowLevel();
    }
    return true;
}

void TalentShape::Reflect(FieldVisitor& v) {
    TalentBase::Reflect(v);
    FIELD(Lv_name);
}

// ---- monster talents ----

void 水史莱姆_分裂::分裂天赋方法() {
    // Sets life to a share of the maximum instead of adding to it: level 50 gives 10 + 10 = 20
    // percent, so 200 of 1000. A use is spent only when the effect happens.
    auto* o = fighterOf(PointMonster);
    if (!o || 可分裂次数 <= 0) return;
    o->Hp = RoundHalfEven(o->MaxHp * (10 + 0.2f * float(talentLV)) * 0.01f);
    if (isPlayer(o)) {
        o->Hp += talent_hearts::Of(101);
        Log::Debug("水史莱姆之心_101执行成功");
    }
    可分裂次数 -= 1;
    say(o->Name + " <color=yellow>触发了分裂天赋</color>");
}

void 水史莱姆_分裂::Reflect(FieldVisitor& v) {
    TalentShape::Reflect(v);
    FIELD(可分裂次数);
    FIELD(可分裂上限);
}

// Returns the damage that is left: level 50 takes off 10 + 10 = 20 percent, so 200 becomes 160.
float 迷城幽灵_虚无::虚无天赋方法(float damage) {
    return RoundHalfEven((1 - (0.1f + 0.002f * float(talentLV))) * damage);
}

// Works out the amount; the table row moves the experience. Level 10 gives 25, and with the relic
// at difficulty 1 it becomes 25 + 12 * 2 = 49, as half of 25 is cut to 12.
int 宝箱怪_贪婪::贪婪天赋方法() {
    int amount = 2 * talentLV + 5;
    auto* o = fighterOf(PointMonster);
    if (holdsRelic(o, "窃贼手套")) {
        int difficulty = RunPlace::Difficulty();
        amount = amount + (amount / 2) * (difficulty + 1);
        if (isPlayer(o)) say("<color=yellow>--你触发窃贼手套，获得额外经验值！</color>");
    }
    return amount;
}

// Takes the opponent, not the owner, so a target that isn't the player means the player holds the
// talent and the heart bonus counts. Level 20 removes 5 + 10 = 15 defence per layer, for at most
// ten layers a battle.
void 蓝沼蛙_酸液::酸液天赋方法(Entity* damageMonster) {
    auto* opp = fighterOf(damageMonster);
    if (!opp || 酸液层数 > 9) return;
    // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
    opp->ExtraPhysicalDef -= float(talentLV / 4 + 10);
    if (!isPlayer(opp)) {
        opp->ExtraPhysicalDef -= talent_hearts::Of(104);
        say(Format("<color=yellow>--你使用酸液腐蚀了{0}的护甲,--第{1}层！</color>", battleMonsterName(), 酸液层数 + 1));
    } else {
        say(Format("<color=yellow>--{0}使用酸液腐蚀了你的护甲,--第{1}层！</color>", battleMonsterName(), 酸液层数 + 1));
    }
    酸液层数 += 1;
}

void 蓝沼蛙_酸液::Reflect(FieldVisitor& v) {
    TalentShape::Reflect(v);
    FIELD(酸液层数);
}

// Returns the amount without healing; the table row applies it. Level 50 with 1000 maximum life
// gives 6 percent, 60, plus a flat 320, so 380. Without an owner it is 0.
float 木乃伊_生机::生机天赋方法() {
    auto* o = fighterOf(PointMonster);
    if (!o) return 0;
    float tl = float(talentLV);
    return (3 + 0.06f * tl) * 0.01f * o->MaxHp + float(6 * talentLV + 20);
}

// The state lasts 1.5 seconds plus 0.02 per level, so 2 seconds at level 25.
void 迷城骷髅_震慑::震慑天赋方法(Entity* monster) { addBuff("震慑", monster, 1.5f + 0.02f * float(talentLV)); }

void 剧毒丧尸_毒雾::毒雾天赋方法(Entity* mon) {
    auto* opp = fighterOf(mon);
    if (!opp) return;
    // Assigns the field, so an earlier bonus in it is replaced. The fighter's level lowers the
    // last factor down to 1, reached at level 100: talent level 20 against a level 50 fighter
    // gives -0.5 * 1.2 * 1.5 = -0.9.
    opp->ExtraAtkSpeed = -0.5f * (1 + 0.01f * float(talentLV)) * std::max(2 - 0.01f * float(opp->LV), 1.0f);
}

// Level 23 adds 23 / 5 + 5 = 9 to both defences per layer, up to ten layers. The counter rises
// after the message, which is why the text shows it plus one.
void 金刚猪_猪皮::猪皮天赋方法(Entity* go) {
    auto* o = fighterOf(go);
    if (!o || 猪皮层数 > 9) return;
    // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
    float a = float(talentLV / 5 + 5);
    o->ExtraPhysicalDef += a;
    o->ExtraMagicDef += a;
    if (isPlayer(o)) {
        o->ExtraPhysicalDef += talent_hearts::Of(108);
        o->ExtraMagicDef += talent_hearts::Of(108);
        say(Format("<color=yellow>--你触发了<{0}>，护甲魔抗提升，--第{1}层！</color>", talentName, 猪皮层数 + 1));
    } else {
        say(Format("<color=yellow>--{0}触发了<{1}>，护甲魔抗提升，--第{2}层！</color>", o->Name, talentName,
                   猪皮层数 + 1));
    }
    猪皮层数 += 1;
}

void 金刚猪_猪皮::Reflect(FieldVisitor& v) {
    TalentShape::Reflect(v);
    FIELD(猪皮层数);
}

// Changes both fighters, whoever owns the talent: level 10 gives each 130 attack and takes 70
// defence. If both sides hold it, each side's row fires once and the changes add up.
void 牛头人_纯爱::纯爱天赋方法() {
    auto* fm = FightManager::instance;
    if (!fm) return;
    for (FightUnit* f : {fighterOf(fm->Monster), fighterOf(fm->Player)}) {
        if (!f) continue;
        f->ExtraPhysicalAtk += float(3 * talentLV + 100);
        f->ExtraPhysicalDef -= float(2 * talentLV + 50);
    }
}

void 血眼狼人_猩红::猩红天赋方法(Entity* self) {
    auto* o = fighterOf(self);
    if (!o) return;
    // The result is what must be taken from x to leave x divided by the talent's factor: fighter
    // level 50 and talent level 100 give 1.5 - 1.5 / 3 = 1.
    float x = 2 - 0.01f * float(o->LV);
    o->ExtraAtkSpeed = x - x / (1.5f + 0.015f * float(talentLV));
}

// The level factor is a real fraction for the player and whole steps of 50 for a monster. Attack
// 100 at level 75 gives the player 250 + 150 = 400 before the heart bonus, and a monster 200 + 150
// = 350.
void 蜥蜴战士_撕咬::撕咬天赋方法(Entity* haveTalentMonster, Entity* damageMonster) {
    auto* o = fighterOf(haveTalentMonster);
    auto* opp = fighterOf(damageMonster);
    if (!o || !opp) return;
    float tl = float(talentLV);
    float atk = o->PhysicalAtk + o->ExtraPhysicalAtk;
    float d = isPlayer(o) ? RoundHalfEven(atk * (1 + tl / 50) + 2 * tl) + talent_hearts::Of(111)
                          // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
                          : RoundHalfEven(atk * float(1 + talentLV / 50) + 2 * tl);
    // Asked before the hit lands, whereas the healed amount below is asked after the healing;
    // moving either call can change the number in the message.
    float shown = opp->takePhysicalDamageValue(d);
    opp->takePhysicalDamage(d);
    float h = (3 + 0.04f * tl) * 0.01f * o->MaxHp;
    o->ReplyHp(h);
    float healed = o->ReplyHpValue(h);
    if (isPlayer(o))
        say(Format("<color=yellow>--你使用<{0}>，对{1}造成了{2}点物理伤害，并恢复了{3}生命值！</color>", talentName,
                   opp->Name, shown, healed));
    else
        say(Format("<color=yellow>--{0}使用<{1}>，对你造成了{2}点物理伤害，并恢复了{3}生命值！</color>", o->Name,
                   talentName, shown, healed));
}

// Level 5 gives 50 + 30 = 80, plus the heart bonus for the player. The shown value is asked before
// the shield goes up.
void 鱼人_气泡::气泡天赋方法(Entity* haveTalentMonster, Entity*) {
    auto* o = fighterOf(haveTalentMonster);
    if (!o) return;
    float s = float(10 * talentLV + 30);
    if (isPlayer(o)) s += talent_hearts::Of(112);
    float shown = o->GetShieldValue(s);
    o->GetShield(s);
    if (isPlayer(o)) say(Format("<color=yellow>--你使用<{0}>，获得了{1}点护盾！</color>", talentName, shown));
    else say(Format("<color=yellow>--{0}使用<{1}>，获得了{2}点护盾！</color>", o->Name, talentName, shown));
}

void 触须蘑菇_寄生::寄生天赋方法(Entity* haveTalentMonster, Entity* damageMonster) {
    auto* o = fighterOf(haveTalentMonster);
    auto* opp = fighterOf(damageMonster);
    if (!o || !opp) return;
    // A higher talent level or a level lead over the opponent shortens the time, and a lower owner
    // level lengthens it. Talent level 50 with owner 30 against 20 gives 100 - 20 - 10 = 70
    // seconds.
    float t = RoundHalfEven(100 - 0.4f * float(talentLV) - float(o->LV - opp->LV));
    addBuff("寄生", damageMonster, t);
    if (isPlayer(o))
        say(Format("<color=yellow>--你对{0}使用了<{1}>，孢子成长所需时间：{2}秒！</color>", opp->Name, talentName, t));
    else
        say(Format("<color=yellow>--{0}对你使用了<{1}>，孢子成长所需时间：{2}秒！</color>", o->Name, talentName, t));
}

// The player's heart counts as a share of MagicAtk, not as a flat bonus. It uses the attack
// without its extra part, so earlier layers don't feed later ones. Level 30 gives 7 + 15 = 22
// before that share.
void 洞穴蜘蛛_捕食::捕食天赋方法(Entity* haveTalentMonster, Entity*) {
    auto* o = fighterOf(haveTalentMonster);
    if (!o || 捕食层数 > 9) return;
    if (isPlayer(o)) {
        // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
        float b = float(talentLV / 4 + 15) + o->MagicAtk * talent_hearts::Of(114);
        // The gain is rounded here, while the message shows the unrounded amount.
        o->ExtraMagicAtk += RoundHalfEven(b);
        say(Format("<color=yellow>--你使用了<{0}>，魔法攻击立提升：{1}，--第{2}层！</color>", talentName, b,
                   捕食层数 + 1));
    } else {
        int amount = talentLV / 4 + 15;
        o->ExtraMagicAtk += float(amount);
        say(Format("<color=yellow>--{0}使用了<{1}>，魔法攻击立提升：{2}，--第{3}层！</color>", o->Name, talentName,
                   amount, 捕食层数 + 1));
    }
    捕食层数 += 1;
}

void 洞穴蜘蛛_捕食::Reflect(FieldVisitor& v) {
    TalentShape::Reflect(v);
    FIELD(捕食层数);
}

void 红尾蜂_蜂刺::蜂刺天赋方法(Entity* haveTalentMonster, Entity* damageMonster) {
    auto* o = fighterOf(haveTalentMonster);
    auto* opp = fighterOf(damageMonster);
    if (!o || !opp) return;
    // Half the owner's maximum life is both the main part of the damage and the price. With 1000
    // life at level 20 the opponent is dealt 600 and the owner loses 500.
    float a = RoundHalfEven(0.5f * o->MaxHp);
    float t = a + float(5 * talentLV);
    float shown = opp->takeTrueDamageValue(t);
    opp->takeTrueDamage(t);
    if (isPlayer(o))
        say(Format("<color=yellow>--你使用<{0}>对{1}造成了{2}点真实伤害！</color>", talentName, opp->Name, shown));
    else say(Format("<color=yellow>--{0}使用<{1}>对你造成了{2}点真实伤害！</color>", o->Name, talentName, shown));
    // Paid straight from life, past the damage functions, and only after the hit. An owner with
    // less than half its life left falls below zero.
    o->Hp -= a;
}

void 石巨人_石肤::石肤天赋方法(Entity* haveTalentMonster, Entity*) {
    auto* o = fighterOf(haveTalentMonster);
    if (!o || 石肤层数 > 9) return;
    // Rounds the quarter level, unlike the whole steps of 捕食: level 11 gives 2.75, so 3 + 15 = 18,
    // where whole steps would give 17.
    float a = RoundHalfEven(0.25f * float(talentLV)) + 15;
    if (isPlayer(o)) a += talent_hearts::Of(116);
    o->ExtraPhysicalDef += a;
    if (isPlayer(o))
        say(Format("<color=yellow>--你使用了<{0}>，护甲提示提升：{1}，--第{2}层！</color>", talentName, a, 石肤层数 + 1));
    else
        say(Format("<color=yellow>--{0}使用了<{1}>，护甲提示提升：{2}，--第{3}层！</color>", o->Name, talentName, a,
                   石肤层数 + 1));
    石肤层数 += 1;
}

void 石巨人_石肤::Reflect(FieldVisitor& v) {
    TalentShape::Reflect(v);
    FIELD(石肤层数);
}

// Debuffs go first, then 3 percent of maximum life plus 0.04 per level is restored: level 50 with
// 2000 life gives 100. Without a BuffManager the healing still happens.
void 石像鬼_免疫::免疫天赋方法(Entity* haveTalentMonster, Entity*) {
    auto* o = fighterOf(haveTalentMonster);
    if (!o) return;
    if (auto* buffs = BuffManager::instance) buffs->clearAllDebuff(haveTalentMonster);
    float h = (3 + 0.04f * float(talentLV)) * 0.01f * o->MaxHp;
    o->ReplyHp(h);
    float healed = o->ReplyHpValue(h);
    if (isPlayer(o))
        say(Format("<color=yellow>--你使用<{0}>清除了自身全部异常状态并回复了{1}点生命值！</color>", talentName, healed));
    else
        say(Format("<color=yellow>--{0}使用<{1}>清除了自身全部异常状态并回复了{2}点生命值！</color>", o->Name,
                   talentName, healed));
}

// Attack 100 at level 50 gives 200 + 200 = 400, doubled to 800 against a shield.
void 魔王护卫_粉碎::粉碎天赋方法(Entity* haveTalentMonster, Entity* damageMonster) {
    auto* o = fighterOf(haveTalentMonster);
    auto* opp = fighterOf(damageMonster);
    if (!o || !opp) return;
    float tl = float(talentLV);
    float d = RoundHalfEven((o->PhysicalAtk + o->ExtraPhysicalAtk) * (1 + 0.02f * tl) + 4 * tl);
    // The shield has to be looked at before the hit. The player's heart bonus counts only in this
    // case, and is added after the doubling.
    if (opp->MonShield > 0) d = isPlayer(o) ? 2 * d + talent_hearts::Of(118) : 2 * d;
    float shown = opp->takePhysicalDamageValue(d);
    opp->takePhysicalDamage(d);
    if (isPlayer(o))
        say(Format("<color=yellow>--你使用<{0}>，对{1}造成了{2}点物理伤害！</color>", talentName, opp->Name, shown));
    else say(Format("<color=yellow>--{0}使用<{1}>，对你造成了{2}点物理伤害！</color>", o->Name, talentName, shown));
}

// ---- demon-king talents ----

void T_100_收割::收割天赋方法(Entity*, Entity* damageMonster) {
    // The player dies on its next frame unless a revival keeps it.
    if (auto* opp = fighterOf(damageMonster)) opp->Hp = -1;
}

void T_101_善战::善战天赋方法(Entity* haveTalentMonster, Entity*) {
    auto* o = fighterOf(haveTalentMonster);
    if (!o) return;
    // Each use takes 3 percent of the attack without its extra part, so the gain stays the same
    // each time: 200 attack gives 6. No layer limit applies here.
    o->ExtraPhysicalAtk += RoundHalfEven(0.03f * o->PhysicalAtk);
    o->ExtraMagicAtk += RoundHalfEven(0.03f * o->MagicAtk);
    o->ReplyHp(0.03f * o->MaxHp);
    say("<color=yellow>--" + o->Name + "使用了<" + talentName + ">，提升了攻击力，并回复了血量！</color>");
}

void T_102_重生::重生天赋方法() {
    auto* o = fighterOf(PointMonster);
    if (!o || 可重生次数 <= 0) return;
    o->Hp = o->MaxHp;
    // Counted down before the message, which shows the uses that are left.
    可重生次数 -= 1;
    say(Format("{0} <color=yellow>触发了重生天赋</color>,剩余{1}次！", o->Name, 可重生次数));
}

void T_102_重生::Reflect(FieldVisitor& v) {
    TalentShape::Reflect(v);
    FIELD(可重生次数);
    FIELD(可重生上限);
}

void T_103_魔眼::魔眼天赋方法(Entity* haveTalentMonster, Entity* damageMonster) {
    auto* o = fighterOf(haveTalentMonster);
    if (!o) return;
    addBuff("时间暂停", damageMonster, 2);
    say("<color=yellow>--" + o->Name + "对你发动了<" + talentName + ">！</color>");
}

void T_104_龙焰::龙焰天赋方法(Entity* haveTalentMonster, Entity* damageMonster) {
    auto* o = fighterOf(haveTalentMonster);
    auto* opp = fighterOf(damageMonster);
    if (!o || !opp) return;
    // A tenth of the opponent's maximum life, whatever the talent's level.
    float t = 0.1f * opp->MaxHp;
    opp->takeTrueDamage(t);
    float shown = opp->takeTrueDamageValue(t);  // read after the hit
    say(Format("<color=yellow>--{0}对你发动了<{1}>造成了{2}点真实伤害！</color>", o->Name, talentName, shown));
}

void T_105_霸气::霸气天赋方法(Entity* haveTalentMonster, Entity*) {
    auto* o = fighterOf(haveTalentMonster);
    if (!o) return;
    float s = 0.1f * o->MaxHp;
    o->GetShield(s);
    float shown = o->GetShieldValue(s);  // read after the shield is up
    say(Format("<color=yellow>--{0}对你发动了<{1}>获得的了{2}点护盾！</color>", o->Name, talentName, shown));
}

// ---- when the talents act in a battle ----

namespace {
using fight_hooks::Side;
// Sides are used as bits, so a row can name one side or both and Tick can test it with a single
// mask.
constexpr unsigned kPlayer = unsigned(Side::player), kMonster = unsigned(Side::monster), kBoth = kPlayer | kMonster;

// What one talent does in a battle frame: its clock, its trigger and the call of its formula.
struct Row {
    // Compared with the talent's name through nameKey, so it must be one to seven bytes long and
    // not be used by another row.
    const char* name;
    // Seconds between two effects while the talent is held; 0: once a battle.
    float period;
    // A fighter on a side not named here neither runs the row nor shows its clock in the dump,
    // even if it holds the talent.
    unsigned sides;
    // The fighter's counter as the state dump names it.
    const char* clock;
    // The fighter's first talent of the row's name as the row's kind, or none.
    TalentBase* (*held)(TalentBase* first);
    // The trigger beyond the clock, or none.
    bool (*ready)(const FightUnit& self, const FightUnit& foe);
    // Must be set in each row, as must held, because Tick calls both without a check; only ready
    // may be null.
    void (*act)(TalentBase& t, FightUnit& self, FightUnit& foe, bool player);
};
// As TalentManager::FindTalent: the first talent of a name counts, if it is of the kind.
template <class T>
TalentBase* heldAs(TalentBase* first) {
    // Tick passes in nullptr when no talent has the row's name, and relies on getting nullptr back
    // for that and for a talent of another kind.
    return ComponentCast<T>(first);
}
// An unchecked cast: it holds because Tick runs a row's effect only on a talent that the row's
// held function accepted, so both must name the same kind.
template <class T>
T& as(TalentBase& t) {
    return static_cast<T&>(t);
}

// The order of effects in a frame is the order of the rows.
const Row kRows[] = {
    {"贪婪", 7, kBoth, "贪婪天赋计时器", heldAs<宝箱怪_贪婪>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool player) {
         int g = as<宝箱怪_贪婪>(t).贪婪天赋方法();
         // The heart bonus goes to the player on top; the opponent loses just the plain amount,
         // which is also the number in the message.
         self.Exp += float(g);
         if (player) self.Exp += talent_hearts::Of(103);
         foe.Exp -= float(g);
         if (player) say(Format("<color=yellow>--你窃取了{0}{1}点经验值！</color>", foe.Name, g));
         else say(Format("<color=yellow>--{0}窃取了你{1}点经验值！</color>", self.Name, g));
     }},
    {"酸液", 3, kBoth, "酸液天赋计时器", heldAs<蓝沼蛙_酸液>, nullptr,
     [](TalentBase& t, FightUnit&, FightUnit& foe, bool) { as<蓝沼蛙_酸液>(t).酸液天赋方法(foe.entity); }},
    {"生机", 5, kBoth, "生机天赋计时器", heldAs<木乃伊_生机>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit&, bool player) {
         float h = as<木乃伊_生机>(t).生机天赋方法();
         self.ReplyHp(player ? h + talent_hearts::Of(105) : h);
         // Keeps life at or below the maximum after the reply, heart bonus included.
         self.Hp = std::min(self.Hp, self.MaxHp);
         if (player) say(Format("<color=yellow>--你使用<生机>回复{0}点生命值！</color>", h));
         else say(Format("<color=yellow>--{0}使用<生机>回复{1}点生命值！</color>", self.Name, h));
     }},
    {"震慑", 10, kBoth, "震慑天赋计时器", heldAs<迷城骷髅_震慑>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool player) {
         as<迷城骷髅_震慑>(t).震慑天赋方法(foe.entity);
         if (player) say("<color=yellow>--你对" + foe.Name + "使用了<震慑>！</color>");
         else say("<color=yellow>--" + self.Name + "对你使用了<震慑>！</color>");
     }},
    {"毒雾", 0, kBoth, "毒雾释放器", heldAs<剧毒丧尸_毒雾>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool player) {
         as<剧毒丧尸_毒雾>(t).毒雾天赋方法(foe.entity);
         if (player) say("<color=yellow>--你开始释放<毒雾>！</color>");
         else say("<color=yellow>--" + self.Name + "开始释放<毒雾>！</color>");
     }},
    {"猪皮", 3, kBoth, "猪皮天赋计时器", heldAs<金刚猪_猪皮>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit&, bool) { as<金刚猪_猪皮>(t).猪皮天赋方法(self.entity); }},
    {"纯爱", 0, kBoth, "纯爱释放器", heldAs<牛头人_纯爱>, nullptr,
     [](TalentBase& t, FightUnit&, FightUnit&, bool) {
         as<牛头人_纯爱>(t).纯爱天赋方法();
         say("<color=yellow>--触发牛头人-纯爱天赋！！</color>");
     }},
    {"猩红", 0, kBoth, "猩红释放器", heldAs<血眼狼人_猩红>,
     [](const FightUnit&, const FightUnit& foe) { return foe.Hp < foe.MaxHp * 0.3f; },
     [](TalentBase& t, FightUnit& self, FightUnit&, bool player) {
         as<血眼狼人_猩红>(t).猩红天赋方法(self.entity);
         if (player) say("<color=yellow>--你触发猩红天赋,攻速提升！</color>");
         else say("<color=yellow>--" + self.Name + "触发猩红天赋,攻速提升！</color>");
     }},
    {"撕咬", 8, kBoth, "撕咬天赋计时器", heldAs<蜥蜴战士_撕咬>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<蜥蜴战士_撕咬>(t).撕咬天赋方法(self.entity, foe.entity); }},
    {"气泡", 7, kBoth, "气泡天赋计时器", heldAs<鱼人_气泡>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<鱼人_气泡>(t).气泡天赋方法(self.entity, foe.entity); }},
    {"寄生", 0, kBoth, "寄生释放器", heldAs<触须蘑菇_寄生>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<触须蘑菇_寄生>(t).寄生天赋方法(self.entity, foe.entity); }},
    {"捕食", 3, kBoth, "捕食天赋计时器", heldAs<洞穴蜘蛛_捕食>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<洞穴蜘蛛_捕食>(t).捕食天赋方法(self.entity, foe.entity); }},
    {"蜂刺", 0, kBoth, "蜂刺释放器", heldAs<红尾蜂_蜂刺>,
     [](const FightUnit& self, const FightUnit&) { return self.Hp <= self.MaxHp * 0.6f; },
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<红尾蜂_蜂刺>(t).蜂刺天赋方法(self.entity, foe.entity); }},
    {"收割", 0, kMonster, "收割释放器", heldAs<T_100_收割>,
     [](const FightUnit&, const FightUnit& foe) { return foe.Hp < foe.MaxHp * 0.2f; },
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) {
         as<T_100_收割>(t).收割天赋方法(self.entity, foe.entity);
         if (MesManager::instance) MesManager::instance->M_skill_box("<color=yellow>--把你的灵魂交给我！</color>");
     }},
    {"善战", 3, kMonster, "善战天赋计时器", heldAs<T_101_善战>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<T_101_善战>(t).善战天赋方法(self.entity, foe.entity); }},
    {"魔眼", 6, kMonster, "魔眼天赋计时器", heldAs<T_103_魔眼>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<T_103_魔眼>(t).魔眼天赋方法(self.entity, foe.entity); }},
    {"龙焰", 7, kMonster, "龙焰天赋计时器", heldAs<T_104_龙焰>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<T_104_龙焰>(t).龙焰天赋方法(self.entity, foe.entity); }},
    {"霸气", 7, kMonster, "霸气天赋计时器", heldAs<T_105_霸气>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<T_105_霸气>(t).霸气天赋方法(self.entity, foe.entity); }},
    {"石肤", 3, kBoth, "石肤天赋计时器", heldAs<石巨人_石肤>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<石巨人_石肤>(t).石肤天赋方法(self.entity, foe.entity); }},
    {"免疫", 15, kBoth, "免疫天赋计时器", heldAs<石像鬼_免疫>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<石像鬼_免疫>(t).免疫天赋方法(self.entity, foe.entity); }},
    {"粉碎", 10, kBoth, "粉碎天赋计时器", heldAs<魔王护卫_粉碎>, nullptr,
     [](TalentBase& t, FightUnit& self, FightUnit& foe, bool) { as<魔王护卫_粉碎>(t).粉碎天赋方法(self.entity, foe.entity); }},
};
// Sizes the keys, the first-talent array and the clocks, which all share the row's index.
constexpr size_t kRowCount = std::size(kRows);

// A short name as one number, so finding a talent's row is a few compares: the
// rows' names are two characters (six bytes). Longer names match no row.
uint64_t nameKey(std::string_view name) {
    if (name.size() > 7) return 0;
    // Starting from the length keeps names of different lengths apart. Seven bytes then fill the
    // number exactly, with the length in the top byte; "ab" becomes 0x026162. An empty name gives
    // 0, the same as no match.
    uint64_t k = name.size();
    // Without the cast a signed char above 127 would be widened with set bits and overwrite the
    // bytes before it.
    for (char c : name) k = k << 8 | uint8_t(c);
    return k;
}
// The first talent of each row's name on the fighter, in one walk over its list.
void firstOfEach(const FightUnit& f, TalentBase* (&first)[kRowCount]) {
    // Built on the first call and kept, as the rows are constant.
    static const auto keys = [] {
        std::array<uint64_t, kRowCount> k{};
        for (size_t i = 0; i < kRowCount; ++i) k[i] = nameKey(kRows[i].name);
        return k;
    }();
    std::fill(std::begin(first), std::end(first), nullptr);
    for (TalentBase* t : f.mon_talent_list) {
        if (!t) continue;
        uint64_t k = nameKey(t->talentName);
        // Key 0 stands for a name that can't match, so it must not be compared with the rows.
        if (!k) continue;
        for (size_t i = 0; i < kRowCount; ++i)
            if (keys[i] == k) {
                // Later talents of the same name are ignored, even if the first one proves to be
                // of the wrong kind.
                if (!first[i]) first[i] = t;
                break;
            }
    }
}

// Clocks are matched to rows by index alone. Reset empties the list, and the next call here fills
// it with fresh ones; the returned pointer is good only until the list is resized or cleared.
fight_hooks::Clock* clocksOf(FightUnit& f) {
    if (f.hookClocks.size() < kRowCount) f.hookClocks.resize(kRowCount);
    return f.hookClocks.data();
}
// A timed row counts only while its talent is held, fires at its period and starts again.
bool due(fight_hooks::Clock& c, float period, float dt) {
    // The first effect comes a full period after the start. Time past the period is dropped: with
    // period 3, 2.9 + 0.2 fires and restarts at 0, not at 0.1.
    c.seconds += dt;
    if (c.seconds < period) return false;
    c.seconds = 0;
    return true;
}

class TalentHooks final : public fight_hooks::Hook {
public:
    void Reset(FightUnit* player, FightUnit* monster) override {
        for (FightUnit* f : {monster, player})
            if (f) f->hookClocks.clear();
        // The per-battle counters of each kind, monster then player.
        auto* tm = TalentManager::instance;
        // The clocks above are cleared even when there is no manager to find the talents.
        if (!tm) return;
        // Lets one line name both the talent's kind, taken from the method pointer, and its reset;
        // a fighter that is missing or lacks the talent is skipped.
        auto each = [&]<class T>(const char* name, void (T::*reset)()) {
            for (FightUnit* f : {monster, player})
                if (auto* t = f ? tm->FindTalent<T>(name, f->entity) : nullptr) (t->*reset)();
        };
        each("分裂", &水史莱姆_分裂::初始化分裂技能);
        each("重生", &T_102_重生::初始化重生天赋);
        each("酸液", &蓝沼蛙_酸液::初始化酸液天赋);
        each("猪皮", &金刚猪_猪皮::初始化猪皮天赋);
        each("捕食", &洞穴蜘蛛_捕食::初始化捕食天赋);
        each("石肤", &石巨人_石肤::初始化石肤天赋);
    }

    void Tick(FightUnit& self, FightUnit& foe, Side side, float dt) override {
        // A fighter without talents costs one look at an empty list.
        if (self.mon_talent_list.empty()) return;
        fight_hooks::Clock* clocks = clocksOf(self);
        bool player = side == Side::player;
        TalentBase* first[kRowCount];
        // These pointers hold for this frame only and are looked up anew after each effect.
        firstOfEach(self, first);
        for (size_t i = 0; i < kRowCount; ++i) {
            const Row& r = kRows[i];
            if (!(r.sides & unsigned(side))) continue;
            TalentBase* t = r.held(first[i]);
            // Leaves before the clock moves, so a timed talent that is lost and regained goes on
            // from the seconds it had.
            if (!t) continue;
            fight_hooks::Clock& c = clocks[i];
            if (r.period > 0) {
                if (!due(c, r.period, dt)) continue;
            } else {
                // A trigger is asked again in each frame until it holds once, after which the row
                // rests until Reset.
                if (c.done || (r.ready && !r.ready(self, foe))) continue;
            }
            r.act(*t, self, foe, player);
            // Set once the effect was called, even if the formula found nothing to do.
            if (r.period == 0) c.done = true;
            // An effect may change what the fighter holds: the later rows look again.
            firstOfEach(self, first);
        }
    }

    // Hands the damage on unchanged when the fighter lacks the talent.
    float HitTaken(FightUnit& self, float x) override {
        if (auto* v = TalentManager::FindTalent<迷城幽灵_虚无>("虚无", &self)) x = v->虚无天赋方法(x);
        return x;
    }

    // Splitting comes first and rebirth second, so a monster with both spends a use of each and
    // ends at full life. The player gets no rebirth here.
    void Dying(FightUnit& self, Side side) override {
        auto* tm = TalentManager::instance;
        if (!tm) return;
        if (auto* t = tm->FindTalent<水史莱姆_分裂>("分裂", self.entity)) t->分裂天赋方法();
        if (side == Side::player) return;
        if (auto* t = tm->FindTalent<T_102_重生>("重生", self.entity)) t->重生天赋方法();
    }

    void ReflectClocks(FightUnit& self, Side side, FieldVisitor& v) override {
        // Makes sure there is a clock for each row, so a dump taken before the first Tick can read
        // them.
        fight_hooks::Clock* clocks = clocksOf(self);
        // Timed rows come first as seconds, then the once-a-battle rows as flags, each group in
        // table order; moving a row changes the order of the dump.
        for (size_t i = 0; i < kRowCount; ++i)
            if ((kRows[i].sides & unsigned(side)) && kRows[i].period > 0) v.Float(kRows[i].clock, clocks[i].seconds);
        for (size_t i = 0; i < kRowCount; ++i)
            if ((kRows[i].sides & unsigned(side)) && kRows[i].period == 0) v.Bool(kRows[i].clock, clocks[i].done);
    }
};
TalentHooks talentHooks;
// The constant exists for its initialiser, which registers the hook at program start. It stands
// after talentHooks because objects of one source file are initialised in the order they are
// defined.
const bool installed = fight_hooks::Install(fight_hooks::Group::talents, &talentHooks);
}  // namespace
