// Panels over panels, as a player meets them at every window size: what is
// opened from the settings closes with them, and the new-game panels hold the
// game behind until they are answered, each with its own way out.
#include <gtest/gtest.h>

#include "app/desktop/input.h"
#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "screen_fixture.h"
#include "ui/ui_manager.h"

namespace {
// Works on the live scene in canvas coordinates: lookups go by a button's operation name, and
// whether a press lands is asked of the same hit test for panels and controls alike.
class PanelStack : public FloorScreen {
  protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }

    // Whether a press at the control's centre reaches it, as the window's input does.
    bool reachable(const Entity* e) const {
        // The canvas width follows from the window's shape, so the control's rectangle and the hit
        // test must use the same mapping; with two different widths the centre would miss.
        CanvasMapping map{W, H};
        Rect r = ui::RectOf(e, map.canvasWidth());
        // Compares identity: if a shade, a panel or another control answers at that point, the
        // control does not count as reachable even though it is active.
        return ui::HitTest(scene, map.canvasWidth(), r.x + r.w / 2, r.y + r.h / 2) == e;
    }
    // Gives the first active and enabled button with this operation, or null when there is none,
    // so a hidden twin is passed over and callers must check before clicking.
    Button* shownButton(const std::string& operation) {
        for (auto* c : scene.components())
            if (auto* b = dynamic_cast<Button*>(c); b && b->operation == operation && b->IsActiveAndEnabled()) return b;
        return nullptr;
    }
    std::vector<Button*> controlColumn() {
        std::vector<Button*> out;
        scene.FindEntity("Canvas/控制按钮")->GetComponentsInChildren(out);
        return out;
    }
};
INSTANTIATE_TEST_SUITE_P(Windows, PanelStack,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

// Each sub-panel is opened by its own button on the settings panel, then only the settings are
// closed; the sub-panel must go too without being told.
TEST_P(PanelStack, WhatTheSettingsOpenedClosesWithThem) {
    auto* ui = UIManager::instance;
    struct Case {
        const char* open;
        Entity* panel;
    };
    // The panel pointers are read from the manager as the table is built, so the scene must
    // already be laid out here.
    for (const Case& c : {Case{"打开口令兑换界面", ui->口令兑换界面}, Case{"打开音效设置界面", ui->音效设置界面},
                          Case{"打开确认保存游戏界面", ui->确认保存游戏界面},
                          Case{"打开确认读取游戏界面", ui->确认读取游戏界面}}) {
        ASSERT_NE(c.panel, nullptr) << c.open;
        scene.operations["打开设置页面"]();
        Button* opener = nullptr;
        std::vector<Button*> onSettings;
        ui->设置页面->GetComponentsInChildren(onSettings);
        // Searching only under the settings panel proves that the button sits there, which calling
        // the operation by name would not show.
        for (Button* b : onSettings)
            if (b->operation == c.open) opener = b;
        ASSERT_NE(opener, nullptr) << c.open << " is on the settings panel";
        opener->Click();
        Step(0.05f);
        Shot(std::string("settings_then_") + c.open);
        EXPECT_TRUE(c.panel->activeSelf) << c.open;
        // No close operation of the sub-panel is called, so whatever hides it must come from
        // closing the settings.
        scene.operations["关闭设置页面"]();
        Step(0.05f);
        EXPECT_FALSE(ui->设置页面->activeSelf) << c.open;
        EXPECT_FALSE(c.panel->activeSelf) << c.open << " outlived the settings";
    }
    Shot("settings_closed");
}

TEST_P(PanelStack, NewGamePanelsHoldTheGameUntilAnswered) {
    auto* ui = UIManager::instance;
    struct Case {
        const char* name;
        // Opened by a direct call on the manager, while the answer goes through a button as the
        // player would give it.
        void (UIManager::*open)();
        const char* answer;  // the panel's own way out
    };
    const Case cases[] = {{"tutorial", &UIManager::打开新手指引界面, "关闭新手指引界面"},
                          {"pillar", &UIManager::打开地城石柱界面, "关闭地城石柱界面"},
                          {"difficulty", &UIManager::打开难度选择界面, "选择难度_0"},
                          {"dream", &UIManager::打开梦境模式界面, "选择完毕"}};
    // Fetched once, before any panel is up; the same buttons are then tested covered and uncovered
    // in each round.
    auto column = controlColumn();
    // Keeps the loops below from passing on an empty or nearly empty column.
    ASSERT_GE(column.size(), 8u);
    for (const Case& c : cases) {
        (ui->*c.open)();
        Step(0.05f);
        Shot(std::string("new_game_") + c.name);
        // Hidden buttons are skipped, since they could not take a press whether or not a panel
        // covers them.
        for (Button* b : column)
            if (b->IsActiveAndEnabled()) {
                EXPECT_FALSE(reachable(b->entity)) << c.name << ": " << b->operation;
            }
        // The way out has to be both shown and on top: a panel whose own button lay under its
        // shade would hold the game for good.
        Button* out = shownButton(c.answer);
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_TRUE(reachable(out->entity)) << c.name << " cannot be answered";
        out->Click();
        Step(0.05f);
        // The same buttons must come back within reach. The rounds share one scene, so a panel
        // that stayed open would also spoil the rounds after it.
        for (Button* b : column)
            if (b->IsActiveAndEnabled()) {
                EXPECT_TRUE(reachable(b->entity)) << "after " << c.name << ": " << b->operation;
            }
    }
    // Answered, the game is the player's: idle hunting starts from its button.
    Button* idle = shownButton("开始挂机");
    ASSERT_NE(idle, nullptr);
    idle->Click();
    // The stop button being shown is the sign that idle hunting really started, not merely that
    // the click was taken.
    EXPECT_TRUE(MonsterManager::instance->停止挂机按钮->activeSelf);
}
// Runs the 20 ordered pairs of five panels, because opening A then B can go wrong where B then A
// does not.
TEST_P(PanelStack, TheColumnsPanelsOpenOneAtATimeOnTop) {
    auto* ui = UIManager::instance;
    struct Case {
        const char* open;
        Entity* panel;
        const char* close;
    };
    const Case cases[] = {{"打开设置页面", ui->设置页面, "关闭设置页面"},
                          {"打开技能空间", ui->技能空间, "关闭技能空间"},
                          {"打开拟态空间", ui->拟态空间, "关闭拟态空间"},
                          {"打开轮回空间", ui->轮回空间, "关闭轮回空间"},
                          {"打开遗物商店", ui->遗物商店, "关闭遗物商店"}};
    for (const Case& first : cases)
        for (const Case& then : cases) {
            // Rows are told apart by address, as both loops walk the same array; the check below
            // uses the same comparison.
            if (&first == &then) continue;
            scene.operations[first.open]();
            // The first panel is not closed beforehand: opening the second has to do that.
            scene.operations[then.open]();
            Step(0.02f);
            for (const Case& c : cases)
                EXPECT_EQ(c.panel->activeSelf, &c == &then) << first.open << " then " << then.open << ": " << c.open;
            // The one just opened is the one on top: its own close button takes the press.
            Button* close = shownButton(then.close);
            ASSERT_NE(close, nullptr) << then.close;
            EXPECT_TRUE(reachable(close->entity)) << first.open << " then " << then.open;
            // Leaves no panel open, so the next pair starts from the same state.
            scene.operations[then.close]();
        }
    // The catalogue opened from the shop goes with it.
    scene.operations["打开遗物商店"]();
    scene.operations["打开遗物图鉴界面"]();
    Step(0.02f);
    Shot("shop_then_catalogue");
    scene.operations["关闭遗物商店"]();
    // Read without a step in between, so the catalogue has to be hidden within the close operation
    // itself.
    EXPECT_FALSE(ui->遗物图鉴界面->activeSelf);
}
// The arrow keys are a finger on the stick: under the new-game shade they walk nowhere.
TEST_P(PanelStack, KeysWalkOnlyWhenTheStickCanBeReached) {
    auto* ui = UIManager::instance;
    InputRouter input;
    float canvasW = CanvasMapping{W, H}.canvasWidth();
    Entity* player = FightManager::instance->Player;
    // Holds Right for 20 frames of 1/60 s, about a third of a second, and returns the straight
    // distance covered. Input is updated before each frame so that the frame moves by the current
    // key state; the extra round after KeyUp lets the release take effect before the next walk.
    auto walked = [&] {
        Vec3 from = player->position();
        input.KeyDown(scene, InputRouter::Key::Right);
        for (int i = 0; i < 20; ++i) {
            input.Update(scene, canvasW);
            scene.Frame(1.0f / 60);
        }
        input.KeyUp(scene, InputRouter::Key::Right);
        input.Update(scene, canvasW);
        scene.Frame(1.0f / 60);
        return Distance(player->position(), from);
    };
    player->SetPosition({-4, 4, 0});
    ui->打开梦境模式界面();
    // A tiny tolerance instead of zero; the second walk must pass 0.5, so the two outcomes cannot
    // be confused.
    EXPECT_LT(walked(), 0.01f);
    scene.operations["选择完毕"]();
    EXPECT_GT(walked(), 0.5f);
}
}  // namespace

TEST_P(PanelStack, EscClosesTheTopmostPanelButNeverTheGameOver) {
    auto* ui = UIManager::instance;
    float canvasW = CanvasMapping{W, H}.canvasWidth();
    InputRouter input;
    // Returns whether a panel was closed, then steps the scene so that the next press meets the
    // new state.
    auto esc = [&] {
        bool closed = input.CloseTopPanel(scene, canvasW);
        Step(0.05f);
        return closed;
    };
    // The order matters: the sound panel is opened from above the settings, so two presses must
    // peel them off one by one.
    scene.operations["打开设置页面"]();
    scene.operations["打开音效设置界面"]();
    Step(0.05f);
    ASSERT_TRUE(ui->音效设置界面->activeInHierarchy());
    EXPECT_TRUE(esc());
    EXPECT_FALSE(ui->音效设置界面->activeSelf) << "the sound panel lies on top";
    EXPECT_TRUE(ui->设置页面->activeSelf);
    EXPECT_TRUE(esc());
    EXPECT_FALSE(ui->设置页面->activeSelf);

    scene.operations["打开设置页面"]();
    // Shown directly, which leaves the settings open beneath it; a press that skipped the
    // game-over panel would find them to close.
    ui->游戏结束界面->SetActive(true);
    Step(0.05f);
    EXPECT_FALSE(esc()) << "the game-over panel is answered by its own choices only";
    EXPECT_TRUE(ui->游戏结束界面->activeSelf);
    EXPECT_TRUE(ui->设置页面->activeSelf) << "nothing under the game-over panel closes either";
}

// A shortcut goes through the same reach test as a finger, and its result tells whether the press
// was made.
TEST_P(PanelStack, ShortcutsPressOnlyWhatAFingerCouldReach) {
    auto* ui = UIManager::instance;
    float canvasW = CanvasMapping{W, H}.canvasWidth();
    InputRouter input;
    ASSERT_TRUE(input.ClickShown(scene, canvasW, "打开技能空间"));
    Step(0.05f);
    EXPECT_TRUE(ui->技能空间->activeSelf);
    EXPECT_TRUE(input.CloseTopPanel(scene, canvasW));
    Step(0.05f);
    EXPECT_FALSE(ui->技能空间->activeSelf);

    ui->打开新手指引界面();
    Step(0.05f);
    Shot("tutorial_lists_the_keys");
    // Closed again before the game-over panel appears, so that panel alone is what blocks the
    // shortcut below.
    ui->关闭新手指引界面();
    ui->游戏结束界面->SetActive(true);
    Step(0.05f);
    EXPECT_FALSE(input.ClickShown(scene, canvasW, "打开技能空间")) << "the game-over panel covers the column";
    EXPECT_FALSE(ui->技能空间->activeSelf);
    // An unknown operation is answered with false, the same as a covered button.
    EXPECT_FALSE(input.ClickShown(scene, canvasW, "no such operation"));
}
