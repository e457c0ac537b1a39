/*
 * Opens, closes and clicks the panels of the main scene, which is built and started anew for each
 * test with a fixed random seed. Tests reach a panel in two ways: by calling the scene's named
 * operation, or by finding the button that carries that name and clicking it, which also proves
 * the wiring. The panels themselves are read from the UIManager instance, available once the scene
 * has started. Messages the game posts are gathered in a list, and state that is refreshed per
 * frame is read only after running one.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "engine/engine.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/ui_manager.h"

namespace {
class PanelsTest : public ::testing::Test {
protected:
    GameFolders folders;
    Services services;  // our own: the default services outlive the test
    // Holds a pointer to the services above, so it must be declared after them: members are
    // destroyed in reverse order and the scene goes first.
    Scene s{1, &services};
    UIManager* ui = nullptr;
    std::vector<std::string> posted;
    void SetUp() override {
        Random::Seed(3);
        // A static, so it is set afresh here, before the scene is built and started.
        LoginManager::gameType = "开始游戏";
        // Hooked in before the build, so messages posted during building or start are caught as
        // well; only the text is kept.
        s.services().onPost = [this](const std::string&, const std::string& t) { posted.push_back(t); };
        BuildMainScene(s);
        s.Start();
        ui = UIManager::instance;
        ASSERT_NE(ui, nullptr);
    }
    // The name is looked up first, because indexing would not tell a missing operation from a
    // present one. A failed assertion leaves this helper only; the test goes on.
    void press(const std::string& op) {
        ASSERT_TRUE(s.operations.count(op)) << op;
        s.operations[op]();
    }
    // The button of a panel whose operation is `op`.
    Button* buttonOf(Entity* root, const std::string& op) {
        std::vector<Button*> all;
        // The flag takes in inactive children, so buttons can be looked up on a panel that has not
        // been opened.
        root->GetComponentsInChildren(all, true);
        for (auto* b : all)
            if (b->operation == op) return b;
        return nullptr;
    }
    // Asks about the whole hierarchy, so a panel under a hidden parent is not shown. Null also
    // counts as not shown, hence the separate null checks where a panel must exist.
    static bool shown(Entity* e) { return e && e->activeInHierarchy(); }
};
}  // namespace

TEST_F(PanelsTest, EachPanelOpensAndClosesByItsOperations) {
    struct Case {
        const char* open;
        const char* close;
        // A pointer to member, resolved against the running manager inside the loop.
        Entity* UIManager::*panel;
    } cases[] = {
        {"打开设置页面", "关闭设置页面", &UIManager::设置页面},
        {"打开新手指引界面", "关闭新手指引界面", &UIManager::新手指引界面},
        {"打开地城石柱界面", "关闭地城石柱界面", &UIManager::地城石柱界面},
    };
    for (const auto& c : cases) {
        Entity* p = ui->*c.panel;
        ASSERT_NE(p, nullptr) << c.open;
        press(c.open);
        EXPECT_TRUE(shown(p)) << c.open;
        press(c.close);
        EXPECT_FALSE(shown(p)) << c.close;
    }
    // The game-over and victory panels are opened by the game, closed or left by a button.
    ui->打开新王加冕界面("", 0);
    EXPECT_TRUE(shown(ui->新王加冕界面));
    press("关闭新王加冕界面");
    EXPECT_FALSE(shown(ui->新王加冕界面));
    ui->打开游戏结束界面();
    EXPECT_TRUE(shown(ui->游戏结束界面));
    EXPECT_NE(buttonOf(ui->游戏结束界面, "返回主界面"), nullptr);
}

// First checks that each button exists and its operation is registered, then walks through a few
// of them by clicks alone.
TEST_F(PanelsTest, SettingsPanelCarriesTheGameSettings) {
    for (const char* op : {"设置一倍速", "设置二倍速", "设置四倍速", "切换操作方式", "切换挂机设置", "返回主界面",
                           "退出游戏", "关闭设置页面"}) {
        Button* b = buttonOf(ui->设置页面, op);
        ASSERT_NE(b, nullptr) << op;
        EXPECT_TRUE(s.operations.count(op)) << op;
    }
    Button* open = buttonOf(s.FindEntity("Canvas"), "打开设置页面");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->Click());  // always on screen
    EXPECT_TRUE(shown(ui->设置页面));
    EXPECT_TRUE(buttonOf(ui->设置页面, "设置四倍速")->Click());
    // The four-times button sets the time scale to 3.5.
    EXPECT_FLOAT_EQ(s.time.timeScale, 3.5f);
    EXPECT_TRUE(buttonOf(ui->设置页面, "切换挂机设置")->Click());
    EXPECT_TRUE(GameManager::instance->是否自动挖矿);
    EXPECT_TRUE(buttonOf(ui->设置页面, "关闭设置页面")->Click());
    EXPECT_FALSE(shown(ui->设置页面));
}

// While the confirmation is up, a request to close the settings is ignored; once it is gone the
// same request works.
TEST_F(PanelsTest, SettingsStayWhileTheConfirmNewGamePanelIsShown) {
    if (!ui->确认开始新游戏界面) {
        // Not laid out yet: a stand-in is enough for the rule.
        ui->确认开始新游戏界面 = s.CreateEntity("确认开始新游戏界面", s.FindEntity("Canvas"));
        // Hidden first, so that it is the opening call below that shows it.
        ui->确认开始新游戏界面->SetActive(false);
    }
    press("打开设置页面");
    ui->打开确认开始新游戏界面();
    press("关闭设置页面");
    EXPECT_TRUE(shown(ui->设置页面));
    EXPECT_TRUE(shown(ui->确认开始新游戏界面));
    ui->关闭确认开始新游戏界面();
    press("关闭设置页面");
    EXPECT_FALSE(shown(ui->设置页面));
}

TEST_F(PanelsTest, VictoryPanelCopiesItsCode) {
    ASSERT_NE(ui->新王加冕代码, nullptr);
    ASSERT_NE(ui->新王加冕解释, nullptr);
    ui->打开新王加冕界面("", 0);
    // Overwritten after opening, so the clipboard is compared with a known string whatever the
    // panel wrote.
    ui->新王加冕代码->text = "_monster12:0|34:0|56:1";
    press("复制新王加冕序列号");
    EXPECT_EQ(s.services().clipboard->GetText(), "_monster12:0|34:0|56:1");
    // Guards back(), which needs a non-empty list. Only the last message matters, as earlier ones
    // may be there already.
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), "<color=red>复制成功！</color>");
    EXPECT_NE(buttonOf(ui->新王加冕界面, "复制新王加冕序列号"), nullptr);
}

TEST_F(PanelsTest, TitlesAndTutorialText) {
    auto title = [](Entity* p) { return p->Find("标题")->GetComponent<Text>()->text; };
    EXPECT_EQ(title(ui->游戏结束界面), "游戏结束");
    EXPECT_EQ(title(ui->设置页面), "设置");
    Text* body = ui->新手指引界面->Find("内容")->GetComponent<Text>();
    // More than three line breaks means at least five lines of text.
    EXPECT_GT(std::count(body->text.begin(), body->text.end(), '\n'), 3);
    EXPECT_NE(buttonOf(ui->新手指引界面, "关闭新手指引界面"), nullptr);
    EXPECT_NE(buttonOf(ui->地城石柱界面, "关闭地城石柱界面"), nullptr);
}

TEST_F(PanelsTest, TheSpeedButtonOfTheRunningSpeedIsLit) {
    const char* ops[] = {"设置一倍速", "设置二倍速", "设置四倍速"};
    auto colourOf = [&](int i) { return buttonOf(ui->设置页面, ops[i])->GetComponent<Image>()->color; };
    // Alpha is left out: being lit must show in the colour itself.
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // The lit one differs from the other two, which look alike.
    auto expectLit = [&](int lit) {
        // The other two indices, wrapping round: for lit 2 they are 0 and 1.
        int a = (lit + 1) % 3, b = (lit + 2) % 3;
        EXPECT_FALSE(same(colourOf(lit), colourOf(a))) << ops[lit];
        EXPECT_TRUE(same(colourOf(a), colourOf(b))) << ops[lit];
    };
    press("打开设置页面");
    s.Frame(0.02f);
    expectLit(0);  // the game starts at 1x
    // Reaches each speed and includes the jumps from last to first and back, so a highlight left
    // on the previous button would be noticed.
    for (int pick : {1, 2, 0, 2}) {
        press(ops[pick]);
        s.Frame(0.02f);
        expectLit(pick);
    }
}
