// The title screen through the window's input path: new game and load game
// behind the loading bar, the no-save panel and its close control, quitting,
// and 返回主界面 from the settings and the game-over panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "app/desktop/canvas_mapping.h"
#include "app/desktop/font_finder.h"
#include "app/desktop/input.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "render_support.h"
#include "combat/fight_manager.h"
#include "combat/player_unit.h"
#include "engine/engine.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/login_manager.h"
#include "ui/ui_manager.h"

namespace {
// One width is passed to RectOf, HitTest and the pointer calls alike; if they differed, the
// computed centre could miss the button.
constexpr float kCanvasW = 1440;  // a 4:3 window, the narrowest

class TitleScreen : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the temporary save folder
    // exists before the application and outlasts it, and the log capture covers the application's
    // whole life.
    GameFolders folders;
    LogCapture log;
    Application app;
    InputRouter input;

    void SetUp() override {
        Random::Seed(3);
        RegisterGameScenes(app);
        OpenTitle(app);
    }
    // Looked up on each call, because loading replaces the scene and a kept reference would
    // dangle.
    Scene& scene() { return *app.scene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.Update(scene());
            app.Frame(1.0f / 60);
        }
    }
    // The shown button bound to `operation`, clicked at its centre; false if there is none.
    bool Click(const std::string& operation) {
        for (auto* c : scene().components()) {
            auto* b = dynamic_cast<Button*>(c);
            if (!b || b->operation != operation || !b->IsActiveAndEnabled()) continue;
            Rect r = ui::RectOf(b->entity, kCanvasW);
            float x = r.x + r.w / 2, y = r.y + r.h / 2;
            // A covered button counts as not clickable, which lets the tests prove that a panel
            // blocks what lies behind it.
            if (ui::HitTest(scene(), kCanvasW, x, y) != b->entity) return false;  // covered
            input.PointerDown(scene(), kCanvasW, InputRouter::kMouse, x, y);
            input.PointerUp(scene(), kCanvasW, InputRouter::kMouse, x, y);
            // This frame may replace the scene, so nothing found in the loop is used after it. The
            // result says that the click was delivered to a visible button, not what it led to.
            Frames(1);
            return true;
        }
        return false;
    }
    bool Logged(const std::string& line) const {
        for (const auto& d : log.debug)
            if (d == line) return true;
        return false;
    }
    // Frames until the main scene is up; the loading texts seen on the way.
    std::vector<std::string> LoadIntoTheGame() {
        std::vector<std::string> shown;
        // This pointer dies with the title scene, so the loop tests the scene index before using
        // it.
        LoginManager* login = LoginManager::instance;
        // 60 frames are one second of game time; a load that does not finish ends the loop and
        // fails in the caller's scene check.
        for (int i = 0; i < 60 && scene().index == kTitleScene; ++i) {
            // The text is read before each frame and repeats are skipped, so a text set by the
            // frame that changes the scene is not recorded.
            if (login->进度 && (shown.empty() || shown.back() != login->进度->text)) shown.push_back(login->进度->text);
            EXPECT_TRUE(login->加载场景面板->activeSelf);
            Frames(1);
        }
        return shown;
    }
};
}  // namespace

TEST_F(TitleScreen, ANewGameLoadsBehindTheProgressBar) {
    ASSERT_EQ(scene().index, kTitleScene);
    ASSERT_NE(LoginManager::instance, nullptr);
    ASSERT_TRUE(Click("开始游戏"));
    EXPECT_EQ(LoginManager::gameType, "开始游戏");
    EXPECT_FALSE(Click("开始游戏")) << "the loading panel covers the buttons";
    std::vector<std::string> shown = LoadIntoTheGame();
    ASSERT_EQ(scene().index, kMainScene);
    // The frame that shows 90% lets the scene in; the main scene replaces the title at once.
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", "25%", "50%", "75%"}));
    EXPECT_EQ(LoginManager::instance, nullptr) << "the title's manager went with its scene";
    EXPECT_TRUE(UIManager::instance->难度选择界面->activeSelf) << "a new game asks for the difficulty first";
}

TEST_F(TitleScreen, LoadGameWithoutASaveShowsTheNoSavePanelUntilClosed) {
    // After a won run the player's save is gone though the map and its floor key remain.
    PersistentFiles::WriteAllText("map_Tile.dat", "{}");
    // The map file and this key alone must not count as a save: loading depends on the player's
    // own.
    SettingsStore::SetInt("map_layers", 7);
    LoginManager* login = LoginManager::instance;
    ASSERT_TRUE(Click("读取游戏"));
    EXPECT_TRUE(login->无存档记录->activeSelf);
    EXPECT_TRUE(Logged("存档文件不存在"));
    EXPECT_FALSE(login->加载场景面板->activeSelf);
    EXPECT_FALSE(Click("开始游戏")) << "the panel covers the title until it is closed";
    Frames(30);
    EXPECT_EQ(scene().index, kTitleScene) << "nothing is loaded";
    ASSERT_TRUE(Click("关闭无存档记录"));
    EXPECT_FALSE(login->无存档记录->activeSelf);
    ASSERT_TRUE(Click("开始游戏")) << "the title is usable again";
}

TEST_F(TitleScreen, LoadGameWithASaveLoadsThePlayer) {
    // A run saved at level 7.
    StartGame(app, false);
    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    Frames(2);
    player->LV = 7;
    player->monsterGetData(player->ID);
    player->save_Player_Data();
    // Opening the title drops the running game, so `player` must not be used past here.
    OpenTitle(app);
    ASSERT_TRUE(Click("读取游戏"));
    EXPECT_TRUE(Logged("存档文件存在"));
    EXPECT_EQ(LoginManager::gameType, "读取游戏");
    EXPECT_FALSE(LoginManager::instance->无存档记录->activeSelf);
    std::vector<std::string> shown = LoadIntoTheGame();
    ASSERT_EQ(scene().index, kMainScene);
    EXPECT_EQ(shown.back(), "75%");
    Frames(2);
    EXPECT_EQ(FightManager::instance->Player->GetComponent<PlayerUnit>()->LV, 7);
    EXPECT_FALSE(UIManager::instance->新手指引界面->activeSelf) << "a loaded game opens no new-game panel";
}

TEST_F(TitleScreen, SettingsAndGameOverComeBackToTheTitle) {
    // The second case begins on the title the first one came back to, so a return has to leave a
    // title that can start a game again.
    struct Case {
        const char* from;
        std::vector<const char*> clicks;
    } cases[] = {{"settings", {"打开设置页面", "返回主界面"}}, {"game over", {"返回主界面"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(Click("开始游戏"));
        LoadIntoTheGame();
        ASSERT_EQ(scene().index, kMainScene);
        // The results are not checked; a control that is hidden or covered makes Click return
        // false. The new-game panels hold input until answered, so 打开设置页面 could not be reached
        // past them.
        for (const char* close : {"选择难度_0", "选择完毕", "关闭地城石柱界面", "关闭新手指引界面"}) Click(close);
        if (std::string(c.from) == "game over") UIManager::instance->打开游戏结束界面();
        Frames(1);
        for (const char* op : c.clicks) ASSERT_TRUE(Click(op)) << op;
        Frames(1);
        EXPECT_EQ(scene().index, kTitleScene);
        ASSERT_NE(LoginManager::instance, nullptr) << "a fresh title manager";
        EXPECT_FALSE(LoginManager::instance->加载场景面板->activeSelf);
    }
}

TEST_F(TitleScreen, QuitEndsTheApplication) {
    ASSERT_TRUE(Click("退出游戏"));
    // Quitting leaves a request on the application and does not end the process, or the test could
    // not read it.
    EXPECT_TRUE(app.quitRequested());
}

// The title, its no-save panel and the loading panel at every window shape:
// everything drawn lies inside the window and every shown button answers a click.
// Each screen is also written to the temp folder ("slime-screens") to look at.
TEST_F(TitleScreen, EveryPanelFitsEveryWindow) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{800, 600}, {1280, 720}, {2560, 1080}};
    LoginManager* login = LoginManager::instance;
    FontCache fonts{FindChineseFont("")};
    // Checks whatever the title shows at the moment of the call, so the clicks between the calls
    // below choose the state.
    auto check = [&](const char* what) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
            float canvasW = ui::CanvasWidth(size.w, size.h);
            Rect window{0, 0, canvasW, kReferenceHeight};
            int buttons = 0;
            for (Entity* e : ui::DrawOrder(scene())) {
                if (!e->parent) continue;
                Rect r = ui::RectOf(e, canvasW);
                EXPECT_TRUE(r.x >= -0.01f && r.y >= -0.01f && r.x + r.w <= window.w + 0.01f &&
                            r.y + r.h <= window.h + 0.01f)
                    << e->name << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
                if (auto* b = e->GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
                    ++buttons;
                    // What a click should hit depends on the state: nothing while loading, the
                    // close control alone while the no-save panel is up, otherwise each shown
                    // button.
                    EXPECT_EQ(ui::HitTest(scene(), canvasW, r.x + r.w / 2, r.y + r.h / 2) == e,
                              login->加载场景面板->activeSelf ? false : !login->无存档记录->activeSelf ||
                                                                         b->operation == "关闭无存档记录")
                        << b->operation;
                }
            }
            // Without this a screen that showed no button would pass unnoticed.
            EXPECT_GE(buttons, 1);
            Surface surface{size.w, size.h};
            // No renderer means no picture, but the layout checks above have already run.
            if (!surface.renderer) continue;
            Renderer renderer(surface.renderer, &fonts);
            renderer.Render(scene(), size.w, size.h);
            auto px = surface.Read();
            auto dir = std::filesystem::temp_directory_path() / "slime-screens";
            std::filesystem::create_directories(dir);
            // File names follow the screen and size, such as title_800x600.png, and a later run
            // overwrites them.
            std::ofstream((dir / (std::string(what) + "_" + std::to_string(size.w) + "x" + std::to_string(size.h) +
                                  ".png"))
                              .string(),
                          std::ios::binary)
                << png::Encode(px.data(), size.w, size.h, 4, size.w * 4);
        }
    };
    check("title");
    ASSERT_TRUE(Click("读取游戏"));
    check("title_no_save");
    ASSERT_TRUE(Click("关闭无存档记录"));
    ASSERT_TRUE(Click("开始游戏"));
    // Loading is still in its first frames here, before the scene changes, so `login` stays valid
    // for the last check.
    Frames(1);
    check("title_loading");
}
