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

    void Start() override {
        setUp();
        ShowLevel();
    }
    // The label, written when first activated and whenever the level changes.
    void ShowLevel() override;
    bool Refit(const SkillBase& tmpl, int lv, float savedBaseDamage) override;
    void Reflect(FieldVisitor& v) override;

protected:
    // Reads the table, finds the label and the button; once per instance.
    void setUp();
    // Whether setUp runs as the copy is made rather than at its first frame.
    virtual bool setsUpWhenMade() const { return false; }

private:
    bool setUp_ = false;
    int shownLv_ = -1;
    std::string shownName_;
};

// The twenty skills. Each release takes the caster first and its opponent second;
// all but the fireball are a name and a release.
#define SKILL_CLASS(Name, Release)                                         \
    class Name : public SkillShape {                                      \
        COMPONENT(Name)                                                   \
    public:                                                               \
        void Release(Entity* haveSkillMonster, Entity* DamageMonster);    \
    };

SKILL_CLASS(A0_灵魂烈焰, 技能_释放灵魂烈焰)
SKILL_CLASS(A1_禁魔, 技能_释放禁魔)
SKILL_CLASS(A2_腐败之种, 技能_释放腐败之种)
SKILL_CLASS(A3_复苏之光, 技能_释放复苏之光)
SKILL_CLASS(A4_碎盾重击, 技能_释放碎盾重击)
SKILL_CLASS(A5_圣盾守护, 技能_释放圣盾守护)

class A6_火球术 : public SkillShape {
    COMPONENT(A6_火球术)
public:
    // Ready as soon as it is made, not only when first activated.
    void Awake() override { setUp(); }
    void 技能_释放火球术(Entity* haveSkillMonster, Entity* DamageMonster);

protected:
    bool setsUpWhenMade() const override { return true; }
};

SKILL_CLASS(A7_圣光剑气, 技能_释放圣光剑气)
SKILL_CLASS(A8_贯穿死棘之枪, 技能_释放贯穿死棘之枪)
SKILL_CLASS(A9_血爆, 技能_释放血爆)
SKILL_CLASS(A10_防护屏障, 技能_释放防护屏障)
SKILL_CLASS(A11_吸星大法, 技能_释放吸星大法)
SKILL_CLASS(A12_冥想, 技能_释放冥想)
SKILL_CLASS(A13_救赎之光, 技能_释放救赎之光)
SKILL_CLASS(A14_爆裂魔法, 技能_释放爆裂魔法)
SKILL_CLASS(A15_时光之术, 技能_释放时光之术)
SKILL_CLASS(A16_精神干扰, 技能_释放精神干扰)
SKILL_CLASS(A17_吞噬者, 技能_释放吞噬者)
SKILL_CLASS(A18_蓝霸服, 技能_释放蓝霸服)
SKILL_CLASS(A19_绝对防御, 技能_释放绝对防御)
#undef SKILL_CLASS
