// The sound panel and the stand-in video as the window draws them, at the
// smallest, the usual and a very wide window: their texts are drawn inside
// their boxes, and the game shows through the video's shade only dimly.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "ui/audio_manager.h"
#include "game/rewarded_video.h"
#include "ui/ui_manager.h"

namespace {
class AudioVideoScreens : public FloorScreen {
  protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }
    // Pixels inside a control's window box that pass `pass`.
    template <class F>
    int inBox(const std::vector<uint8_t>& px, const Entity* e, F pass) const {
        Rect r = screenOf(e);
        return count(px, W, std::max(0, int(r.x)), std::max(0, int(r.y)),
                     std::min(W, int(r.x + r.w)), std::min(H, int(r.y + r.h)), pass);
    }
    static bool bright(Px p) { return p.r + p.g + p.b > 450; }
};
}  // namespace

TEST_P(AudioVideoScreens, TheSoundPanelShowsBothSlidersAndTheirVolumes) {
    UIManager::instance->打开设置页面();
    UIManager::instance->打开音效设置界面();
    AudioManager::instance->游戏音效->SetValue(0.3f);
    Step(0.1f);
    auto px = Shot("sound_panel");
    Entity* panel = UIManager::instance->音效设置界面->Find("面板");
    for (const char* part : {"背景音乐名", "游戏音效名", "背景音乐数值", "游戏音效数值",
                             "关闭/文字", "试听音效/文字"}) {
        SCOPED_TRACE(part);
        Entity* e = panel->Find(part);
        ASSERT_NE(e, nullptr);
        EXPECT_GT(inBox(px, e, bright), 30) << "its text is drawn";
    }
    EXPECT_EQ(panel->Find("游戏音效数值")->GetComponent<Text>()->text, "30%");
    // The slider's light knob sits at 30 % of its track.
    Rect track = screenOf(panel->Find("游戏音效"));
    int knobX = int(track.x + track.w * 0.3f);
    EXPECT_TRUE(light(at(px, W, knobX, int(track.y + track.h / 2))));
}

TEST_P(AudioVideoScreens, TheStandInVideoCoversTheGameAndCountsDown) {
    auto before = Shot("before_video");
    scene.operations["观看视频获得宝石"]();
    Step(1);
    auto px = Shot("video_overlay");
    auto* standIn = scene.FindComponent<视频替身>();
    Entity* box = standIn->画面->Find("视频");
    for (const char* part : {"标题", "倒计时", "关闭视频/文字"}) {
        SCOPED_TRACE(part);
        EXPECT_GT(inBox(px, box->Find(part), bright), 30);
    }
    EXPECT_EQ(standIn->倒计时->text, "视频播放中……还剩 4 秒");
    // Outside the box the game is shaded: far darker than it was.
    auto sum = [&](const std::vector<uint8_t>& p) {
        long total = 0;
        for (int y = 0; y < H; y += 4)
            total += at(p, W, 4, y).r + at(p, W, 4, y).g + at(p, W, 4, y).b;
        return total;
    };
    EXPECT_LT(sum(px) * 2, sum(before) + 1);
    Step(4);
    Shot("video_done");
    EXPECT_EQ(standIn->关闭文字->text, "关闭并领取奖励");
}

TEST_P(AudioVideoScreens, TheGameOverPanelOffersTheRevivalVideo) {
    UIManager::instance->打开游戏结束界面();
    Step(0.1f);
    auto px = Shot("game_over");
    Entity* revive = UIManager::instance->游戏结束界面->Find("观看视频复活");
    ASSERT_NE(revive, nullptr);
    EXPECT_GT(inBox(px, revive->Find("文字"), bright), 30);
    Rect a = screenOf(revive), b = screenOf(UIManager::instance->游戏结束界面->Find("返回主界面"));
    EXPECT_LE(a.y + a.h, b.y) << "above the way back to the title, not over it";
}

INSTANTIATE_TEST_SUITE_P(Windows, AudioVideoScreens,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720},
                                           ScreenSize{2560, 1080}),
                         ScreenSizeName);
