// A new user's whole visit through the window's own input path, from the title
// screen to quitting: clicks are hit-tested where the buttons are drawn (a
// covered button cannot be pressed), walking holds the arrow keys, sliders are
// dragged. What would have sounded is read from the audio stand-in's calls.
// Screens on the way are drawn at three window shapes into the temp folder
// ("slime-screens", names starting "shell_") for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/canvas_mapping.h"
#include "app/desktop/font_finder.h"
#include "app/desktop/input.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"
#include "relics/relic_icons.h"
#include "relics/relics_base.h"
#include "relics/relics_manager.h"
#include "render_support.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/audio_manager.h"
#include "ui/login_manager.h"
#include "game/rewarded_video.h"
#include "ui/ui_manager.h"

namespace {
constexpr float kCanvasW = 1920;  // a 16:9 window
constexpr const char* kMusic = "Sounds/BGM/bgm";

class ShellNewUser : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    NullAudio audio;
    std::unique_ptr<Application> app;
    InputRouter input;
    std::vector<std::string> posted;

    void SetUp() override {
        Random::Seed(21);
        Services services;
        services.audio = &audio;
        services.onPost = [this](const std::string& channel, const std::string& text) {
            posted.push_back(channel + ":" + text);
        };
        app = std::make_unique<Application>(services);
        RegisterGameScenes(*app);
        OpenTitle(*app);  // where the window opens
    }
    Scene& scene() { return *app->scene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.Update(scene());
            app->Frame(1.0f / 60);
        }
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
    Button* shown(const std::string& operation) {
        for (auto* c : scene().components())
            if (auto* b = dynamic_cast<Button*>(c); b && b->operation == operation && b->IsActiveAndEnabled())
                return b;
        return nullptr;
    }
    // The shown button bound to `operation`, clicked at its centre; false if
    // there is none or something else lies over it there.
    bool Click(const std::string& operation) {
        Button* b = shown(operation);
        if (!b) return false;
        Rect r = ui::RectOf(b->entity, kCanvasW);
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        if (ui::HitTest(scene(), kCanvasW, x, y) != b->entity) return false;
        input.PointerDown(scene(), kCanvasW, InputRouter::kMouse, x, y);
        input.PointerUp(scene(), kCanvasW, InputRouter::kMouse, x, y);
        Frames(1);
        return true;
    }
    // Drags a slider's handle to `fraction` of its length.
    void Drag(Slider* s, float fraction) {
        Rect r = ui::RectOf(s->entity, kCanvasW);
        float y = r.y + r.h / 2;
        ASSERT_EQ(ui::HitTest(scene(), kCanvasW, r.x + 2, y), s->entity) << "the slider is covered";
        input.PointerDown(scene(), kCanvasW, InputRouter::kMouse, r.x + 2, y);
        Frames(1);
        input.PointerMove(scene(), kCanvasW, InputRouter::kMouse, r.x + r.w * fraction, y);
        Frames(1);
        input.PointerUp(scene(), kCanvasW, InputRouter::kMouse, r.x + r.w * fraction, y);
        Frames(1);
    }
    bool Said(const std::string& text) const {
        for (const auto& p : posted)
            if (p == "message:" + text) return true;
        return false;
    }
    std::vector<NullAudio::Call> Effects() const {
        std::vector<NullAudio::Call> out;
        for (const auto& c : audio.calls())
            if (c.what == "effect") out.push_back(c);
        return out;
    }
    int MusicStarts() const {
        int n = 0;
        for (const auto& c : audio.calls()) n += c.what == "music";
        return n;
    }
    PlayerUnit* player() { return FightManager::instance->Player->GetComponent<PlayerUnit>(); }
    // Clicks through the loading bar; the loading texts seen on the way.
    std::vector<std::string> LoadBehindTheBar(const std::string& button) {
        std::vector<std::string> seen;
        EXPECT_TRUE(Click(button)) << button;
        LoginManager* login = LoginManager::instance;
        for (int i = 0; i < 60 && scene().index == kTitleScene; ++i) {
            EXPECT_TRUE(login->加载场景面板->activeSelf);
            if (seen.empty() || seen.back() != login->进度->text) seen.push_back(login->进度->text);
            Frames(1);
        }
        return seen;
    }
    // Leaves whatever page or panel a touch on the way opened.
    void LeaveTouchPanels() {
        for (const char* leave : {"关闭事件页面", "关闭怪物信息面板", "关闭矿石面板", "关闭宝箱面板", "关闭祝福之泉面板"})
            while (Click(leave)) {
            }
    }
    // Stands `from` cells away from a tile and walks towards it until its page
    // shows, leaving the pages of the events it passes on the way.
    void WalkOnto(EventTile* event, float fromX, InputRouter::Key key) {
        Vec3 p = event->entity->position();
        player()->entity->SetPosition({p.x + fromX, p.y, 0});
        Frames(2);
        LeaveTouchPanels();
        input.KeyDown(scene(), key);
        for (int i = 0; i < 240 && !event->PageShown(); ++i) {
            Frames(1);
            if (UIManager::instance->is_open && !event->PageShown()) LeaveTouchPanels();
        }
        input.KeyUp(scene(), key);
        Frames(1);
        ASSERT_TRUE(event->PageShown()) << "walked onto event " << event->tileID;
    }
    // Draws the screen at three window shapes into the temp folder.
    void Shot(const std::string& name) {
        static FontCache fonts{FindChineseFont("")};
        for (auto [w, h] : {std::pair{800, 600}, {1280, 720}, {2560, 1080}}) {
            Surface surface{w, h};
            if (!surface.renderer) return;
            Renderer renderer(surface.renderer, &fonts);
            renderer.Render(scene(), w, h);
            auto px = surface.Read();
            auto dir = std::filesystem::temp_directory_path() / "slime-screens";
            std::filesystem::create_directories(dir);
            std::ofstream((dir / ("shell_" + name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string(),
                          std::ios::binary)
                << png::Encode(px.data(), w, h, 4, w * 4);
        }
    }
};
}  // namespace

TEST_F(ShellNewUser, FromTheTitleThroughEventsSoundVideosAndASaveBackToTheTitleAndOut) {
    // The game opens on the title, with no music yet.
    ASSERT_EQ(scene().index, kTitleScene);
    EXPECT_TRUE(audio.music.empty());
    Shot("title");

    // A new game loads behind the progress bar.
    EXPECT_EQ(LoadBehindTheBar("开始游戏"), (std::vector<std::string>{"0%", "25%", "50%", "75%"}));
    ASSERT_EQ(scene().index, kMainScene);
    Frames(2);
    EXPECT_EQ(audio.music, kMusic) << "the game's music starts with it";
    EXPECT_EQ(MusicStarts(), 1);
    for (const char* op : {"选择难度_0", "选择完毕", "关闭地城石柱界面", "关闭新手指引界面"}) ASSERT_TRUE(Click(op)) << op;
    auto* gm = GameManager::instance;
    auto* ui = UIManager::instance;
    auto* fm = FightManager::instance;
    Shot("floor");

    // The gem video: closed early it pays nothing; watched to the end, 300 gems and effect 4.
    ASSERT_TRUE(Click("观看视频获得宝石"));
    auto* standIn = scene().FindComponent<视频替身>();
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->画面->activeInHierarchy());
    EXPECT_FALSE(Click("打开设置页面")) << "the video covers the game";
    Seconds(2);
    Shot("gem_video");
    ASSERT_TRUE(Click("关闭视频"));
    EXPECT_FALSE(standIn->画面->activeInHierarchy());
    EXPECT_EQ(gm->gemstone, 0);
    audio.Clear();
    ASSERT_TRUE(Click("观看视频获得宝石"));
    Seconds(5.1f);
    Shot("gem_video_done");
    ASSERT_TRUE(Click("关闭视频"));
    EXPECT_EQ(gm->gemstone, 300);
    EXPECT_TRUE(Said("恭喜获得<color=purple> 300宝石 </color> !"));
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].clip, "Sounds/Effect/level_up");

    // Walking onto the necklace's "?" opens its page; buying it puts it in the relic row.
    Entity* tile22 = MapManager::instance->findTileById(22);
    ASSERT_NE(tile22, nullptr);
    auto* shop = tile22->GetComponent<EventTile>();
    WalkOnto(shop, -1.4f, InputRouter::Key::Right);
    Shot("event_22");
    ASSERT_TRUE(Click("购买蓝零王的项链"));
    EXPECT_TRUE(Said("<color=red>恭喜获得遗物：蓝零王的项链！</color>"));
    EXPECT_EQ(gm->gemstone, 200);
    EXPECT_FALSE(ui->is_open);
    EXPECT_EQ(MapManager::instance->findTileById(22), nullptr) << "a bought shop leaves the floor";
    Frames(1);
    Entity* row = scene().FindEntity("Canvas/屏幕上方遗物栏");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetComponent<RelicIconRow>()->shownCount(), 1);
    EXPECT_EQ(row->children[0]->GetComponent<Image>()->sprite, "icons/relic_9");

    // A trade: life for the vampire; its progress shows on its page.
    auto* vampire = MapManager::instance->findTileById(14)->GetComponent<事件问号14>();
    WalkOnto(vampire, 1.4f, InputRouter::Key::Left);
    player()->Hp = 2500;
    ASSERT_TRUE(Click("贡献血量"));
    EXPECT_TRUE(Said("贡献成功！"));
    Frames(1);
    EXPECT_EQ(vampire->任务进度->text, "贡献进度:1000/50000");
    ASSERT_TRUE(Click("领取事件奖励"));
    EXPECT_TRUE(Said("吸血鬼表示还不够，还需要更多！"));
    ASSERT_TRUE(Click("关闭事件页面"));
    EXPECT_FALSE(vampire->PageShown());
    EXPECT_FALSE(ui->is_open);

    // The sound panel from the settings: move the music slider, close, and the volumes are stored.
    ASSERT_TRUE(Click("打开设置页面"));
    ASSERT_TRUE(Click("打开音效设置界面"));
    auto* am = AudioManager::instance;
    Drag(am->背景音乐, 0.25f);
    Drag(am->游戏音效, 0.6f);
    EXPECT_NEAR(am->背景音乐->value, 0.25f, 0.01f);
    EXPECT_NEAR(audio.musicVolume, am->背景音乐->value, 1e-6f) << "the music follows the slider";
    Shot("sound_panel");
    // Not even the edges of the settings' buttons that peek out around it.
    std::vector<Button*> settingsButtons;
    ui->设置页面->GetComponentsInChildren(settingsButtons);
    for (Button* b : settingsButtons) {
        Rect r = ui::RectOf(b->entity, kCanvasW);
        for (float y : {r.y + 2, r.y + r.h / 2, r.y + r.h - 2})
            EXPECT_NE(ui::HitTest(scene(), kCanvasW, r.x + r.w / 2, y), b->entity) << b->operation;
    }
    audio.Clear();
    ASSERT_TRUE(Click("试听音效"));
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_NEAR(Effects()[0].volume, am->游戏音效->value, 1e-6f);
    ASSERT_TRUE(Click("关闭音效设置界面"));
    EXPECT_FALSE(ui->音效设置界面->activeSelf);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("背景音乐大小"), am->背景音乐->value);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("游戏音效大小"), am->游戏音效->value);
    ASSERT_TRUE(Click("关闭设置页面"));
    EXPECT_FALSE(ui->设置页面->activeSelf);
    EXPECT_EQ(MusicStarts(), 0) << "the music plays on; it does not start again";

    // A game over: a battle lost at one life point; the revival video revives.
    Entity* monster = nullptr;
    for (Entity* e : MonsterManager::instance->live_mon_List)
        if (auto* u = e->GetComponent<MonsterUnit>(); u && u->isLock == "no" && u->ID <= 18) monster = e;
    ASSERT_NE(monster, nullptr);
    Vec3 at = monster->position();
    player()->entity->SetPosition({at.x - 1.4f, at.y, 0});
    Frames(2);
    LeaveTouchPanels();
    auto* info = monster->GetComponent<ShowMonsterUI>();
    input.KeyDown(scene(), InputRouter::Key::Right);
    for (int i = 0; i < 120 && !(info->怪物信息面板 && info->怪物信息面板->activeSelf); ++i) Frames(1);
    input.KeyUp(scene(), InputRouter::Key::Right);
    ASSERT_TRUE(Click("开始战斗"));
    player()->Hp = 1;
    monster->GetComponent<FightUnit>()->PhysicalAtk = 1e6f;  // an early monster alone could not beat even that
    for (int i = 0; i < 60 * 60 && fm->fightType == FightType::fighting; ++i) Frames(1);
    ASSERT_EQ(fm->fightType, FightType::gameOver);
    ASSERT_TRUE(ui->游戏结束界面->activeSelf);
    Shot("game_over");
    // Only the panel's own choices answer: a hunt or a save now would carry on, or keep, the dead run.
    for (const char* op : {"开始挂机", "打开设置页面", "GoToNextLayers", "打开技能空间", "观看视频获得宝石"})
        EXPECT_FALSE(Click(op)) << op;
    EXPECT_EQ(fm->fightType, FightType::gameOver);
    // The way to the last save opens over it; with none yet it says so, and the panel stays.
    ASSERT_TRUE(Click("打开确认读取游戏界面"));
    ASSERT_TRUE(Click("读取所有数据"));
    EXPECT_TRUE(Said("<color=red>没有找到存档，无法读取！</color>"));
    EXPECT_TRUE(ui->游戏结束界面->activeSelf);
    Shot("game_over_no_save");
    ASSERT_TRUE(Click("观看视频复活"));
    Seconds(5.1f);
    ASSERT_TRUE(Click("关闭视频"));
    EXPECT_FALSE(ui->游戏结束界面->activeSelf);
    EXPECT_EQ(fm->fightType, FightType::fightEnd);
    EXPECT_EQ(player()->Hp, player()->MaxHp);
    RelicsBase* bone = RelicsManager::Held("骨棒", player());
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->relicsLv, 10);
    Frames(2);
    Shot("revived");

    // Save from the settings, back to the title, and load the run again.
    player()->entity->SetPosition({1, 1, 0});
    Frames(2);
    int level = player()->LV;
    ASSERT_TRUE(Click("打开设置页面"));
    ASSERT_TRUE(Click("打开确认保存游戏界面"));
    ASSERT_TRUE(Click("保存所有数据"));
    EXPECT_TRUE(Said("<color=red>保存成功！</color>"));
    ASSERT_TRUE(Click("返回主界面"));
    Frames(1);
    ASSERT_EQ(scene().index, kTitleScene);
    EXPECT_TRUE(audio.music.empty()) << "the music stops on the title";
    Shot("title_with_save");
    audio.Clear();
    LoadBehindTheBar("读取游戏");
    ASSERT_EQ(scene().index, kMainScene);
    Frames(2);
    EXPECT_FALSE(UIManager::instance->新手指引界面->activeSelf) << "a loaded game opens no new-game panel";
    EXPECT_EQ(player()->LV, level);
    EXPECT_EQ(GameManager::instance->gemstone, 200);
    EXPECT_EQ(player()->entity->position().x, 1);
    EXPECT_NE(RelicsManager::Held("蓝零王的项链", player()), nullptr);
    ASSERT_NE(RelicsManager::Held("骨棒", player()), nullptr);
    EXPECT_EQ(RelicsManager::Held("骨棒", player())->relicsLv, 10);
    EXPECT_EQ(MapManager::instance->findTileById(22), nullptr) << "the bought shop stays gone";
    auto* vampireAgain = MapManager::instance->findTileById(14);
    ASSERT_NE(vampireAgain, nullptr);
    EXPECT_EQ(vampireAgain->GetComponent<事件问号14>()->addUpHp, 1000);
    EXPECT_NEAR(AudioManager::instance->背景音乐->value, 0.25f, 0.01f) << "the stored volume is shown";
    EXPECT_EQ(audio.music, kMusic);
    EXPECT_NEAR(audio.musicVolume, 0.25f, 0.01f) << "and played";
    EXPECT_EQ(MusicStarts(), 1);
    Shot("loaded");
    // Loading again from the settings brings the run back under the same music.
    GameManager::instance->gemstone = 5;
    ASSERT_TRUE(Click("打开设置页面"));
    ASSERT_TRUE(Click("打开确认读取游戏界面"));
    ASSERT_TRUE(Click("读取所有数据"));
    EXPECT_EQ(GameManager::instance->gemstone, 200);
    EXPECT_EQ(MusicStarts(), 1) << "the music does not start over";
    ASSERT_TRUE(Click("关闭设置页面"));

    // And out: the settings' 返回主界面, then the title's 退出游戏.
    ASSERT_TRUE(Click("打开设置页面"));
    ASSERT_TRUE(Click("返回主界面"));
    Frames(1);
    ASSERT_EQ(scene().index, kTitleScene);
    ASSERT_TRUE(Click("退出游戏"));
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(ShellNewUser, WithoutASaveLoadGameShowsTheNoSavePanelThatCloses) {
    ASSERT_TRUE(Click("读取游戏"));
    LoginManager* login = LoginManager::instance;
    EXPECT_TRUE(login->无存档记录->activeSelf);
    EXPECT_FALSE(login->加载场景面板->activeSelf);
    Shot("no_save");
    EXPECT_FALSE(Click("开始游戏")) << "the panel lies over the title";
    Seconds(1);
    EXPECT_EQ(scene().index, kTitleScene);
    ASSERT_TRUE(Click("关闭无存档记录"));
    EXPECT_FALSE(login->无存档记录->activeSelf);
    EXPECT_EQ(LoadBehindTheBar("开始游戏").back(), "75%");
    EXPECT_EQ(scene().index, kMainScene);
}

TEST_F(ShellNewUser, StartedToLoadWithNothingSavedItSaysSoAndPlaysAFreshFloor) {
    StartGame(*app, true);  // what --load starts
    Frames(2);
    EXPECT_TRUE(Said("<color=red>没有找到存档，无法读取！</color>"));
    EXPECT_EQ(MapManager::instance->map_layers, 1);
    EXPECT_FALSE(MonsterManager::instance->live_mon_List.empty());
}
