/*
 * Times and fires the skills of both fighters and keeps the list of skills each one has. During a
 * fight Update adds frame time to one timer per skill and side; a timer that reaches its cool time
 * is cleared and its release function finds the caster's own copy by name and fires it at the
 * opponent. AddSkill makes those copies from the templates and enters them in mon_skill_list,
 * which the lookups and saving read. Two objects registered at program start let the battle reset
 * and the fighter lists reach this code, and the skill space is saved and loaded here too.
 */
#include "skills/skill_manager.h"


#include "combat/buff_manager.h"
#include "combat/fight_hooks.h"
#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "combat/fighter_lists.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "skills/skill_base.h"
#include "skills/skill_catalogue.h"

namespace {
// A destroyed entity counts as no fighter at all, so the lookups, costs and AddSkill below ignore
// it without checks of their own.
FightUnit* fighterOf(const Entity* e) { return e && !e->destroyed ? e->GetComponent<FightUnit>() : nullptr; }

// One row per skill id: its name, both sides' timers and release functions.
struct Slot {
    // Compared with skillName in the skill table to find the cool time, so the two must be spelled
    // alike.
    const char* name;
    // Pointers to members, not to values: one constant table serves whichever manager it is
    // applied to.
    float SkillManager::*player;
    float SkillManager::*monster;
    void (SkillManager::*playerRelease)();
    void (SkillManager::*monsterRelease)();
};

// Builds a whole row from an id and a name: SLOT(6, 火球术) gives "火球术", 玩家_火球术计时器, 怪物_火球术计时器,
// 玩家_火球术_6 and 怪物_火球术_6. A name and id that do not belong together fail to compile.
#define SLOT(id, name) \
    {#name, &SkillManager::玩家_##name##计时器, &SkillManager::怪物_##name##计时器, \
     &SkillManager::玩家_##name##_##id, &SkillManager::怪物_##name##_##id}

// The position in the table is the skill id. The id given to SLOT only forms function names, so
// rows in the wrong order would compile and still give an id the wrong skill.
const Slot kSlots[SkillManager::kSkillCount] = {
    SLOT(0, 灵魂烈焰),   SLOT(1, 禁魔),     SLOT(2, 腐败之种),  SLOT(3, 复苏之光),
    SLOT(4, 碎盾重击),   SLOT(5, 圣盾守护), SLOT(6, 火球术),    SLOT(7, 圣光剑气),
    SLOT(8, 贯穿死棘之枪), SLOT(9, 血爆),   SLOT(10, 防护屏障), SLOT(11, 吸星大法),
    SLOT(12, 冥想),      SLOT(13, 救赎之光), SLOT(14, 爆裂魔法), SLOT(15, 时光之术),
    SLOT(16, 精神干扰),  SLOT(17, 吞噬者),  SLOT(18, 蓝霸服),   SLOT(19, 绝对防御),
};
#undef SLOT

constexpr int kTimeArtId = 15;  // 时光之术 never moves timers of its own kind
}  // namespace

const char* SkillManager::SkillNameOf(int id) {
    return id >= 0 && id < kSkillCount ? kSlots[id].name : "";
}

// Unlike SkillNameOf, these two do not check the id: it must be from 0 to kSkillCount - 1.
float& SkillManager::PlayerTimer(int id) { return this->*kSlots[id].player; }
float& SkillManager::MonsterTimer(int id) { return this->*kSlots[id].monster; }

void SkillManager::Start() { RefreshCoolTimes(); }

// Fires at once and leaves the timer as it is, so the regular release still comes at its usual
// time. Unknown ids are ignored.
void SkillManager::ReleaseById(int id, bool playerSide) {
    if (id < 0 || id >= kSkillCount) return;
    const Slot& slot = kSlots[id];
    if (playerSide) (this->*slot.playerRelease)();
    else (this->*slot.monsterRelease)();
}

// Copies the cool times out of the table, so that Update need not search by name for every skill
// in every frame. A later change to the table takes effect only after another call.
void SkillManager::RefreshCoolTimes() {
    for (int id = 0; id < kSkillCount; ++id) coolTimes_[id] = GetSkillCoolTime(kSlots[id].name);
    coolTimesRead_ = true;
}

void SkillManager::Update() {
    auto* fm = FightManager::instance;
    // Outside a fight the timers stand still and nothing is released.
    if (!fm || fm->fightType != FightType::fighting) return;
    if (!coolTimesRead_) RefreshCoolTimes();
    float dt = time().deltaTime;
    auto* buffs = BuffManager::instance;
    // Being frozen only stops time from adding up. The release check below still runs for that
    // side, so a timer pushed over its cool time in another way fires all the same.
    auto frozen = [buffs](const Entity* side) {
        return buffs && (buffs->FindBuffByName("沉默", side) || buffs->FindBuffByName("时间暂停", side));
    };
    if (!frozen(fm->Player))
        for (const Slot& s : kSlots) this->*s.player += dt;
    if (!frozen(fm->Monster))
        for (const Slot& s : kSlots) this->*s.monster += dt;
    // Skill k of both sides before skill k+1: a timer moved by an earlier skill
    // already counts for the later ones this frame.
    for (int id = 0; id < kSkillCount; ++id) {
        const Slot& s = kSlots[id];
        // Timers run for every skill, whether or not the fighter has it; release sorts that out.
        // Time beyond the cool time is dropped: with a cool time of 2, a timer at 2.03 goes back
        // to 0, not to 0.03.
        if (this->*s.player >= coolTimes_[id]) {
            // Cleared before the release, so that anything the skill itself does to the timers is
            // kept.
            this->*s.player = 0;
            Log::Debug(std::string("玩家_") + s.name + "计时器");
            (this->*s.playerRelease)();
        }
        // The player's half has already run, so when both sides are due with the same skill the
        // player acts first.
        if (this->*s.monster >= coolTimes_[id]) {
            this->*s.monster = 0;
            Log::Debug(std::string("怪物_") + s.name + "计时器");
            (this->*s.monsterRelease)();
        }
    }
}

// ---- instances and lookups ----

void SkillManager::AddSkill(Entity* mon, int id, int lv, Entity* skillGrid) {
    // Does not check whether the fighter already has the skill: a second call adds a second copy,
    // and lookups by name or id go on finding the first.
    auto* f = fighterOf(mon);
    if (!f) return;
    Entity* tmpl = findSkill(id);
    if (!tmpl) {
        Log::Error("没有ID为 " + std::to_string(id) + " 的技能模板");
        return;
    }
    // Without a grid the skill still hangs under its fighter, so it goes with it.
    Entity* parent = skillGrid ? skillGrid : mon;
    Entity* e = scene().Instantiate(tmpl, parent->position(), parent);
    e->rotation = 0;
    auto* skill = e->GetComponent<SkillBase>();
    // The level must be set before ShowLevel, which writes it on the label.
    skill->skillLV = lv;
    skill->ShowLevel();
    // Being in this list is what makes the skill count: releases, saves and lookups go through it,
    // not through the entity tree.
    f->mon_skill_list.push_back(skill);
    e->localScale = {1, 1, 1};
}

namespace {
// What combat needs of a fighter's skills (combat/fighter_lists.h).
class FighterSkills final : public fighter_lists::SkillKind {
public:
    Component* AsComponent(SkillBase* s) const override { return s; }
    int IdOf(const SkillBase& s) const override { return s.skillID; }
    // Null entries are left out, so a position in the saved list can differ from the one in
    // mon_skill_list.
    SkillIdLvList Save(const FightUnit& f) const override {
        SkillIdLvList list;
        for (SkillBase* s : f.mon_skill_list)
            if (s) {
                SkillIdLv saved;
                saved.skillID = s->skillID;
                saved.skillLV = s->skillLV;
                saved.baseDamage = s->baseDamage;
                list.skill_Id_Lv.push_back(saved);
            }
        return list;
    }
    // Reuses an existing copy for saved entry i, bringing it to the state a new one would have.
    // False means this copy does not fit the entry; the skill list itself is never changed here.
    bool Refit(FightUnit& f, SkillBase& s, const SkillIdLvList& list, size_t i) const override {
        auto* skills = SkillManager::instance;
        const SkillIdLv& saved = list.skill_Id_Lv[i];
        // The copy must hang directly under the grid. One that AddSkill put under the fighter
        // itself, for lack of a grid, is not reused.
        if (!skills || s.skillID != saved.skillID || !f.skillGird || s.entity->parent != f.skillGird) return false;
        const SkillBase* from = skills->findSkillTemplate(saved.skillID);
        // Only a copy of that very template, under the grid a new one would go to.
        if (!from || !fighter_lists::SameTypeName(s.TypeName(), from->TypeName()) ||
            !s.Refit(*from, saved.skillLV, saved.baseDamage))
            return false;
        // Where AddSkill puts a new one.
        Entity* tmpl = from->entity;
        Entity* e = s.entity;
        e->SetPosition(f.skillGird->position());
        e->rotation = 0;
        e->localScale = {1, 1, 1};
        // A new copy would start with the template's active flag, so a reused one takes it over
        // too.
        e->SetActive(tmpl->activeSelf);
        return true;
    }
    // Adds only the entries from position `from` onward; those before it are left to the caller.
    void Restore(Entity* mon, const SkillIdLvList& list, size_t from) const override {
        auto* f = fighterOf(mon);
        auto* skills = SkillManager::instance;
        if (!f || !skills) return;
        // The saved base damage keeps the devourer's growth.
        for (size_t i = from; i < list.skill_Id_Lv.size(); ++i) {
            const SkillIdLv& saved = list.skill_Id_Lv[i];
            size_t before = f->mon_skill_list.size();
            skills->AddSkill(mon, saved.skillID, saved.skillLV, f->skillGird);
            // AddSkill returns nothing and adds nothing for an id without a template. Only a
            // longer list proves that back() is the new skill; otherwise the saved damage would
            // land on the one before it.
            if (f->mon_skill_list.size() > before) f->mon_skill_list.back()->baseDamage = saved.baseDamage;
        }
    }
    void Give(Entity* mon, int id, int lv, Entity* grid) const override {
        if (auto* skills = SkillManager::instance) skills->AddSkill(mon, id, lv, grid);
    }
    int TemplateCount() const override {
        return SkillManager::instance ? int(SkillManager::instance->skill_Prefab_List.size()) : 0;
    }
};
const FighterSkills fighterSkills;
// The comma expression is there for its side effect: it registers the object while the program's
// static variables are set up, and the bool only gives the assignment a place to run.
const bool listsInstalled = (fighter_lists::skills = &fighterSkills, true);
}  // namespace

Entity* SkillManager::findSkill(int skillID) {
    const SkillBase* s = findSkillTemplate(skillID);
    return s ? s->entity : nullptr;
}

const SkillBase* SkillManager::findSkillTemplate(int skillID) {
    // The templates are made in id order, one per id: its own place is tried first
    // (loading gives hundreds of skills), the walk finds it in any other list.
    if (skillID >= 0 && size_t(skillID) < skill_Prefab_List.size()) {
        // Keeps the cache as long as the template list, so the index below is valid after
        // templates were added or removed.
        templateSkills_.resize(skill_Prefab_List.size());
        auto* s = templateSkills_[size_t(skillID)].get(skill_Prefab_List[size_t(skillID)]);
        // The id is checked even at its own place; if another skill stands there, the walk below
        // decides.
        if (s && s->skillID == skillID) return s;
    }
    for (Entity* t : skill_Prefab_List)
        if (auto* s = t ? t->GetComponent<SkillBase>() : nullptr; s && s->skillID == skillID) return s;
    return nullptr;
}

bool SkillManager::FindSkillBaseByName(const std::string& name, Entity* mon) {
    return FindSkillEntityByName(name, mon) != nullptr;
}

// Returns the first match in list order. Null stands both for no such skill and for no such
// fighter.
Entity* SkillManager::FindSkillEntityByName(const std::string& name, Entity* mon) {
    if (auto* f = fighterOf(mon))
        for (SkillBase* s : f->mon_skill_list)
            if (s && s->skillName == name) return s->entity;
    return nullptr;
}

bool SkillManager::FindSkillBaseById(int id, Entity* mon) { return FindSkillEntityById(id, mon) != nullptr; }

Entity* SkillManager::FindSkillEntityById(int id, Entity* mon) {
    if (auto* f = fighterOf(mon))
        for (SkillBase* s : f->mon_skill_list)
            if (s && s->skillID == id) return s->entity;
    return nullptr;
}

// The same answer as FindSkillBaseById, with a log line when nothing is found.
bool SkillManager::FindSameSkillById(int ID, Entity* mon) {
    bool found = FindSkillBaseById(ID, mon);
    if (!found) Log::Debug("****错误为找相关技能ID");
    return found;
}

// Destroys nothing despite its name: it returns the grid's child carrying the skill and leaves
// destroying it to the caller. Only direct children of the grid are seen, so a skill hanging under
// the fighter itself gives null.
Entity* SkillManager::DestorySkillGridByName(const std::string& name, Entity* mon) {
    auto* f = fighterOf(mon);
    if (!f || !f->skillGird) return nullptr;
    for (Entity* child : f->skillGird->children) {
        if (child->destroyed) continue;  // already on its way out this frame
        if (auto* s = child->GetComponent<SkillBase>(); s && s->skillName == name) return child;
    }
    return nullptr;
}

// Gives the skills in list order as id and level; the choice panel after a battle decides from it
// which entries to offer.
std::vector<mon_skills> SkillManager::FindMonSkillIdLv(Entity* monster) {
    std::vector<mon_skills> out;
    if (auto* f = fighterOf(monster))
        for (SkillBase* s : f->mon_skill_list)
            if (s) out.push_back({s->skillID, s->skillLV});
    return out;
}

// ---- costs and cool times ----

bool SkillManager::验证释放技能是否满足(Entity* mon, SkillBase* skillBase) {
    auto* f = fighterOf(mon);
    if (!f || !skillBase) return false;
    // Strictly more than the cost on both counts. A skill costing 20 life is refused at 20 Hp, so
    // paying never brings Hp down to 0, and even a skill without mana cost needs Mp above 0.
    return f->Hp > skillBase->LifeCost() && f->Mp > skillBase->ManaCost();
}

// Takes the cost without checking that it can be paid; 验证释放技能是否满足 has to be asked first, or Hp and
// Mp can drop below 0.
void SkillManager::减少技能消耗(Entity* mon, SkillBase* skillBase) {
    auto* f = fighterOf(mon);
    if (!f || !skillBase) return;
    f->Hp -= skillBase->LifeCost();
    f->Mp -= skillBase->ManaCost();
}

// A name without a row gives 0, and a cool time of 0 is due in every frame of a fight.
float SkillManager::GetSkillCoolTime(const std::string& name) {
    if (auto* slm = SaveLoadManager::instance)
        for (const Skill& row : slm->skillDataList.skill_list)
            if (row.skillName == name) return row.coolTime;
    return 0;
}

void SkillManager::重置所有技能冷却时间() {
    // The timers count upward, so 0 means the full cool time still lies ahead, not that the skill
    // is ready.
    for (const Slot& s : kSlots) this->*s.player = this->*s.monster = 0;
}

namespace {
// Every battle starts with all cooldowns at 0.
class SkillHooks final : public fight_hooks::Hook {
public:
    // Both fighters are ignored because the timers belong to the manager, not to them.
    void Reset(FightUnit*, FightUnit*) override {
        if (SkillManager::instance) SkillManager::instance->重置所有技能冷却时间();
    }
};
SkillHooks skillHooks;
// Registered during static setup, like the fighter lists above; skillHooks is declared first so
// that it exists by then.
const bool installed = fight_hooks::Install(fight_hooks::Group::skills, &skillHooks);
}  // namespace

void SkillManager::reduecePlayerSkillTime(float time) {
    // Shortens the wait by adding to the timers: at 3 of a cool time of 10, a call with 2 moves
    // the timer to 5 and leaves 5 to go instead of 7. Nothing fires here; Update notices a timer
    // that is now due.
    for (int id = 0; id < kSkillCount; ++id)
        if (id != kTimeArtId) this->*kSlots[id].player += time;
}

void SkillManager::redueceMonsterSkillTime(float time) {
    for (int id = 0; id < kSkillCount; ++id)
        if (id != kTimeArtId) this->*kSlots[id].monster += time;
}

// ---- the skill-space file ----

SkillDataList SkillManager::SaveSkillSpaceData() {
    SkillDataList list;
    for (Entity* e : skill_Space_List) {
        Skill row;
        if (auto* s = e ? e->GetComponent<SkillBase>() : nullptr) {
            row.skillID = s->skillID;
            row.skillLV = s->skillLV;
            row.skillExp = s->skillExp;
        }
        // Added even for an entry that is null or has no skill, because loading matches rows to
        // entries by position and a missing row would shift all that follow.
        list.skill_list.push_back(row);
    }
    return list;
}

void SkillManager::SaveSkillSpace() {
    if (!SaveLoadManager::instance) return;
    SkillDataList data = SaveSkillSpaceData();
    SaveLoadManager::instance->SaveJson(SKILL_SPACE_DATE, data);
}

void SkillManager::loadSkillSpace() {
    if (!SaveLoadManager::instance) return;
    // Missing or damaged: every entry keeps its values.
    if (auto data = SaveLoadManager::instance->LoadFromJson<SkillDataList>(SKILL_SPACE_DATE)) DataToSkillSapce(*data);
}

void SkillManager::DataToSkillSapce(const SkillDataList& dataList) {
    // By position, not by search: a row that does not match its entry is skipped.
    size_t n = std::min(dataList.skill_list.size(), skill_Space_List.size());
    // A shorter file is no error: 18 rows against 20 entries leave the last two as they are.
    for (size_t i = 0; i < n; ++i) {
        auto* s = skill_Space_List[i] ? skill_Space_List[i]->GetComponent<SkillBase>() : nullptr;
        const Skill& row = dataList.skill_list[i];
        if (!s || s->skillID != row.skillID) continue;
        s->skillLV = row.skillLV;
        s->skillExp = row.skillExp;
    }
}

void SkillManager::delectSkillJson() {
    // Removes only the file. The entries in memory keep their levels and experience, and the next
    // save writes them out again.
    if (SaveLoadManager::instance) SaveLoadManager::instance->deleteSaveFile(SKILL_SPACE_DATE);
}

// ---- the forty release functions ----

template <class T>
void SkillManager::release(const char* name, bool playerCasts, void (T::*fn)(Entity*, Entity*)) {
    // The common path of all release functions: picks caster and opponent from the current fight,
    // then calls fn on the caster's own copy, so its level and base damage are the ones that
    // apply. No cost is checked or taken here.
    auto* fm = FightManager::instance;
    if (!fm) return;
    Entity* caster = playerCasts ? fm->Player : fm->Monster;
    Entity* target = playerCasts ? fm->Monster : fm->Player;
    // The usual way out: timers run for all skills on both sides, and those the caster does not
    // have end here without effect.
    if (!FindSkillBaseByName(name, caster)) return;
    Entity* e = FindSkillEntityByName(name, caster);
    // Asks for the exact skill class, so a copy with the right name but another component does
    // nothing.
    if (auto* skill = e ? e->GetComponent<T>() : nullptr) (skill->*fn)(caster, target);
}

// The number at the end of each name is the skill id that SLOT joins to it. The text must equal
// the skillName on the copies, or the skill never fires.
void SkillManager::玩家_灵魂烈焰_0() { release("灵魂烈焰", true, &A0_灵魂烈焰::技能_释放灵魂烈焰); }
void SkillManager::玩家_禁魔_1() { release("禁魔", true, &A1_禁魔::技能_释放禁魔); }
void SkillManager::玩家_腐败之种_2() { release("腐败之种", true, &A2_腐败之种::技能_释放腐败之种); }
void SkillManager::玩家_复苏之光_3() { release("复苏之光", true, &A3_复苏之光::技能_释放复苏之光); }
void SkillManager::玩家_碎盾重击_4() { release("碎盾重击", true, &A4_碎盾重击::技能_释放碎盾重击); }
void SkillManager::玩家_圣盾守护_5() { release("圣盾守护", true, &A5_圣盾守护::技能_释放圣盾守护); }
void SkillManager::玩家_火球术_6() { release("火球术", true, &A6_火球术::技能_释放火球术); }
void SkillManager::玩家_圣光剑气_7() { release("圣光剑气", true, &A7_圣光剑气::技能_释放圣光剑气); }
void SkillManager::玩家_贯穿死棘之枪_8() { release("贯穿死棘之枪", true, &A8_贯穿死棘之枪::技能_释放贯穿死棘之枪); }
void SkillManager::玩家_血爆_9() { release("血爆", true, &A9_血爆::技能_释放血爆); }
void SkillManager::玩家_防护屏障_10() { release("防护屏障", true, &A10_防护屏障::技能_释放防护屏障); }
void SkillManager::玩家_吸星大法_11() { release("吸星大法", true, &A11_吸星大法::技能_释放吸星大法); }
void SkillManager::玩家_冥想_12() { release("冥想", true, &A12_冥想::技能_释放冥想); }
void SkillManager::玩家_救赎之光_13() { release("救赎之光", true, &A13_救赎之光::技能_释放救赎之光); }
void SkillManager::玩家_爆裂魔法_14() { release("爆裂魔法", true, &A14_爆裂魔法::技能_释放爆裂魔法); }
void SkillManager::玩家_时光之术_15() { release("时光之术", true, &A15_时光之术::技能_释放时光之术); }
void SkillManager::玩家_精神干扰_16() { release("精神干扰", true, &A16_精神干扰::技能_释放精神干扰); }
void SkillManager::玩家_吞噬者_17() { release("吞噬者", true, &A17_吞噬者::技能_释放吞噬者); }
void SkillManager::玩家_蓝霸服_18() { release("蓝霸服", true, &A18_蓝霸服::技能_释放蓝霸服); }
void SkillManager::玩家_绝对防御_19() { release("绝对防御", true, &A19_绝对防御::技能_释放绝对防御); }

// The same skills cast by the monster: false swaps caster and opponent, so the skill classes need
// no version for each side.
void SkillManager::怪物_灵魂烈焰_0() { release("灵魂烈焰", false, &A0_灵魂烈焰::技能_释放灵魂烈焰); }
void SkillManager::怪物_禁魔_1() { release("禁魔", false, &A1_禁魔::技能_释放禁魔); }
void SkillManager::怪物_腐败之种_2() { release("腐败之种", false, &A2_腐败之种::技能_释放腐败之种); }
void SkillManager::怪物_复苏之光_3() { release("复苏之光", false, &A3_复苏之光::技能_释放复苏之光); }
void SkillManager::怪物_碎盾重击_4() { release("碎盾重击", false, &A4_碎盾重击::技能_释放碎盾重击); }
void SkillManager::怪物_圣盾守护_5() { release("圣盾守护", false, &A5_圣盾守护::技能_释放圣盾守护); }
void SkillManager::怪物_火球术_6() { release("火球术", false, &A6_火球术::技能_释放火球术); }
void SkillManager::怪物_圣光剑气_7() { release("圣光剑气", false, &A7_圣光剑气::技能_释放圣光剑气); }
void SkillManager::怪物_贯穿死棘之枪_8() { release("贯穿死棘之枪", false, &A8_贯穿死棘之枪::技能_释放贯穿死棘之枪); }
void SkillManager::怪物_血爆_9() { release("血爆", false, &A9_血爆::技能_释放血爆); }
void SkillManager::怪物_防护屏障_10() { release("防护屏障", false, &A10_防护屏障::技能_释放防护屏障); }
void SkillManager::怪物_吸星大法_11() { release("吸星大法", false, &A11_吸星大法::技能_释放吸星大法); }
void SkillManager::怪物_冥想_12() { release("冥想", false, &A12_冥想::技能_释放冥想); }
void SkillManager::怪物_救赎之光_13() { release("救赎之光", false, &A13_救赎之光::技能_释放救赎之光); }
void SkillManager::怪物_爆裂魔法_14() { release("爆裂魔法", false, &A14_爆裂魔法::技能_释放爆裂魔法); }
void SkillManager::怪物_时光之术_15() { release("时光之术", false, &A15_时光之术::技能_释放时光之术); }
void SkillManager::怪物_精神干扰_16() { release("精神干扰", false, &A16_精神干扰::技能_释放精神干扰); }
void SkillManager::怪物_吞噬者_17() { release("吞噬者", false, &A17_吞噬者::技能_释放吞噬者); }
void SkillManager::怪物_蓝霸服_18() { release("蓝霸服", false, &A18_蓝霸服::技能_释放蓝霸服); }
void SkillManager::怪物_绝对防御_19() { release("绝对防御", false, &A19_绝对防御::技能_释放绝对防御); }

void SkillManager::Reflect(FieldVisitor& v) {
    FIELD(技能选择面板);
    FIELD(Canves);
    int templates = int(skill_Prefab_List.size());
    // Only the number of templates is passed on, from a local variable, so the visitor never gets
    // the list itself.
    v.Int("skill_Prefab_List_count", templates);
    FIELD(skill_Space_List);
    FIELD(玩家_灵魂烈焰计时器);
    FIELD(玩家_禁魔计时器);
    FIELD(玩家_腐败之种计时器);
    FIELD(玩家_复苏之光计时器);
    FIELD(玩家_碎盾重击计时器);
    FIELD(玩家_圣盾守护计时器);
    // 圣光剑气 stands before 火球术 here and among the monster's timers, the reverse of their ids 7 and
    // 6, so a position in this list must not be read as a skill id.
    FIELD(玩家_圣光剑气计时器);
    FIELD(玩家_火球术计时器);
    FIELD(玩家_贯穿死棘之枪计时器);
    FIELD(玩家_血爆计时器);
    FIELD(玩家_防护屏障计时器);
    FIELD(玩家_吸星大法计时器);
    FIELD(玩家_冥想计时器);
    FIELD(玩家_救赎之光计时器);
    FIELD(玩家_爆裂魔法计时器);
    FIELD(玩家_时光之术计时器);
    FIELD(玩家_精神干扰计时器);
    FIELD(玩家_吞噬者计时器);
    FIELD(玩家_蓝霸服计时器);
    FIELD(玩家_绝对防御计时器);
    FIELD(怪物_灵魂烈焰计时器);
    FIELD(怪物_禁魔计时器);
    FIELD(怪物_腐败之种计时器);
    FIELD(怪物_复苏之光计时器);
    FIELD(怪物_碎盾重击计时器);
    FIELD(怪物_圣盾守护计时器);
    FIELD(怪物_圣光剑气计时器);
    FIELD(怪物_火球术计时器);
    FIELD(怪物_贯穿死棘之枪计时器);
    FIELD(怪物_血爆计时器);
    FIELD(怪物_防护屏障计时器);
    FIELD(怪物_吸星大法计时器);
    FIELD(怪物_冥想计时器);
    FIELD(怪物_救赎之光计时器);
    FIELD(怪物_爆裂魔法计时器);
    FIELD(怪物_时光之术计时器);
    FIELD(怪物_精神干扰计时器);
    FIELD(怪物_吞噬者计时器);
    FIELD(怪物_蓝霸服计时器);
    FIELD(怪物_绝对防御计时器);
    METHOD(重置所有技能冷却时间);
    METHOD(SaveSkillSpace);
    METHOD(loadSkillSpace);
    METHOD(delectSkillJson);
}
