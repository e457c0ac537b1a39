/*
 * Fills a skill's fields from its row in the skill table and works out what a cast costs at the
 * current level. The id must be set before initSkill, since it selects the row; without a row the
 * fields stay as they were.
 */
#include "skills/skill_base.h"

#include "core/save_load_manager.h"
#include "engine/shown_values.h"
#include "ui/mes_manager.h"

namespace {
constexpr int kDevourerId = 17;
}

void SkillBase::initSkill() {
    if (const Skill* row = TableRow(skillID)) takeRow(*row);
}

const Skill* SkillBase::TableRow(int id) {
    // The shipped table is loaded once and never changes, so the cached copy
    // reads the same as the resource. The first row of the id counts.
    auto* slm = SaveLoadManager::instance;
    if (!slm) return nullptr;
    // The result points into the manager's own list, so it is good only while that list stays
    // unchanged.
    for (const Skill& row : slm->skillDataList.skill_list)
        if (row.skillID == id) return &row;
    return nullptr;
}

void SkillBase::takeRow(const Skill& row) {
    CopyIfChanged(skillName, row.skillName);
    CopyIfChanged(skillType, row.skillType);
    remainTime = row.remainTime;
    coolTime = row.coolTime;
    if (skillID != kDevourerId) baseDamage = row.baseDamage;
    needHp = row.needHp;
    needMp = row.needMp;
    growNeedHp = row.growNeedHp;
    growNeedMp = row.growNeedMp;
    physicalPer = row.physicalPer;
    magicPer = row.magicPer;
    CopyIfChanged(skillDes, row.skillDes);
}

void SkillBase::takeUnlisted(const SkillFields& from) {
    // With takeRow, every field of SkillFields.
    skillID = from.skillID;
    skillLV = from.skillLV;
    baseDamage = from.baseDamage;
    skillExp = from.skillExp;
}

// Growth counts from level 2 on: level 1 pays the plain cost. With needMp 20 and growNeedMp 3,
// level 5 costs 20 + 3 * 4 = 32 mana.
float SkillBase::LifeCost() const { return needHp + growNeedHp * float(skillLV - 1); }
float SkillBase::ManaCost() const { return needMp + growNeedMp * float(skillLV - 1); }

void SkillBase::showSkill() {
    if (auto* mes = MesManager::instance)
        mes->showSkillInfo(skillLV, skillName, skillType, baseDamage, coolTime, LifeCost(), ManaCost(), skillDes);
}

void SkillBase::Reflect(FieldVisitor& v) {
    ReflectSkill(v);
    METHOD(showSkill);
}
