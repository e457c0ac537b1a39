// The save and load buttons and their confirmation panels on real window sizes.
#include "screen_fixture.h"
#include "ui/ui_manager.h"

namespace {
// Opens panels at a given window size and measures where their parts lie, so a layout that breaks
// only on a small or very wide window still fails a test.
class SaveScreens : public FloorScreen {
protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }

    // A missing child, or a null panel, records a failure but still returns null, so assert the
    // pointer before clicking through it.
    Entity* child(Entity* panel, const std::string& name) {
        Entity* e = panel ? panel->Find(name) : nullptr;
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // Whole inside the window, and inside its panel.
    void expectShown(Entity* e, Entity* panel) {
        Rect r = screenOf(e), p = screenOf(panel);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        // Half a unit of slack allows for fractional edges: in a window 800 wide, a right edge at
        // 800.4 passes and one at 800.6 fails.
        EXPECT_LE(r.x + r.w, float(W) + 0.5f);
        EXPECT_LE(r.y + r.h, float(H) + 0.5f);
        EXPECT_GE(r.x, p.x - 0.5f);
        EXPECT_LE(r.x + r.w, p.x + p.w + 0.5f);
        EXPECT_GT(r.h, 20) << "too small to read";
    }
    // Strict comparisons let edges touch: a box ending at x = 100 and one starting there do not
    // overlap.
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, SaveScreens,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(SaveScreens, TheSettingsPanelLeadsToBothConfirmations) {
    auto* ui = UIManager::instance;
    ui->打开设置页面();
    Step(0.2f);
    Shot("save_settings");
    Entity* settings = ui->设置页面;
    Entity* save = child(settings, "保存游戏");
    Entity* load = child(settings, "读取游戏");
    ASSERT_TRUE(save && load);
    expectShown(save, settings);
    expectShown(load, settings);
    // Nothing else of the panel lies over them.
    for (Entity* other : settings->children)
        if (other != save && other != load && other->GetComponent<Button>()) {
            // Only direct children with a Button are compared, since a second button on the same
            // spot could take the click; plain labels are left out.
            EXPECT_FALSE(overlap(screenOf(save), screenOf(other))) << other->name;
            EXPECT_FALSE(overlap(screenOf(load), screenOf(other))) << other->name;
        }
    for (auto [open, panel, shot] : {std::tuple{"打开确认保存游戏界面", ui->确认保存游戏界面, "save_confirm"},
                                     std::tuple{"打开确认读取游戏界面", ui->确认读取游戏界面, "load_confirm"}}) {
        SCOPED_TRACE(shot);
        scene.operations[open]();
        Step(0.2f);
        Shot(shot);
        ASSERT_TRUE(panel->activeSelf);
        Entity* box = child(panel, "框");
        Entity* yes = child(panel, "框/确定");
        Entity* no = child(panel, "框/取消");
        ASSERT_TRUE(yes && no);
        ASSERT_TRUE(box);
        // The box is held against the panel and the buttons against the box, so a button sticking
        // out sideways from its frame fails even when the panel has room for it.
        expectShown(box, panel);
        expectShown(yes, box);
        expectShown(no, box);
        EXPECT_FALSE(overlap(screenOf(yes), screenOf(no)));
        // Cancel is the one clicked, so neither confirmation is carried out, and the first panel
        // is closed before the second opens.
        no->GetComponent<Button>()->Click();
        EXPECT_FALSE(panel->activeSelf);
    }
}
}  // namespace

namespace {
// Opens the panel directly, so the layout is checked without having to lose a battle first.
TEST_P(SaveScreens, TheGameOverPanelOffersTheLastSave) {
    auto* ui = UIManager::instance;
    ui->打开游戏结束界面();
    Step(0.2f);
    Shot("save_game_over");
    Entity* over = ui->游戏结束界面;
    Entity* load = child(over, "读取存档");
    Entity* back = child(over, "返回主界面");
    ASSERT_TRUE(load && back);
    expectShown(load, over);
    EXPECT_FALSE(overlap(screenOf(load), screenOf(back)));
    EXPECT_FALSE(overlap(screenOf(load), screenOf(child(over, "说明"))));
}
}  // namespace
