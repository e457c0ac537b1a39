#pragma once
#include <string>

#include "engine/ui.h"
#include "skills/skill_base.h"

// What every skill of a fighter shares: the level label on its first child
// and the button on its entity that opens the info popup.
class SkillShape : public SkillBase {
public:
    Text* Lv_name = nullptr;
    Button* onclick = nullptr;
    float 技能计时器 = 0;  // unused: the timers live in the skill manager

    void Start() override { setUp(); }
    void Update() override;
    void Reflect(FieldVisitor& v) override;

protected:
    // Reads the table, finds the label and the button; once per instance.
    void setUp();

private:
    bool setUp_ = false;
    int shownLv_ = -1;
    std::string shownName_;
};

// The twenty skills. Each release takes the caster first and its opponent second.

class A0_灵魂烈焰 : public SkillShape {
    COMPONENT(A0_灵魂烈焰)
public:
    void 技能_释放灵魂烈焰(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A1_禁魔 : public SkillShape {
    COMPONENT(A1_禁魔)
public:
    void 技能_释放禁魔(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A2_腐败之种 : public SkillShape {
    COMPONENT(A2_腐败之种)
public:
    void 技能_释放腐败之种(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A3_复苏之光 : public SkillShape {
    COMPONENT(A3_复苏之光)
public:
    void 技能_释放复苏之光(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A4_碎盾重击 : public SkillShape {
    COMPONENT(A4_碎盾重击)
public:
    void 技能_释放碎盾重击(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A5_圣盾守护 : public SkillShape {
    COMPONENT(A5_圣盾守护)
public:
    void 技能_释放圣盾守护(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A6_火球术 : public SkillShape {
    COMPONENT(A6_火球术)
public:
    // Ready as soon as it is made, not only when first activated.
    void Awake() override { setUp(); }
    void 技能_释放火球术(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A7_圣光剑气 : public SkillShape {
    COMPONENT(A7_圣光剑气)
public:
    void 技能_释放圣光剑气(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A8_贯穿死棘之枪 : public SkillShape {
    COMPONENT(A8_贯穿死棘之枪)
public:
    void 技能_释放贯穿死棘之枪(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A9_血爆 : public SkillShape {
    COMPONENT(A9_血爆)
public:
    void 技能_释放血爆(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A10_防护屏障 : public SkillShape {
    COMPONENT(A10_防护屏障)
public:
    void 技能_释放防护屏障(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A11_吸星大法 : public SkillShape {
    COMPONENT(A11_吸星大法)
public:
    void 技能_释放吸星大法(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A12_冥想 : public SkillShape {
    COMPONENT(A12_冥想)
public:
    void 技能_释放冥想(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A13_救赎之光 : public SkillShape {
    COMPONENT(A13_救赎之光)
public:
    void 技能_释放救赎之光(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A14_爆裂魔法 : public SkillShape {
    COMPONENT(A14_爆裂魔法)
public:
    void 技能_释放爆裂魔法(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A15_时光之术 : public SkillShape {
    COMPONENT(A15_时光之术)
public:
    void 技能_释放时光之术(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A16_精神干扰 : public SkillShape {
    COMPONENT(A16_精神干扰)
public:
    void 技能_释放精神干扰(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A17_吞噬者 : public SkillShape {
    COMPONENT(A17_吞噬者)
public:
    void 技能_释放吞噬者(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A18_蓝霸服 : public SkillShape {
    COMPONENT(A18_蓝霸服)
public:
    void 技能_释放蓝霸服(Entity* haveSkillMonster, Entity* DamageMonster);
};

class A19_绝对防御 : public SkillShape {
    COMPONENT(A19_绝对防御)
public:
    void 技能_释放绝对防御(Entity* haveSkillMonster, Entity* DamageMonster);
};
