#include <gtest/gtest.h>

#include "engine/engine.h"
#include "scenes/main_scene_parts.h"
#include "ui/mes_manager.h"

namespace {
class MesManagerTest : public ::testing::Test {
protected:
    Scene scene;
    MesManager* mes = nullptr;
    MainSceneRefs refs;
    void SetUp() override {
        mes = scene.CreateEntity("Managers")->AddComponent<MesManager>();
        refs.overlay = scene.CreateEntity("Overlay");
        refs.overlay->AddComponent<Canvas>();
        BuildMessageUi(scene, refs, *mes);
        scene.Start();
    }
    size_t Lines() const { return mes->mes_parent->children.size(); }
};
}  // namespace

TEST_F(MesManagerTest, LinesAreIndependentAndDieAtTwoAndAHalfSeconds) {
    mes->mes_box("一");
    mes->mes_box("二");
    ASSERT_EQ(Lines(), 2u);
    EXPECT_EQ(mes->mes_parent->children[1]->GetComponent<Text>()->text, "二");
    for (int i = 0; i < 120; ++i) scene.Frame(0.02f);  // 2.4 s
    EXPECT_EQ(Lines(), 2u);
    auto* rt = mes->mes_parent->children[0]->GetComponent<RectTransform>();
    EXPECT_LT(rt->anchoredPosition.y, -10);  // drifted down a fixed step per frame
    for (int i = 0; i < 6; ++i) scene.Frame(0.02f);
    EXPECT_EQ(Lines(), 0u);
}

TEST_F(MesManagerTest, NegativeStartTimeDelaysTheFade) {
    mes->mes_prefab->GetComponent<Text_Prefab>()->time = -1;
    mes->mes_box("慢");
    Entity* line = mes->mes_parent->children[0];
    auto* group = line->GetComponent<CanvasGroup>();
    for (int i = 0; i < 50; ++i) scene.Frame(0.02f);  // time reaches 0
    EXPECT_FLOAT_EQ(group->alpha, 1);
    for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
    EXPECT_LT(group->alpha, 1);
    for (int i = 0; i < 130; ++i) scene.Frame(0.02f);  // 3.5 s alive, time 2.5
    EXPECT_EQ(Lines(), 0u);
}

TEST_F(MesManagerTest, BannersSlideFromTheirSideAndDieAfterFiveSeconds) {
    mes->P_skill_box("火球术");
    mes->M_skill_box("冰冻术");
    ASSERT_EQ(mes->skill_parent->children.size(), 2u);
    for (auto [i, text] : {std::pair{0, "火球术"}, std::pair{1, "冰冻术"}})
        EXPECT_EQ(mes->skill_parent->children[i]->GetComponentInChildren<Text>()->text, text);
    auto* player = mes->skill_parent->children[0]->GetComponent<RectTransform>();
    auto* monster = mes->skill_parent->children[1]->GetComponent<RectTransform>();
    EXPECT_EQ(player->anchoredPosition.x, -2000);
    EXPECT_EQ(player->anchoredPosition.y, 160);
    EXPECT_EQ(monster->anchoredPosition.x, 2000);
    EXPECT_EQ(monster->anchoredPosition.y, 260);
    for (int i = 0; i < 100; ++i) scene.Frame(0.02f);  // 2 s: in place
    EXPECT_NEAR(player->anchoredPosition.x, 0, 1e-3);
    for (int i = 0; i < 100; ++i) scene.Frame(0.02f);  // 4 s: leaving to the other side
    EXPECT_GT(player->anchoredPosition.x, 500);
    EXPECT_LT(monster->anchoredPosition.x, -500);
    for (int i = 0; i < 51; ++i) scene.Frame(0.02f);
    EXPECT_TRUE(mes->skill_parent->children.empty());
}

TEST_F(MesManagerTest, PopupTexts) {
    mes->showTalentInfo(3, "分裂", "死亡时分裂");
    EXPECT_TRUE(mes->talent_Panle->activeSelf);
    EXPECT_EQ(mes->talent_LvName->text, "LV.3 分裂");
    EXPECT_EQ(mes->talent_Des->text, "——死亡时分裂");

    mes->showSkillInfo(2, "火球术", "魔法伤害", 2.5f, 10, 0, 30, "火");
    EXPECT_EQ(mes->skill_Info->text,
              "——伤害类型：魔法伤害 \n基础伤害：2.5 \n冷却时间：10秒 \n消耗生命值：0 \n消耗魔法值：30 \n");
    EXPECT_EQ(mes->skill_Des->text, "——火");

    mes->relics_Info->text = "旧";
    mes->showRelicsInfo("世界", 1, "", "描述", "");
    EXPECT_EQ(mes->relics_Name->text, "Lv.1 世界");
    EXPECT_EQ(mes->relics_Info->text, "");

    mes->showBoxInfo("获得宝石");
    EXPECT_EQ(mes->box_Des->text, "获得宝石");
    mes->close_box();
    EXPECT_FALSE(mes->box_Panle->activeSelf);
}
