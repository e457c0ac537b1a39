#pragma once
#include "relics/relics_base.h"

// Meta progression feeds some relics: the demon-eye badge and the clear counts
// come from the reincarnation manager, the two bonuses from the floor rewards.
namespace relic_meta {
// reincarnation_manager.cpp
float 魔眼徽章等级上限();
float 算出通关次数的经验值百分比();
// floor_rewards_manager.cpp
float 世界强化_5();
float 绯红之王强化_6();
}  // namespace relic_meta

// The twenty relics, in id order. Battle-start relics act through their
// release method; the glory crystal at a kill; the passive ones are looked up
// by name where their effect applies.

class R0_世界 : public RelicsBase {
    COMPONENT(R0_世界)
public:
    void 释放遗物_世界(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R1_绯红之王 : public RelicsBase {
    COMPONENT(R1_绯红之王)
public:
    float startHp = 0;
    float startMaxHp = 0;
    float 释放计时器 = 0;
    Entity* A_haveRelicsMonster = nullptr;
    Entity* A_damageMonster = nullptr;
    void 释放遗物_绯红之王(Entity* haveRelicsMonster, Entity* damageMonster);
    // The delayed half: puts life back to the snapshot if the owner lost some.
    void aaaa();
    void Reflect(FieldVisitor& v) override;

protected:
    // The snapshot and the owners as a new copy has them, and no restore pending.
    bool takeOwnState(const RelicsBase& tmpl) override;
};

class R2_纯爱砍刀 : public RelicsBase {
    COMPONENT(R2_纯爱砍刀)
public:
    void 释放遗物_纯爱砍刀(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R3_黄金矿镐 : public RelicsBase {
    COMPONENT(R3_黄金矿镐)
};

class R4_秘术宝典 : public RelicsBase {
    COMPONENT(R4_秘术宝典)
};

class R5_神奇宝珠 : public RelicsBase {
    COMPONENT(R5_神奇宝珠)
};

class R6_未来机器 : public RelicsBase {
    COMPONENT(R6_未来机器)
};

class R7_兽角 : public RelicsBase {
    COMPONENT(R7_兽角)
public:
    void 释放遗物_兽角(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R8_黄金圣杯 : public RelicsBase {
    COMPONENT(R8_黄金圣杯)
public:
    void 释放遗物_黄金圣杯(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R9_蓝零王的项链 : public RelicsBase {
    COMPONENT(R9_蓝零王的项链)
public:
    void 释放遗物_蓝零王的项链(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R10_断裂的兽角 : public RelicsBase {
    COMPONENT(R10_断裂的兽角)
public:
    void 释放遗物_断裂的兽角(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R11_烈焰宝典 : public RelicsBase {
    COMPONENT(R11_烈焰宝典)
};

class R12_荣耀水晶 : public RelicsBase {
    COMPONENT(R12_荣耀水晶)
public:
    // Owner is the player, opponent the monster it just killed.
    void 释放遗物_荣耀水晶(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R13_倚天剑 : public RelicsBase {
    COMPONENT(R13_倚天剑)
public:
    void 释放遗物_倚天剑(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R14_爆裂手机 : public RelicsBase {
    COMPONENT(R14_爆裂手机)
public:
    void 释放遗物_爆裂手机(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R15_专属充电器 : public RelicsBase {
    COMPONENT(R15_专属充电器)
};

class R16_窃贼手套 : public RelicsBase {
    COMPONENT(R16_窃贼手套)
};

class R17_金戒指 : public RelicsBase {
    COMPONENT(R17_金戒指)
public:
    void 释放遗物_金戒指(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R18_骨棒 : public RelicsBase {
    COMPONENT(R18_骨棒)
public:
    void 释放遗物_骨棒(Entity* haveRelicsMonster, Entity* damageMonster);
};

class R19_炼金药剂 : public RelicsBase {
    COMPONENT(R19_炼金药剂)
};
