#pragma once
#include "engine/ui.h"
#include "talents/talent_base.h"

// What every talent of a fighter shares: the level label on its first child
// and the button on its entity that opens the info popup. A talent never
// decides by itself when it acts: the fighter units call its effect.
class TalentShape : public TalentBase {
public:
    Text* Lv_name = nullptr;
    Button* onclick = nullptr;

    void Start() override { setUp(); }
    void Reflect(FieldVisitor& v) override;
    // Writes the label; called again when the mimic space raises the level.
    void ShowLevel();
    bool Refit(const TalentBase& tmpl, int lv, Entity* owner) override;

protected:
    // A talent counting anything of its own (layers, uses left) takes it here
    // from the template, as a new copy has it. `tmpl` is of this very type (Refit
    // has told by the type's name); false where the state cannot be taken.
    virtual bool takeOwnState(const TalentShape& /*tmpl*/) { return true; }
    template <class T, class... F>
    static bool takeFrom(T& self, const TalentShape& tmpl, F T::*... fields) {
        auto* t = static_cast<const T*>(&tmpl);
        ((self.*fields = t->*fields), ...);
        return true;
    }
    // Reads the table, writes the label, binds the button; once per instance.
    void setUp();

private:
    bool setUp_ = false;
    int shownLv_ = -1;
    std::string shownName_;
};

// Floor-reward hearts raise the player's talents (the floor reward manager's bonus of that id).
namespace talent_hearts {
float Of(int heartId);
}

// The twenty-five talents, in id order (1 to 18, then 99 to 105).

class 水史莱姆_分裂 : public TalentShape {
    COMPONENT(水史莱姆_分裂)
public:
    int 可分裂次数 = 1;
    int 可分裂上限 = 1;
    void 分裂天赋方法();
    void 初始化分裂技能() { 可分裂次数 = 可分裂上限; }
    void Reflect(FieldVisitor& v) override;

protected:
    bool takeOwnState(const TalentShape& tmpl) override {
        return takeFrom(*this, tmpl, &水史莱姆_分裂::可分裂次数, &水史莱姆_分裂::可分裂上限);
    }
};

class 迷城幽灵_虚无 : public TalentShape {
    COMPONENT(迷城幽灵_虚无)
public:
    float 虚无天赋方法(float damage);
};

class 宝箱怪_贪婪 : public TalentShape {
    COMPONENT(宝箱怪_贪婪)
public:
    int 贪婪天赋方法();
};

class 蓝沼蛙_酸液 : public TalentShape {
    COMPONENT(蓝沼蛙_酸液)
public:
    int 酸液层数 = 0;
    void 酸液天赋方法(Entity* damageMonster);
    void 初始化酸液天赋() { 酸液层数 = 0; }
    void Reflect(FieldVisitor& v) override;

protected:
    bool takeOwnState(const TalentShape& tmpl) override {
        return takeFrom(*this, tmpl, &蓝沼蛙_酸液::酸液层数);
    }
};

class 木乃伊_生机 : public TalentShape {
    COMPONENT(木乃伊_生机)
public:
    float 生机天赋方法();
};

class 迷城骷髅_震慑 : public TalentShape {
    COMPONENT(迷城骷髅_震慑)
public:
    void 震慑天赋方法(Entity* monster);
};

class 剧毒丧尸_毒雾 : public TalentShape {
    COMPONENT(剧毒丧尸_毒雾)
public:
    void 毒雾天赋方法(Entity* mon);
};

class 金刚猪_猪皮 : public TalentShape {
    COMPONENT(金刚猪_猪皮)
public:
    int 猪皮层数 = 0;
    void 猪皮天赋方法(Entity* go);
    void 初始化猪皮天赋() { 猪皮层数 = 0; }
    void Reflect(FieldVisitor& v) override;

protected:
    bool takeOwnState(const TalentShape& tmpl) override {
        return takeFrom(*this, tmpl, &金刚猪_猪皮::猪皮层数);
    }
};

class 牛头人_纯爱 : public TalentShape {
    COMPONENT(牛头人_纯爱)
public:
    void 纯爱天赋方法();
};

class 血眼狼人_猩红 : public TalentShape {
    COMPONENT(血眼狼人_猩红)
public:
    void 猩红天赋方法(Entity* self);
};

class 蜥蜴战士_撕咬 : public TalentShape {
    COMPONENT(蜥蜴战士_撕咬)
public:
    void 撕咬天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class 鱼人_气泡 : public TalentShape {
    COMPONENT(鱼人_气泡)
public:
    void 气泡天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class 触须蘑菇_寄生 : public TalentShape {
    COMPONENT(触须蘑菇_寄生)
public:
    void 寄生天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class 洞穴蜘蛛_捕食 : public TalentShape {
    COMPONENT(洞穴蜘蛛_捕食)
public:
    int 捕食层数 = 0;
    void 捕食天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
    void 初始化捕食天赋() { 捕食层数 = 0; }
    void Reflect(FieldVisitor& v) override;

protected:
    bool takeOwnState(const TalentShape& tmpl) override {
        return takeFrom(*this, tmpl, &洞穴蜘蛛_捕食::捕食层数);
    }
};

class 红尾蜂_蜂刺 : public TalentShape {
    COMPONENT(红尾蜂_蜂刺)
public:
    void 蜂刺天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class 石巨人_石肤 : public TalentShape {
    COMPONENT(石巨人_石肤)
public:
    int 石肤层数 = 0;
    void 石肤天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
    void 初始化石肤天赋() { 石肤层数 = 0; }
    void Reflect(FieldVisitor& v) override;

protected:
    bool takeOwnState(const TalentShape& tmpl) override {
        return takeFrom(*this, tmpl, &石巨人_石肤::石肤层数);
    }
};

class 石像鬼_免疫 : public TalentShape {
    COMPONENT(石像鬼_免疫)
public:
    void 免疫天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class 魔王护卫_粉碎 : public TalentShape {
    COMPONENT(魔王护卫_粉碎)
public:
    void 粉碎天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class A_魔王_权能 : public TalentShape {
    COMPONENT(A_魔王_权能)
public:
    // A mark only: it shows its name on the abyss eye.
};

class T_100_收割 : public TalentShape {
    COMPONENT(T_100_收割)
public:
    void 收割天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class T_101_善战 : public TalentShape {
    COMPONENT(T_101_善战)
public:
    void 善战天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class T_102_重生 : public TalentShape {
    COMPONENT(T_102_重生)
public:
    int 可重生次数 = 3;
    int 可重生上限 = 3;
    void 重生天赋方法();
    void 初始化重生天赋() { 可重生次数 = 可重生上限; }
    void Reflect(FieldVisitor& v) override;

protected:
    bool takeOwnState(const TalentShape& tmpl) override {
        return takeFrom(*this, tmpl, &T_102_重生::可重生次数, &T_102_重生::可重生上限);
    }
};

class T_103_魔眼 : public TalentShape {
    COMPONENT(T_103_魔眼)
public:
    void 魔眼天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class T_104_龙焰 : public TalentShape {
    COMPONENT(T_104_龙焰)
public:
    void 龙焰天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

class T_105_霸气 : public TalentShape {
    COMPONENT(T_105_霸气)
public:
    void 霸气天赋方法(Entity* haveTalentMonster, Entity* damageMonster);
};

