// The reincarnation space as a new user meets it, at every window shape: its
// button, the pieces and level cap, the two relics, the badge row with its
// pictures, the explanation of a badge and the introduction page.
#include <gtest/gtest.h>

#include <fstream>

#include "map/map_manager.h"
#include "meta/badges.h"
#include "meta/reincarnation_manager.h"
#include "screen_fixture.h"
#include "test_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
class ReincarnationScreens : public FloorScreen {
protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }

    bool inWindow(const Entity* e) const {
        Rect r = screenOf(e);
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= float(W) + 0.5f && r.y + r.h <= float(H) + 0.5f;
    }
    Button* button(const std::string& operation) {
        for (Component* c : scene.components())
            if (auto* b = dynamic_cast<Button*>(c); b && !b->removed && b->operation == operation) return b;
        return nullptr;
    }
    // Presses a control the way a click does: it must be on screen and shown.
    void click(const std::string& operation) {
        Button* b = button(operation);
        ASSERT_NE(b, nullptr) << operation;
        EXPECT_TRUE(b->entity->activeInHierarchy()) << operation;
        EXPECT_TRUE(inWindow(b->entity)) << operation;
        EXPECT_TRUE(b->Click()) << operation;
        Step(0.1f);
    }
    // Share of a control's box that is not the panel's dark background: a picture was drawn.
    float drawnShare(const std::vector<uint8_t>& px, const Entity* e) const {
        Rect r = screenOf(e);
        int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
        int x1 = std::min(W, int(r.x + r.w)), y1 = std::min(H, int(r.y + r.h));
        if (x1 <= x0 || y1 <= y0) return 0;
        int n = count(px, W, x0, y0, x1, y1, [](Px p) { return p.r + p.g + p.b > 300; });
        return float(n) / float((x1 - x0) * (y1 - y0));
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, ReincarnationScreens,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);
}  // namespace

TEST_P(ReincarnationScreens, TheSpaceOpensShowsItsPartsAndCloses) {
    auto* rm = ReincarnationManager::instance;
    ASSERT_NE(rm, nullptr);
    rm->reincarnationPiece = 30;
    rm->levelCap = 2;
    rm->善战徽章等级上限 = 14;
    rm->收割徽章等级上限 = rm->全能徽章等级上限 = rm->重生徽章等级上限 = 2;
    rm->霸气徽章等级上限 = rm->魔眼徽章等级上限 = rm->龙焰徽章等级上限 = 2;
    click("打开轮回空间");
    Entity* space = UIManager::instance->轮回空间;
    ASSERT_TRUE(space->activeSelf);
    auto* panel = space->GetComponent<轮回空间>();
    EXPECT_EQ(panel->rein_text->text, "轮回碎片：30");
    EXPECT_EQ(panel->levelCap_text->text, "等级上限：2");

    std::vector<徽章面板*> badges;
    space->GetComponentsInChildren(badges);
    ASSERT_EQ(badges.size(), size_t(kBadgeCount));
    auto px = Shot("reincarnation_space");
    for (徽章面板* b : badges) {
        SCOPED_TRACE(InfoOf(b->Kind()).title);
        EXPECT_TRUE(inWindow(b->entity));
        // The endless horn, not won yet, is faded; the others are drawn whole.
        bool won = b->Kind() != BadgeKind::无尽号角;
        EXPECT_EQ(b->怪物图标->color.a < 1, !won);
        if (won) {
            EXPECT_GT(drawnShare(px, b->怪物图标->entity), 0.08f) << "the badge's picture";
        }
    }
    EXPECT_EQ(space->Find("徽章栏/善战徽章")->GetComponent<善战徽章>()->徽章等级->text, "Lv.14");
    for (const char* item : {"轮回_断裂的兽角/图标", "轮回_荣耀水晶/图标", "碎片图标"})
        EXPECT_GT(drawnShare(px, space->Find(item)), 0.1f) << item;

    // A piece breaks the cap; buying a relic takes ten.
    click("突破等级上限");
    EXPECT_EQ(rm->levelCap, 3);
    EXPECT_EQ(panel->levelCap_text->text, "等级上限：3");
    click("购买断裂的兽角");
    EXPECT_EQ(space->Find("轮回_断裂的兽角/等级")->GetComponent<Text>()->text, "Lv.1");
    EXPECT_EQ(rm->reincarnationPiece, 19);

    // A tap on a badge explains it over the space, and the explanation closes.
    click("查看徽章信息_善战徽章");
    auto* mes = MesManager::instance;
    ASSERT_TRUE(mes->relics_Panle->activeInHierarchy());
    EXPECT_EQ(mes->relics_Name->text, "Lv.14 善战徽章");
    EXPECT_EQ(mes->relics_Img->sprite, "icons/badge_101");
    Shot("reincarnation_badge_info");
    click("close_relics");
    EXPECT_FALSE(mes->relics_Panle->activeInHierarchy());

    click("打开轮回空间介绍页面");
    EXPECT_TRUE(panel->轮回空间介绍页面->activeSelf);
    Shot("reincarnation_help");
    click("关闭轮回空间介绍页面");
    EXPECT_FALSE(panel->轮回空间介绍页面->activeSelf);
    click("关闭轮回空间");
    EXPECT_FALSE(space->activeSelf);
}

TEST_P(ReincarnationScreens, TheVictorySummaryShowsTheClearCounts) {
    auto* rm = ReincarnationManager::instance;
    rm->新手_gamePass = 3;
    rm->地狱_gamePass = 1;
    MapManager::instance->魔王ID = 101;
    UIManager::instance->打开新王加冕界面("征服者", 0);
    Step(0.1f);
    const std::string& text = UIManager::instance->新王加冕解释->text;
    EXPECT_NE(text.find("\n新手难度通关次数：<color='#5FFF62'>3</color>"), std::string::npos) << text;
    EXPECT_NE(text.find("\n地狱难度通关次数：<color='#FF0000'>1</color>"), std::string::npos) << text;
    EXPECT_TRUE(inWindow(UIManager::instance->新王加冕界面));
    Shot("victory_summary");
}
