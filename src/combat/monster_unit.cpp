#include "combat/monster_unit.h"

#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "engine/entity.h"
#include "ui/ui_manager.h"

void MonsterUnit::StartFihgt() {
    auto* fm = FightManager::instance;
    if (!fm || fm->fightType == FightType::fighting) return;  // one battle at a time
    if (fm->战斗面板) fm->战斗面板->SetActive(true);
    fm->Monster = entity;
    if (怪物信息面板) 怪物信息面板->SetActive(false);
    fm->InitAllTalent();
    if (fm->fightMes) fm->fightMes->text.clear();
    fm->fightType = FightType::fighting;
    // Both sides' relics act here once relics exist.
    if (UIManager::instance) UIManager::instance->is_open = false;
    // The battle-start badges and dream effects join here with meta progression.
}

void MonsterUnit::初始化怪物的所有天赋() {
    贪婪天赋计时器 = 酸液天赋计时器 = 生机天赋计时器 = 震慑天赋计时器 = 猪皮天赋计时器 = 0;
    撕咬天赋计时器 = 气泡天赋计时器 = 捕食天赋计时器 = 善战天赋计时器 = 魔眼天赋计时器 = 0;
    龙焰天赋计时器 = 霸气天赋计时器 = 石肤天赋计时器 = 免疫天赋计时器 = 粉碎天赋计时器 = 0;
    毒雾释放器 = 纯爱释放器 = 猩红释放器 = 寄生释放器 = 蜂刺释放器 = 收割释放器 = false;
}

void MonsterUnit::ClearBuff() { BuffManager::ClearBuffsOf(entity); }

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
}
