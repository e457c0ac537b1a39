#pragma once
#include <string>

#include "engine/shown_values.h"
#include "engine/ui.h"
#include "talents/talent_base.h"
#include "ui/learning_space.h"

class TalentManager;

// One entry of the mimic space: a learnable monster talent with its level and
// the gene pieces paid into it, levelled, mimicked and knocked out here.
class TalentSpace : public TalentBase {
    COMPONENT(TalentSpace)
public:
    // The entry's first four children, in this order.
    Text* Name_text = nullptr;
    Text* Talent_Piece_text = nullptr;
    Image* monster_png = nullptr;
    Image* talent_staste = nullptr;
    // The card and its tag, which tell a mimicked talent (and its level) from one not mimicked.
    Image* card = nullptr;
    Text* learned_text = nullptr;

    static constexpr int kLevelCap = 100;

    // Reads the table; a level of 0 becomes 1, the level a learner starts from.
    void Start() override;
    void Update() override;
    void RefeshTalent();
    // The picture of the first monster template of this talent's kind; empty without one.
    std::string GetSprite() const;
    void TalentLvUp();
    void StudyTalnet();
    void RemoveTalent();

    void Reflect(FieldVisitor& v) override;

private:
    learning_space::PlayersCopy playersCopy(TalentManager& tm, Entity* player);
    learning_space::Words words() const;
    ShownValues<Text*, int, std::string> nameShown_;
    ShownValues<Text*, int, int> pieceShown_;
    ShownValues<Image*, int> ownShown_;
};

// The mimic space panel: the two qualification counters and its introduction page.
class 拟态空间 : public Component {
    COMPONENT(拟态空间)
public:
    Entity* 拟态空间介绍面板 = nullptr;
    Text* 拟态资格 = nullptr;
    Text* 敲除资格 = nullptr;

    void Update() override;
    void 打开拟态空间介绍();
    void 关闭拟态空间介绍();
    void 刷新所有天赋状态() {}

    void Reflect(FieldVisitor& v) override;

private:
    ShownValues<Text*, int> studyShown_, forgetShown_;
};
