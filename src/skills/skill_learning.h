#pragma once
#include <string>
#include <vector>

#include "engine/shown_values.h"
#include "engine/ui.h"
#include "skills/skill_base.h"
#include "skills/skill_manager.h"
#include "ui/learning_space.h"

// After a won battle: the beaten monster's skills, analysed for skill
// experience and skill points. Made from SkillManager's template; its entries
// are found by name when it is created, as copies share no pointers.
class 技能选择面板 : public Component {
    COMPONENT(技能选择面板)
  public:
    Entity* Content = nullptr;
    Entity* 解析技能介绍面板 = nullptr;
    std::vector<Entity*> skill_list;
    int 技能选择次数 = 0;
    float 自动选择计时器 = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowSkillChoose(const std::vector<mon_skills>& list);
    void findSkillSetLv(int ID, int LV);
    int getSkillActiveCount() const;
    void 自动选择技能();
    void 打开解析技能介绍();
    void 关闭解析技能介绍();
    // Leaving without analysing: a panel with nothing left to offer never keeps the player.
    void 关闭技能选择();
    // One analysis was made: closes the panel when nothing is left to choose.
    void 选择完成();

    void Reflect(FieldVisitor& v) override;

  private:
    bool closing_ = false;
};

// One offered skill at the beaten monster's level.
class SkillChoose : public SkillBase {
    COMPONENT(SkillChoose)
  public:
    Entity* 技能选择面板 = nullptr;
    Text* lv_name = nullptr;
    Text* skill_staste = nullptr;
    Text* ponit_text = nullptr;

    void Start() override;
    void Update() override;
    void 解析技能();
    void GetSkillExp(int ID, int EXP);

    // What analysing pays, shown on the label and paid alike.
    static int ExpAward(int lv, bool owned);
    static int PointAward(int lv);

    void Reflect(FieldVisitor& v) override;

  private:
    ShownValues<Text*, int, std::string> nameShown_;
    ShownValues<Text*, int> ownShown_;  // the player's level, -1 when not learned
    ShownValues<Text*, int, bool> pointsShown_;
};

// One skill of the skill space: its level and experience, learned, forgotten and raised here.
class SkillSpace : public SkillBase {
    COMPONENT(SkillSpace)
  public:
    Text* Name_text = nullptr;
    Image* skill_staste = nullptr;
    Text* skill_Point_text = nullptr;
    // The card and its tag, which tell a learned skill (and its level) from one not learned.
    Image* card = nullptr;
    Text* learned_text = nullptr;

    void Start() override;
    void Update() override;
    void RefeshSkill();
    void StudySkill();
    void RemoveSkill();
    void SkillLvUp();

    // The highest level an entry reaches.
    static int LevelCap();

    void Reflect(FieldVisitor& v) override;

  private:
    learning_space::PlayersCopy playersCopy(SkillManager& sm, Entity* player);
    learning_space::Words words() const;
    ShownValues<Text*, int, std::string> nameShown_;
    ShownValues<Text*, float, int> expShown_;
    ShownValues<Image*, int> ownShown_;
};

// The skill space panel: the three counters and its help.
class 技能空间 : public Component {
    COMPONENT(技能空间)
  public:
    Entity* 技能空间介绍面板 = nullptr;
    Text* 领悟资格 = nullptr;
    Text* 遗忘资格 = nullptr;
    Text* 技能点 = nullptr;

    void Update() override;
    void 打开技能空间介绍();
    void 关闭拟态空间介绍();
    void 刷新所有技能状态() {}

    void Reflect(FieldVisitor& v) override;

  private:
    ShownValues<Text*, int> studyShown_, forgetShown_, pointShown_;
};

// Opens a choice panel for a beaten monster as a won battle does (the caller
// checks the difficulty); null when the skill points are past the limit.
::技能选择面板* OpenSkillChoice(Entity* monster, int monsterId);
