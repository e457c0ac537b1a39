// The rewarded videos: the gem video pays 300 gems, the revival video brings
// the player back after a game over. Without an ad plug-in the game's own
// stand-in plays; with one, the plug-in gets the calls and answers.
#include "game/rewarded_video.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/fight_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "engine/engine.h"
#include "relics/relics_manager.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/ui_manager.h"

namespace {
// A plug-in that remembers what it was asked.
class RecordingPlugin final : public IAdBridge {
  public:
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    // Records and never answers; a test plays the plug-in's reply itself by calling OnReward.
    void Call(const std::string& method, const std::vector<std::string>& args) override {
        calls.push_back({method, args});
    }
};

class RewardedVideo : public ::testing::Test {
  protected:
    GameFolders folders;
    LogCapture log;
    NullAudio audio;
    Services services;
    // Declared after the services and the audio, so it is destroyed before them; the scene holds a
    // pointer to the services.
    std::unique_ptr<Scene> s;
    std::vector<std::string> posted;
    // Both pointers belong to the current scene and dangle once it is reset.
    test* video = nullptr;
    视频替身* standIn = nullptr;

    void SetUp() override {
        services.audio = &audio;
        services.onPost = [this](const std::string&, const std::string& t) { posted.push_back(t); };
    }
    void Open(IAdBridge* plugin = nullptr) {
        // Set before the scene starts, because the plug-in is expected to have had its Init call
        // by the time Open() returns.
        services.ads = plugin;
        Random::Seed(3);
        LoginManager::gameType = "开始游戏";
        s = std::make_unique<Scene>(1, &services);
        BuildMainScene(*s);
        s->Start();
        // Closes the panels a new game opens and picks the first difficulty, so that play can run.
        for (const char* op : {"关闭新手指引界面", "关闭地城石柱界面", "选择难度_0"})
            s->operations[op]();
        Step(0.1f);
        video = s->FindComponent<test>();
        standIn = s->FindComponent<视频替身>();
        ASSERT_NE(video, nullptr);
        ASSERT_NE(standIn, nullptr);
    }
    void Step(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames and 2 s gives 120. Plain
        // truncation could lose a frame to float error, and the countdown checks depend on exact
        // time.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) s->Frame(1.0f / 60);
    }
    void Press(const std::string& op) {
        // Checked first, since operator[] would add an empty entry for an unknown name. A failed
        // ASSERT leaves only this helper, and the test goes on.
        ASSERT_TRUE(s->operations.count(op)) << op;
        s->operations[op]();
    }
    FightUnit* player() const { return FightManager::instance->Player->GetComponent<FightUnit>(); }
    int gems() const { return GameManager::instance->gemstone; }
    void Die() {
        player()->Hp = -100;  // beyond the regeneration of one step
        Step(0.1f);
        ASSERT_EQ(FightManager::instance->fightType, FightType::gameOver);
        ASSERT_TRUE(UIManager::instance->游戏结束界面->activeInHierarchy());
    }
    // The revival button, pressed, watched to the end and closed.
    void WatchRevival() {
        video->观看视频复活->Click();
        ASSERT_TRUE(standIn->播放中);
        // Runs for the video's full length, as closing it any earlier counts as skipping and would
        // not revive.
        Step(standIn->时长);
        Press("关闭视频");
    }
};
}  // namespace

TEST_F(RewardedVideo, TheGemVideoPaysThreeHundredGemsWhenWatchedToTheEnd) {
    Open();
    int before = gems();
    // Kept to prove that closing the video restores the speed from before it, not some fixed
    // value.
    float speed = s->time.timeScale;
    Press("观看视频获得宝石");
    ASSERT_TRUE(standIn->画面->activeInHierarchy());
    EXPECT_EQ(s->time.timeScale, 0) << "the game stands still behind the video";
    EXPECT_EQ(standIn->倒计时->text, "视频播放中……还剩 5 秒");
    // The video lasts 5 s: these 2 s leave 3 on the countdown, and the next 3 finish it.
    Step(2);
    EXPECT_EQ(standIn->倒计时->text, "视频播放中……还剩 3 秒");
    Step(3);
    EXPECT_EQ(standIn->关闭文字->text, "关闭并领取奖励");
    EXPECT_EQ(gems(), before) << "paid on closing, not before";
    // Drops the sounds heard so far, so the count below covers only what closing the video plays.
    audio.Clear();
    Press("关闭视频");
    EXPECT_FALSE(standIn->画面->activeInHierarchy());
    EXPECT_EQ(s->time.timeScale, speed);
    EXPECT_EQ(gems(), before + 300);
    EXPECT_EQ(posted.back(), "恭喜获得<color=purple> 300宝石 </color> !");
    // An ASSERT, because back() on the next line needs at least one call.
    ASSERT_EQ(audio.effectsPlayed, 1);
    EXPECT_EQ(audio.calls().back().clip, "Sounds/Effect/level_up");
}

TEST_F(RewardedVideo, ASkippedVideoPaysNothing) {
    Open();
    int before = gems();
    Press("观看视频获得宝石");
    // Stops at 2 of the 5 seconds, so closing now is a skip.
    Step(2);
    EXPECT_EQ(standIn->关闭文字->text, "跳过（没有奖励）");
    Press("关闭视频");
    EXPECT_FALSE(standIn->播放中);
    EXPECT_EQ(gems(), before);
    EXPECT_EQ(s->time.timeScale, 1);
}

TEST_F(RewardedVideo, TheRevivalVideoRevivesAfterAGameOverAndRaisesTheBoneClub) {
    Open();
    Die();
    EXPECT_TRUE(video->观看视频复活->IsActiveAndEnabled()) << "on the game-over panel";
    WatchRevival();
    auto* fm = FightManager::instance;
    EXPECT_EQ(fm->fightType, FightType::fightEnd);
    EXPECT_FALSE(UIManager::instance->游戏结束界面->activeSelf);
    EXPECT_FALSE(UIManager::instance->is_open);
    EXPECT_EQ(player()->Hp, player()->MaxHp);
    EXPECT_EQ(player()->Mp, player()->MaxMp);
    auto* bone = RelicsManager::Held("骨棒", player());
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->relicsLv, 10);
    // A further second of play shows that the revival lasts and the game-over check does not fire
    // again.
    Step(1);
    EXPECT_EQ(fm->fightType, FightType::fightEnd) << "play goes on";
    EXPECT_FALSE(UIManager::instance->游戏结束界面->activeSelf);

    // A second death and revival in the same run: the same club, ten levels up.
    Die();
    WatchRevival();
    // The same pointer proves that the held club was raised from 10 to 20 rather than a second one
    // added.
    EXPECT_EQ(RelicsManager::Held("骨棒", player()), bone);
    EXPECT_EQ(bone->relicsLv, 20);
    // Its copy in the row at the top of the screen shows the same level.
    int copies = 0;
    for (Entity* c : RelicsManager::instance->屏幕上方遗物显示网格->children)
        if (auto* r = c->GetComponent<RelicsBase>(); r && !c->destroyed && r->relicsId == 18) {
            // Counted as well as compared: a second copy at level 20 would pass the level check
            // but not the count.
            ++copies;
            EXPECT_EQ(r->relicsLv, 20);
        }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(player()->Hp, player()->MaxHp);
}

TEST_F(RewardedVideo, ThePluginIsStartedOnceAndShowsEachVideoAtItsPlacement) {
    RecordingPlugin plugin;
    Open(&plugin);
    ASSERT_EQ(plugin.calls.size(), 1u);
    EXPECT_EQ(plugin.calls[0].first, "Init");
    EXPECT_EQ(plugin.calls[0].second, (std::vector<std::string>{"xiaomi", test::AppId()}));
    // The comparison above uses the same AppId() on both sides, so it would also hold for an empty
    // id.
    EXPECT_FALSE(std::string(test::AppId()).empty()) << "set by the build";

    int before = gems();
    Press("观看视频获得宝石");
    EXPECT_FALSE(standIn->播放中) << "the plug-in plays it, not the stand-in";
    ASSERT_EQ(plugin.calls.size(), 2u);
    EXPECT_EQ(plugin.calls[1],
              (std::pair<std::string, std::vector<std::string>>{"Show", {test::GemPlacement()}}));
    // Stands for the plug-in reporting a watched video. It carries no kind, so the game has to
    // remember which button was pressed.
    plugin.OnReward();
    EXPECT_EQ(gems(), before + 300);
    // A callback with no new choice pays the last kind again.
    plugin.OnReward();
    EXPECT_EQ(gems(), before + 600);

    Die();
    video->观看视频复活->Click();
    EXPECT_EQ(plugin.calls.back(), (std::pair<std::string, std::vector<std::string>>{
                                       "Show", {test::RevivePlacement()}}));
    // With equal placements, the two Show checks could not tell the videos apart.
    EXPECT_NE(std::string(test::GemPlacement()), test::RevivePlacement());
    // The same callback that paid gems now revives, because the revival button changed the
    // remembered kind.
    plugin.OnReward();
    EXPECT_EQ(FightManager::instance->fightType, FightType::fightEnd);
    EXPECT_EQ(player()->Hp, player()->MaxHp);

    // The plug-in outlives the scene; the scene's callback does not.
    s.reset();
    // The scene has to go inside the test: the plug-in is a local and dies before the fixture's
    // members. An empty callback means a late reward cannot reach a destroyed scene.
    EXPECT_FALSE(bool(plugin.OnReward));
}

TEST_F(RewardedVideo, TheRevivalButtonCannotBePressedWhileAlive) {
    Open();
    // Calls the operation by name while the player is alive and no game-over panel is up; it must
    // start nothing.
    Press("观看视频复活");
    EXPECT_FALSE(standIn->播放中);
    // Still 0, so the refused press left no choice behind for a later reward to act on.
    EXPECT_EQ(video->VideoEvent_ID, 0);
}
