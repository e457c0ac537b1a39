// The eight badges: won from demon kings, acting at the battle start, on every
// battle frame and (through the player unit) at the player's death.
#include "meta/badges.h"

#include <algorithm>

#include "combat/fight_hooks.h"
#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "core/run_place.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "meta/reincarnation_manager.h"
#include "ui/mes_manager.h"

namespace {
// Gives null for a missing or destroyed entity, so callers need just one null test before they
// touch the fighter.
FightUnit* fighter(Entity* e) { return e && !e->destroyed ? e->GetComponent<FightUnit>() : nullptr; }
FightUnit* thePlayer() { return FightManager::instance ? fighter(FightManager::instance->Player) : nullptr; }
FightUnit* theMonster() { return FightManager::instance ? fighter(FightManager::instance->Monster) : nullptr; }
void battleText(const std::string& text) {
    if (FightManager::instance) FightManager::instance->ShowFightMes(text);
}
int difficulty() { return RunPlace::Difficulty(); }

// InfoOf indexes this table by the enum's value, so the entries must stay in the order of
// BadgeKind. The percentages in the texts are written by hand: the 0.3 and 0.6 of the first entry
// are the 0.003f and 0.006f in 触发善战徽章, and must change together with them.
const BadgeInfo kBadges[kBadgeCount] = {
    {"善战徽章",
     "击败征服者，可以增加善战徽章等级，战斗开始时根据自身获得（徽章等级*0.3）%的额外物理攻击力，（徽章等级*0.6）%"
     "的额外魔法攻击力，通关新手难度：增加2级，通关简单难度：增加3级，通关地狱难度：增加7级。（上限100级）",
     "icons/badge_101"},
    {"收割徽章",
     "当击败地城死神可以增加收割徽章等级，当拥有收割徽章时，敌方生命值低于（徽章等级*0.1）%时，会被直接斩杀，通关新手"
     "难度：增加2级，通关简单难度：增加3级，通关地狱难度：增加7级。（上限100级）",
     "icons/badge_100"},
    {"无尽号角",
     "记录无尽模式下到达的最高层数=无尽号角等级，战斗开始时获得（无尽号角等级）%的额外物理攻击力，（无尽号角等级*2）%"
     "的额外魔法攻击力。（只会在无尽模式生效）",
     "icons/badge_endless"},
    {"权能徽章",
     "当击败深渊之眼可以增加权能徽章等级，徽章等级可以提高技能等级上限，通关新手难度：增加2级，通关简单难度：增加3级，"
     "通关地狱难度：增加7级。（上限100级）",
     "icons/badge_99"},
    {"重生徽章",
     "击败地狱三头犬，可以增加重生徽章等级，徽章功能类似分裂天赋，以徽章的等级百分比重生，通关新手难度：增加2级，通关简"
     "单难度：增加3级，通关地狱难度：增加7级。（上限100级）",
     "icons/badge_102"},
    {"霸气徽章",
     "当击败远古魔像可以增加霸气徽章等级，战斗开始时发动霸气，获得（徽章等级*0.3）%自身最大生命值的护盾，通关新手难度："
     "增加2级，通关简单难度：增加3级，通关地狱难度：增加7级。（上限100级）",
     "icons/badge_105"},
    {"魔眼徽章",
     "当击败倒吊恶魔可以增加魔眼徽章等级，当拥有遗物世界时，发动时间暂停时长增加（徽章等级*0.05）秒，通关新手难度：增加"
     "2级，通关简单难度：增加3级，通关地狱难度：增加7级。（上限100级）",
     "icons/badge_103"},
    {"龙焰徽章",
     "当击败灭世巨龙可以增加龙焰徽章等级，战斗开始时发动龙焰，对敌方造成（徽章等级*0.3）%的最大生命值的真实伤害，通关新"
     "手难度：增加2级，通关简单难度：增加3级，通关地狱难度：增加7级。（上限100级）",
     "icons/badge_104"},
};
}  // namespace

const BadgeInfo& InfoOf(BadgeKind kind) { return kBadges[int(kind)]; }

int BadgeLevel(const ReincarnationManager& rm, BadgeKind kind) {
    switch (kind) {
        case BadgeKind::善战: return rm.善战徽章等级上限;
        case BadgeKind::收割: return rm.收割徽章等级上限;
        // This level is the highest endless floor reached, not something grow adds to, and the cap
        // after a kill leaves it alone.
        case BadgeKind::无尽号角: return rm.无尽最高层数;
        case BadgeKind::权能: return rm.全能徽章等级上限;
        case BadgeKind::重生: return rm.重生徽章等级上限;
        case BadgeKind::霸气: return rm.霸气徽章等级上限;
        case BadgeKind::魔眼: return rm.魔眼徽章等级上限;
        case BadgeKind::龙焰: return rm.龙焰徽章等级上限;
    }
    return 0;
}

// ---- winning badges ----

void ReincarnationManager::grow(int& level, int monID, int kingID, const char* logLine) {
    // The level is changed through the reference, and only when the beaten monster is the king
    // that belongs to this badge.
    if (monID != kingID) return;
    int d = difficulty();
    // Difficulties 0 to 5 raise badges; 6, the endless mode, does not.
    if (d < 0 || d > 5) return;
    Log::Debug(logLine);
    // Difficulty 0 gives 2 levels, 1 gives 3 and 5 gives 7, as the badge texts promise. The sum
    // may pass the cap here; the caller trims it.
    level += d + 2;
}

void ReincarnationManager::判断是否为深渊之眼增加权能徽章等级(int monID) {
    grow(全能徽章等级上限, monID, 99, "当前怪物是深渊之眼");
}
void ReincarnationManager::判断是否为地城死神增加收割徽章等级(int monID) {
    grow(收割徽章等级上限, monID, 100, "当前怪物是地城死神");
}
void ReincarnationManager::判断是否为征服者增加善战徽章等级(int monID) {
    grow(善战徽章等级上限, monID, 101, "当前怪物是征服者");
}
void ReincarnationManager::判断是否为地狱三头犬增加重生徽章等级(int monID) {
    grow(重生徽章等级上限, monID, 102, "当前怪物是地狱三头犬");
}
void ReincarnationManager::判断是否为倒吊恶魔犬增加魔眼徽章等级(int monID) {
    grow(魔眼徽章等级上限, monID, 103, "当前怪物是倒吊恶魔");
}
void ReincarnationManager::判断是否为灭世巨龙犬增加龙焰徽章等级(int monID) {
    grow(龙焰徽章等级上限, monID, 104, "当前怪物是灭世巨龙");
}
void ReincarnationManager::判断是否为远古魔像犬增加霸气徽章等级(int monID) {
    grow(霸气徽章等级上限, monID, 105, "当前怪物是-远古魔像");
}

// Each kill runs through all seven checks, but the king ids 99 to 105 differ, so at most one level
// grows. A new king badge needs its own check here and its level in the list to be capped.
void ReincarnationManager::判断当前魔王增加徽章等级(int monID) {
    判断是否为深渊之眼增加权能徽章等级(monID);
    判断是否为地城死神增加收割徽章等级(monID);
    判断是否为地狱三头犬增加重生徽章等级(monID);
    判断是否为征服者增加善战徽章等级(monID);
    判断是否为倒吊恶魔犬增加魔眼徽章等级(monID);
    判断是否为灭世巨龙犬增加龙焰徽章等级(monID);
    判断是否为远古魔像犬增加霸气徽章等级(monID);
    for (int* level : {&全能徽章等级上限, &收割徽章等级上限, &善战徽章等级上限, &重生徽章等级上限, &魔眼徽章等级上限,
                       &龙焰徽章等级上限, &霸气徽章等级上限})
        *level = std::min(*level, kMaxBadgeLevel);
}

// ---- in battle ----

void ReincarnationManager::初始化所有徽章使用状态() {
    // Clearing this pair of flags lets the revival work again; without it the badge would act once
    // and then stay spent.
    收割徽章是否已经使用 = false;
    重生徽章是否已经使用 = false;
    全能徽章等级上限 = std::min(全能徽章等级上限, kMaxBadgeLevel);
}

void ReincarnationManager::触发收割徽章(Entity* monster) {
    int L = 收割徽章等级上限;
    FightUnit* m = fighter(monster);
    if (L <= 0 || !m) return;
    // Checked every frame; the flag only records that it fired.
    if (m->Hp <= float(L) * 0.001f * m->MaxHp) {
        m->Hp = 0;
        收割徽章是否已经使用 = true;
        if (MesManager::instance) MesManager::instance->P_skill_box("【你触发收割徽章，斩杀了当前怪物！】");
    }
}

void ReincarnationManager::触发重生徽章(FightUnit& player) {
    // Leaves before the flag is set when the level is 0, so an unowned badge is not marked as
    // used.
    if (重生徽章是否已经使用 || 重生徽章等级上限 <= 0) return;
    重生徽章是否已经使用 = true;
    // Adds to the current life instead of setting it: level 20 with a MaxHp of 1000 gives 200, so
    // a player at -50 comes back with 150.
    player.Hp += RoundHalfEven(float(重生徽章等级上限) * 0.01f * player.MaxHp);
    if (MesManager::instance) MesManager::instance->P_skill_box("触发重生徽章！");
}

void ReincarnationManager::触发善战徽章() {
    int L = 善战徽章等级上限;
    FightUnit* p = thePlayer();
    if (L <= 0 || !p) return;
    // At level 50 an attack of 200 gives 30 physical, and the same magic attack gives 60. The
    // rounded amounts are both added and shown, so the message matches what was gained.
    float patk = RoundHalfEven(p->PhysicalAtk * float(L) * 0.003f);
    float matk = RoundHalfEven(p->MagicAtk * float(L) * 0.006f);
    p->ExtraPhysicalAtk += patk;
    p->ExtraMagicAtk += matk;
    battleText(Format("【你触发善战徽章，获得额外物理攻击力：{0}，获得额外魔法攻击力：{1}】", patk, matk));
}

void ReincarnationManager::触发龙焰徽章() {
    int L = 龙焰徽章等级上限;
    FightUnit* m = theMonster();
    if (L <= 0 || !m) return;
    float t = float(L) * 0.003f * m->MaxHp;
    // Asked for before the hit lands, so the message holds the figure worked out from the
    // monster's state at that moment. At level 40 a MaxHp of 5000 makes t 600.
    float shown = m->takeTrueDamageValue(t);
    m->takeTrueDamage(t);
    battleText(Format("【你触发龙焰徽章，对敌方造成了{0}点真实伤害】", shown));
}

void ReincarnationManager::触发霸气徽章() {
    int L = 霸气徽章等级上限;
    FightUnit* p = thePlayer();
    if (L <= 0 || !p) return;
    float s = float(L) * 0.003f * p->MaxHp;
    // Taken before the shield is granted, in the same order as the damage figure of 触发龙焰徽章.
    float shown = p->GetShieldValue(s);
    p->GetShield(s);
    battleText(Format("【你触发霸气徽章章，获得了{0}点护盾】", shown));
}

void ReincarnationManager::触发无尽号角() {
    FightUnit* p = thePlayer();
    // Only difficulty 6, the endless mode, lets the horn act, so a high record brings nothing in
    // ordinary runs.
    if (difficulty() != 6 || !p) return;
    float H = float(无尽最高层数);
    // A record of 25 floors adds 25 % of the physical attack and 50 % of the magic attack: 100 and
    // 200 when both are 400.
    float patk = RoundHalfEven(p->PhysicalAtk * H * 0.01f);
    float matk = RoundHalfEven(p->MagicAtk * (2 * H) * 0.01f);
    p->ExtraPhysicalAtk += patk;
    p->ExtraMagicAtk += matk;
    battleText(Format("【你触发无尽号角，获得额外物理攻击力：{0}，获得额外魔法攻击力：{1}】", patk, matk));
}

// ---- the badge panels ----

void 徽章面板::Update() {
    auto* rm = ReincarnationManager::instance;
    // Without a manager the panel shows level 0, the same as a badge not yet won.
    int lv = rm ? BadgeLevel(*rm, Kind()) : 0;
    if (!shown_.Changed(徽章等级, lv)) return;
    if (徽章等级) 徽章等级->text = Format("Lv.{0}", lv);
    // A badge not won yet shows faded, so the row tells at a glance which ones count.
    if (怪物图标) 怪物图标->color = lv > 0 ? Color::White() : Color{1, 1, 1, 0.35f};
}

void 徽章面板::查看徽章信息() {
    auto* rm = ReincarnationManager::instance;
    auto* mes = MesManager::instance;
    if (!mes) return;
    const BadgeInfo& info = InfoOf(Kind());
    // The picture already on the panel is preferred; the table's icon serves only when the panel
    // has no image.
    std::string icon = 怪物图标 ? 怪物图标->sprite : info.icon;
    mes->showRelicsInfo(info.title, rm ? BadgeLevel(*rm, Kind()) : 0, "", info.description, icon);
}

void 徽章面板::Reflect(FieldVisitor& v) {
    FIELD(徽章等级);
    METHOD(查看徽章信息);
}

// ---- when the badges act in a battle ----

namespace {
using fight_hooks::Side;

// Ties the badges to the stages of a battle: the reset clears the used flags, the start fires the
// four opening badges, and the later hooks handle execution and revival. It keeps no state of its
// own; levels and flags live in the manager, which is looked up at each call and may be absent.
class BadgeHooks final : public fight_hooks::Hook {
public:
    void Reset(FightUnit*, FightUnit*) override {
        if (auto* rm = ReincarnationManager::instance) rm->初始化所有徽章使用状态();
    }
    void BattleStarts(FightUnit*, FightUnit&) override {
        auto* rm = ReincarnationManager::instance;
        if (!rm) return;
        // This badge and the endless horn both read the plain attack and write the extra one, so
        // in endless mode their bonuses add up: 15 % and 25 % make 40 %, not a compound of the
        // two.
        rm->触发善战徽章();
        rm->触发龙焰徽章();
        rm->触发霸气徽章();
        rm->触发无尽号角();
    }
    void BeforeBurn(FightUnit& self, Side side) override {
        // The side test keeps the player's own badge from executing the player.
        if (auto* rm = ReincarnationManager::instance; rm && side == Side::monster) rm->触发收割徽章(self.entity);
    }
    void Dying(FightUnit& self, Side side) override {
        // Only the player's death may spend the revival; a dying monster must not use up its flag.
        if (auto* rm = ReincarnationManager::instance; rm && side == Side::player) rm->触发重生徽章(self);
    }
};
// Must outlive the registration, which keeps to a plain pointer, and must stay above the next
// line, since objects in one source file are initialised in order of definition.
BadgeHooks badgeHooks;
// Initialising this constant is what registers the hooks at program start; its value is not read
// afterwards here.
const bool installed = fight_hooks::Install(fight_hooks::Group::badges, &badgeHooks);
}  // namespace
