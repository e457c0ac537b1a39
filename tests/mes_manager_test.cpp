/*
 * Tests the on-screen messages: the log of short lines, the sliding skill banners, the popups and
 * the toast that repeats a line hidden by a panel. Most tests use a small scene with a message
 * manager and an overlay canvas; one builds the main scene to check the layout against other
 * panels. Each posts through the manager, runs frames of 0.02 s and then looks at the children of
 * the parent objects. Expected lifetimes are therefore counted in frames, with a few to spare on
 * either side of the limit.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "scenes/main_scene_parts.h"
#include "combat/fight_manager.h"
#include "ui/login_manager.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

#include <algorithm>

namespace {
// Holds just enough scene for messages. The overlay is put into refs before the builder receives
// them, and the scene starts once the interface stands.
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
    // Lines are children of one parent, so an expired line shows up as a smaller count.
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
    // Brings the age to 2.52 s, just past the limit.
    for (int i = 0; i < 6; ++i) scene.Frame(0.02f);
    EXPECT_EQ(Lines(), 0u);
}

// Posts three lines at uneven times and checks that they end up evenly spaced and apart, whatever
// the gaps between the posts.
TEST_F(MesManagerTest, LinesStackNewestAtTheBottom) {
    // A kill and its level-up one frame apart, then a third line later.
    mes->mes_box("击败了水史莱姆");
    scene.Frame(0.02f);
    mes->mes_box("<color=purple>恭喜！升级啦！</color>");
    for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
    mes->mes_box("开始挂机!");
    // Gives the lines time to settle; the oldest is then 0.62 s old, so all three are still alive.
    for (int i = 0; i < 20; ++i) scene.Frame(0.02f);
    ASSERT_EQ(Lines(), 3u);
    float canvasW = ui::CanvasWidth(1280, 720);
    std::vector<Rect> rects;
    for (Entity* line : mes->mes_parent->children) rects.push_back(ui::RectOf(line, canvasW));
    const float spacing = mes->lineSpacing;
    for (size_t i = 0; i < rects.size(); ++i) {
        // With three lines the slots are 2, 1 and 0, so the oldest lies two spacings above the
        // newest.
        float slot = float(rects.size() - 1 - i);  // the newest is slot 0
        EXPECT_NEAR(rects[i].y - rects.back().y, slot * spacing, 0.5f) << i;
    }
    // Coordinates grow upwards: the bottom of an older line must not fall below the top of the
    // next one.
    for (size_t i = 0; i + 1 < rects.size(); ++i)
        EXPECT_GE(rects[i].y, rects[i + 1].y + rects[i + 1].h) << "line " << i << " overlaps the next";
    // Each line has a backing that does not catch clicks.
    auto* back = mes->mes_parent->children[0]->GetComponent<Image>();
    ASSERT_NE(back, nullptr);
    EXPECT_GT(back->color.a, 0.5f);
    // The backing lies over the game, where a click has to pass through to what is beneath.
    EXPECT_FALSE(back->raycastTarget);
}

TEST_F(MesManagerTest, RepeatedNewestLineRefreshesInsteadOfStacking) {
    const std::string edge = "区域边界，击杀带有特殊标志的怪物解锁新区域!";
    for (int i = 0; i < 50; ++i) {  // pushing against the edge, one post a frame
        mes->mes_box(edge);
        scene.Frame(0.02f);
    }
    ASSERT_EQ(Lines(), 1u);
    Entity* line = mes->mes_parent->children[0];
    EXPECT_EQ(line->GetComponent<Text>()->text, edge);
    EXPECT_GT(line->GetComponent<CanvasGroup>()->alpha, 0.99f);
    // It lives 2.5 s from the last post, not the first.
    for (int i = 0; i < 120; ++i) scene.Frame(0.02f);
    EXPECT_EQ(Lines(), 1u);
    // Reaches 2.54 s after the last post.
    for (int i = 0; i < 6; ++i) scene.Frame(0.02f);
    EXPECT_EQ(Lines(), 0u);

    // Only the newest line is compared: the same text after another one stacks.
    mes->mes_box(edge);
    mes->mes_box("开始挂机!");
    mes->mes_box(edge);
    EXPECT_EQ(Lines(), 3u);
}

// Posts twenty different lines at once, so that none merges with the one before and only the limit
// can hold the count down.
TEST_F(MesManagerTest, TheStackIsBounded) {
    for (int i = 0; i < 20; ++i) mes->mes_box("第" + std::to_string(i) + "行");
    scene.Frame(0.02f);
    ASSERT_EQ(Lines(), size_t(mes->maxLines));
    EXPECT_EQ(mes->mes_parent->children.back()->GetComponent<Text>()->text, "第19行");
    // Lines are numbered from 0 to 19 and the oldest go first: a limit of 5 would leave 15 to 19.
    EXPECT_EQ(mes->mes_parent->children.front()->GetComponent<Text>()->text,
              "第" + std::to_string(20 - mes->maxLines) + "行");
}

TEST(MessageLayer, LinesDrawOverTheMapAndUnderOpenPanels) {
    GameFolders folders;
    // The game type is static and outlives the scene, so the old value is kept here and put back
    // at the end.
    std::string oldType = LoginManager::gameType;
    LoginManager::gameType = "";  // no floor: only the screen matters here
    Scene s;
    BuildMainScene(s);
    s.Start();
    UIManager::instance->打开设置页面();
    MesManager::instance->mes_box("已启用2倍数！");
    s.Frame(0.02f);
    auto order = ui::DrawOrder(s);
    // Gives the place in the drawing order, where a smaller number is drawn earlier and so lies
    // underneath. An absent entity gives the size of the list.
    auto at = [&](const Entity* e) { return std::find(order.begin(), order.end(), e) - order.begin(); };
    Entity* line = MesManager::instance->mes_parent->children.at(0);
    // Makes sure the line is drawn at all before its place is compared.
    ASSERT_LT(at(line), std::ssize(order));
    EXPECT_LT(at(line), at(UIManager::instance->设置页面));
    EXPECT_LT(at(line), at(FightManager::instance->战斗面板->parent));  // under the whole main canvas
    // Lines posted during a battle stay in sight, clear of the battle panel and the joystick.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{1024, 768}}) {
        // The canvas keeps its height while its width follows the window's shape, so the 4:3
        // window is the narrow case.
        float cw = ui::CanvasWidth(w, h);
        Rect stack = ui::RectOf(MesManager::instance->mes_parent, cw);
        Rect battle = ui::RectOf(FightManager::instance->战斗面板, cw);
        // The stack may lie wholly above or wholly below the battle panel; touching edges are
        // allowed.
        EXPECT_TRUE(stack.y >= battle.y + battle.h || stack.y + stack.h <= battle.y) << w << "x" << h;
        EXPECT_GE(stack.x, screen_layout::kStickInset + screen_layout::kStickSize) << w << "x" << h;
        EXPECT_LE(stack.y + stack.h, kReferenceHeight) << w << "x" << h;
        EXPECT_GE(stack.x, 0) << w << "x" << h;
        EXPECT_LE(stack.x + stack.w, cw) << w << "x" << h;
    }
    LoginManager::gameType = oldType;
}

TEST_F(MesManagerTest, NegativeStartTimeDelaysTheFade) {
    // Changed on the template before posting, because the new line takes its starting time from
    // there. The fixture builds a new template for each test, so the change ends with this one.
    mes->mes_prefab->GetComponent<Text_Prefab>()->time = -1;
    mes->mes_box("慢");
    Entity* line = mes->mes_parent->children[0];
    auto* group = line->GetComponent<CanvasGroup>();
    for (int i = 0; i < 50; ++i) scene.Frame(0.02f);  // time reaches 0
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Time is now 0.2, and the fade has begun.
    for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
    EXPECT_LT(group->alpha, 1);
    for (int i = 0; i < 130; ++i) scene.Frame(0.02f);  // 3.5 s alive, time 2.5
    EXPECT_EQ(Lines(), 0u);
}

// Follows both banners through entering, resting and leaving: the player's moves from left to
// right, the monster's from right to left.
TEST_F(MesManagerTest, BannersSlideFromTheirSideAndDieAfterFiveSeconds) {
    mes->P_skill_box("火球术");
    mes->M_skill_box("冰冻术");
    ASSERT_EQ(mes->skill_parent->children.size(), 2u);
    for (auto [i, text] : {std::pair{0, "火球术"}, std::pair{1, "冰冻术"}})
        EXPECT_EQ(mes->skill_parent->children[i]->GetComponentInChildren<Text>()->text, text);
    auto* player = mes->skill_parent->children[0]->GetComponent<RectTransform>();
    auto* monster = mes->skill_parent->children[1]->GetComponent<RectTransform>();
    // Both start far outside the view, on rows 100 apart, so they can cross without covering each
    // other's place.
    EXPECT_EQ(player->anchoredPosition.x, -2000);
    EXPECT_EQ(player->anchoredPosition.y, 160);
    EXPECT_EQ(monster->anchoredPosition.x, 2000);
    EXPECT_EQ(monster->anchoredPosition.y, 260);
    for (int i = 0; i < 100; ++i) scene.Frame(0.02f);  // 2 s: in place
    EXPECT_NEAR(player->anchoredPosition.x, 0, 1e-3);
    for (int i = 0; i < 100; ++i) scene.Frame(0.02f);  // 4 s: leaving to the other side
    EXPECT_GT(player->anchoredPosition.x, 500);
    EXPECT_LT(monster->anchoredPosition.x, -500);
    // Comes to 251 frames, or 5.02 s. The banners are destroyed by now, so the check goes to the
    // parent and not through the two pointers.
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

    // Leaves an old text behind to show that a relic without info clears the label instead of
    // keeping it.
    mes->relics_Info->text = "旧";
    mes->showRelicsInfo("世界", 1, "", "描述", "");
    EXPECT_EQ(mes->relics_Name->text, "Lv.1 世界");
    EXPECT_EQ(mes->relics_Info->text, "");

    mes->showBoxInfo("获得宝石");
    EXPECT_EQ(mes->box_Des->text, "获得宝石");
    mes->close_box();
    EXPECT_FALSE(mes->box_Panle->activeSelf);
}

// The toast repeats a message only if a panel covers the log. Each other row differs from the
// covering one in a single property, which shows that every condition counts by itself.
TEST_F(MesManagerTest, TheBannerShowsOnlyWhatAPanelHides) {
    auto* panel = scene.CreateEntity("面板", refs.overlay);
    auto* rt = panel->AddComponent<RectTransform>();
    // Stretched from corner to corner with no extra size, the panel fills the overlay; the last
    // case raises the lower anchor to half height and so uncovers the log.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* img = panel->AddComponent<Image>();
    auto* group = panel->AddComponent<CanvasGroup>();
    struct Case {
        const char* what;
        bool active, raycast;
        float alpha;
        Vec2 anchorMin;  // a panel over the whole window, or only its upper half
        bool banner;
    };
    const Case cases[] = {
        {"no panel", false, true, 1, {0, 0}, false},
        {"a panel over the log", true, true, 1, {0, 0}, true},
        {"a faded-out panel", true, true, 0.3f, {0, 0}, false},
        {"a picture that takes no clicks", true, false, 1, {0, 0}, false},
        {"a panel above the log", true, true, 1, {0, 0.5f}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->SetActive(c.active);
        img->raycastTarget = c.raycast;
        group->alpha = c.alpha;
        rt->anchorMin = c.anchorMin;
        // A new text each round keeps the line from merging with the one before, and proves that
        // the toast shows this round's message.
        std::string text = "第" + std::to_string(++n) + "条";
        mes->mes_box(text);
        // No frame runs between rounds, so the post itself must also hide a toast left showing by
        // an earlier case.
        EXPECT_EQ(mes->toast->entity->activeSelf, c.banner);
        if (c.banner) {
            EXPECT_EQ(mes->toast->text->text, text);
        }
    }
}

// The toast must run on real time: with game time stopped it still fades and disappears, while the
// log line does not age.
TEST_F(MesManagerTest, TheBannerGoesAwayWhileTheGameIsPaused) {
    auto* panel = scene.CreateEntity("面板", refs.overlay);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    panel->AddComponent<Image>();
    mes->mes_box("宝石不足！");
    ASSERT_TRUE(mes->toast->entity->activeSelf);
    scene.time.timeScale = 0;  // a video plays
    for (int i = 0; i < 100; ++i) scene.Frame(0.02f);  // 2 s
    EXPECT_TRUE(mes->toast->entity->activeSelf);
    EXPECT_FLOAT_EQ(mes->toast->group->alpha, 1);
    // At 2.3 s the toast is fading; the next 15 frames bring it to 2.6 s, when it is gone.
    for (int i = 0; i < 15; ++i) scene.Frame(0.02f);
    EXPECT_LT(mes->toast->group->alpha, 1);
    for (int i = 0; i < 15; ++i) scene.Frame(0.02f);
    EXPECT_FALSE(mes->toast->entity->activeSelf);
    EXPECT_EQ(Lines(), 1u) << "the log line waits for the game's own time";
}
