// Idle hunting while the game is closed: the record at closing, the offer at
// loading, the replay with the game's own frames and its summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "game/away_manager.h"
#include "map/map_manager.h"
#include "program_run.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/mes_manager.h"

namespace {
constexpr int64_t kClosedAt = 1'800'000'000;

class AwayTime : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    int64_t now = kClosedAt;
    std::vector<std::string> posted;
    Application app{[this] {
        Services s;
        s.wallClock = [this] { return now; };
        s.onPost = [this](const std::string& channel, const std::string& text) {
            if (channel == "message") posted.push_back(text);
        };
        return s;
    }()};

    void SetUp() override {
        Random::Seed(3);
        RegisterGameScenes(app);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(AwayManager::kFrameSeconds);
    }
    void Press(const std::string& op) { app.scene()->operations.at(op)(); }
    // A novice game hunting (with its extras or not): hunting saves before its first fight.
    void Hunt(bool extras) {
        StartGame(app, false);
        for (const char* op : {"选择难度_0", "选择完毕", "关闭地城石柱界面", "关闭新手指引界面"}) Press(op);
        Frames(30);
        if (extras) Press("切换挂机设置");
        Press("开始挂机");
        Frames(30);
    }
    void Load() {
        StartGame(app, true);
        Frames(1);
    }
    AwayManager& away() { return *AwayManager::instance; }
    bool recorded() const { return SettingsStore::HasKey(AwayManager::kIdleKey); }
};

TEST_F(AwayTime, ClosingRecordsTheClockOnlyWhileIdleHuntingRuns) {
    struct Case {
        bool hunting, extras, dead;
        int idle;  // the record's value, 0 for none
    };
    for (const Case& c : {Case{true, true, false, 2}, Case{true, false, false, 1}, Case{false, false, false, 0},
                          Case{true, true, true, 0}}) {
        SettingsStore::DeleteAll();
        SettingsStore::Save();
        if (c.hunting) Hunt(c.extras);
        else StartGame(app, false);
        if (c.dead) FightManager::instance->fightType = FightType::gameOver;
        now = kClosedAt + 5;
        AwayManager::NoteClosing();
        SettingsStore::Reload();  // what the file says
        EXPECT_EQ(SettingsStore::GetInt(AwayManager::kIdleKey), c.idle) << c.hunting << c.extras << c.dead;
        EXPECT_EQ(SettingsStore::GetString(AwayManager::kClosedAtKey), c.idle ? "1800000005" : "");
    }
    // The record belongs to the save on disk: the next save forgets it.
    Hunt(true);
    AwayManager::NoteClosing();
    ASSERT_TRUE(recorded());
    ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
    SettingsStore::Reload();
    EXPECT_FALSE(recorded());
    EXPECT_FALSE(SettingsStore::HasKey(AwayManager::kClosedAtKey));
}

TEST_F(AwayTime, LoadingOffersTheTimeSinceClosingOnceWithinTheLimits) {
    struct Case {
        int64_t away;
        int maxHours;  // -1: the setting is absent
        int offered;   // seconds, 0 for no offer
        const char* says;
    };
    for (const Case& c : {Case{3 * 3600 + 12 * 60 + 40, -1, 11560, "离线 3 小时 12 分\n挂机方式：自动挖矿、开宝箱、下楼"},
                          Case{30 * 3600, -1, 24 * 3600, "离线 30 小时 0 分\n超过 24 小时的部分不计，只挂机 24 小时"},
                          Case{3 * 3600, 2, 7200, "离线 3 小时 0 分\n超过 2 小时的部分不计，只挂机 2 小时"},
                          Case{42, -1, 42, "离线 42 秒"}, Case{3 * 3600, 0, 0, ""}, Case{0, -1, 0, ""},
                          Case{-3600, -1, 0, ""}}) {
        SettingsStore::DeleteAll();
        SettingsStore::Save();
        now = kClosedAt;
        Hunt(true);
        AwayManager::NoteClosing();
        if (c.maxHours >= 0) SettingsStore::SetInt(AwayManager::kMaxHoursKey, c.maxHours);
        now = kClosedAt + c.away;
        posted.clear();
        Load();
        EXPECT_EQ(away().离线挂机界面->activeInHierarchy(), c.offered > 0) << c.away;
        EXPECT_EQ(away().离线秒数, c.offered) << c.away;
        EXPECT_TRUE(away().离线时长->text.starts_with(c.says)) << away().离线时长->text;
        bool backwards = std::count(posted.begin(), posted.end(),
                                    "<color=yellow>系统时间早于上次关闭游戏的时间，离线挂机不计时。</color>");
        EXPECT_EQ(backwards, c.away < 0);
        // Offered once: the record is gone, and loading again offers nothing.
        SettingsStore::Reload();
        EXPECT_FALSE(recorded());
        Load();
        EXPECT_FALSE(away().离线挂机界面->activeInHierarchy());
    }
}

TEST_F(AwayTime, PlayingRunsTheGamesFramesInSlicesAndACancelKeepsWhatWasPlayed) {
    Hunt(true);
    AwayManager::NoteClosing();
    now = kClosedAt + 3600;
    Load();
    ASSERT_TRUE(away().离线挂机界面->activeInHierarchy());
    app.SetCatchUpSlice([](long frames) { return frames >= 600; });
    Press("继续挂机");
    EXPECT_FALSE(away().离线挂机界面->activeInHierarchy());
    EXPECT_TRUE(away().离线挂机进度界面->activeInHierarchy());
    EXPECT_TRUE(GameManager::instance->是否自动挖矿);  // as it hunted at closing
    EXPECT_TRUE(MonsterManager::instance->挂机中());
    double start = app.scene()->time.time;
    for (int slice = 1; slice <= 3; ++slice) {
        app.Frame(1);  // a window frame: one slice of the game's frames
        EXPECT_EQ(away().summary.framesPlayed, 600 * slice);
        EXPECT_FLOAT_EQ(away().进度条->fillAmount, 600.0f * float(slice) / 216000.0f);
    }
    EXPECT_EQ(away().进度文字->text, "已挂机 0 分，共 1 小时 0 分");
    EXPECT_EQ(away().进度百分比->text, "0%");
    EXPECT_NEAR(app.scene()->time.time - start, 30, 1e-3);
    // Closed now, the 59 minutes 30 not played yet are owed to the next load.
    AwayManager::NoteClosing();
    EXPECT_EQ(SettingsStore::GetString(AwayManager::kClosedAtKey), std::to_string(now - 3570));
    Press("关闭离线挂机进度界面");  // the stop button, or Esc
    EXPECT_FALSE(away().正在回放);
    EXPECT_FALSE(app.scene()->catchUp);
    EXPECT_TRUE(away().离线挂机总结界面->activeInHierarchy());
    EXPECT_TRUE(away().总结文字->text.starts_with("挂机时间：30 秒（共 1 小时 0 分，中途停止）\n下楼：0 层（第 1 层 → 第 1 层）"))
        << away().总结文字->text;
    EXPECT_GT(away().summary.kills, 0);
    // What was played stays, and hunting goes on as it did before closing.
    EXPECT_TRUE(MonsterManager::instance->挂机中());
    Press("关闭离线挂机总结");
    EXPECT_FALSE(away().离线挂机总结界面->activeInHierarchy());
    app.Frame(1.0f / 60);
    EXPECT_NEAR(app.scene()->time.time - start, 30 + 1.0 / 60, 1e-3);
}

TEST_F(AwayTime, TheSummaryCountsWhatTheTimeAwayDid) {
    Hunt(true);
    auto* slm = SaveLoadManager::instance;
    auto* player = slm->Player->GetComponent<PlayerUnit>();
    int floor = MapManager::instance->map_layers, level = player->LV, gems = GameManager::instance->gemstone;
    ASSERT_TRUE(away().Play(20 * 60));
    app.CatchUp();
    const auto& s = away().summary;
    EXPECT_EQ(s.framesPlayed, 72000);
    EXPECT_EQ(s.fromFloor, floor);
    EXPECT_EQ(s.floors, MapManager::instance->map_layers - floor);
    EXPECT_GT(s.floors, 0);
    EXPECT_EQ(s.levels, player->LV - level);
    EXPECT_GT(s.levels, 0);
    EXPECT_EQ(s.gems, GameManager::instance->gemstone - gems);
    EXPECT_GT(s.kills, 0);
    EXPECT_EQ(s.deaths, 0);
    std::string text = away().SummaryText();
    EXPECT_TRUE(text.starts_with("挂机时间：20 分\n下楼：")) << text;
    EXPECT_NE(text.find("\n击杀：" + std::to_string(s.kills) + " 只\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\n倒下：0 次\n魔王：未击败")) << text;
    // A game over ends the replay at once, as it stops idle hunting.
    ASSERT_TRUE(away().Play(600));
    app.SetCatchUpSlice([](long frames) { return frames >= 10; });
    app.Frame(1);
    FightManager::instance->fightType = FightType::gameOver;
    app.Frame(1);
    EXPECT_EQ(away().summary.framesPlayed, 11);
    EXPECT_EQ(away().summary.deaths, 1);
    EXPECT_FALSE(away().Play(600));  // nothing more to play for a dead slime
}

TEST_F(AwayTime, AReplayAnswersAnOfferStillOpen) {
    Hunt(true);
    AwayManager::NoteClosing();
    now = kClosedAt + 3600;
    Load();
    ASSERT_TRUE(away().离线挂机界面->activeInHierarchy());
    ASSERT_TRUE(away().Play(60));  // a script's away, or the command line's
    EXPECT_FALSE(away().离线挂机界面->activeInHierarchy());
    app.CatchUp();
    Press("继续挂机");  // pressed late: nothing more to play
    EXPECT_FALSE(away().正在回放);
    EXPECT_EQ(away().summary.framesAsked, 3600);
}

// The same save, seed and time away give the same run, and it is the run that
// two hours of idle hunting with the window open would have given.
TEST(AwayRun, TwoHoursAwayAreTwoHoursOfIdleHunting) {
    TempDir made(true), scripts;
    // Endless, with a slime strong enough to hunt the two hours through.
    ProgramRun save = PlayScript(made, scripts,
                                 "new-game\nstep 0.1\npress 选择难度_6\npress 关闭新手指引界面\npress 关闭地城石柱界面\n"
                                 "set PlayerUnit.Exp 100000000\nstep 2\nset PlayerUnit.MaxHp 100000000\n"
                                 "set PlayerUnit.Hp 100000000\nset PlayerUnit.PhysicalAtk 1000000\n"
                                 "set PlayerUnit.PhysicalDef 100000\nset PlayerUnit.MagicDef 100000\nstep 1\n"
                                 "press 切换挂机设置\npress 开始挂机\nstep 60\n");
    ASSERT_EQ(save.code, 0) << save.out;
    auto copy = [&](const TempDir& to) {
        std::filesystem::copy(made.path, to.path, std::filesystem::copy_options::recursive |
                                                     std::filesystem::copy_options::overwrite_existing);
    };
    TempDir a(true), b(true), c(true), d(true);
    for (const TempDir* t : {&a, &b, &c, &d}) copy(*t);
    ProgramRun away = PlayScript(a, scripts,
                                 "load-game\npress 切换挂机设置\naway 7200\npress 关闭离线挂机总结\ndump\n");
    ProgramRun online = PlayScript(b, scripts, "load-game\npress 切换挂机设置\npress 开始挂机\nstep 7200\ndump\n");
    ASSERT_EQ(away.code, 0) << away.out.substr(0, 2000);
    ASSERT_EQ(online.code, 0);
    ASSERT_TRUE(away.dump.is_object() && online.dump.is_object());
    EXPECT_NE(away.out.find("离线挂机总结\n挂机时间：2 小时 0 分\n"), std::string::npos);
    EXPECT_GT(away.dump["time"]["gameSeconds"].get<double>(), 7200);  // not cut short by a death or a win
    away.dump.erase("AwayManager");
    online.dump.erase("AwayManager");
    EXPECT_EQ(away.dump, online.dump);
    // The command line's --away twice: the same bytes.
    ProgramRun first = RunProgram("--seed 11 --data-dir " + c.str() + " --away 1800", false);
    ProgramRun second = RunProgram("--seed 11 --data-dir " + d.str() + " --away 1800", false);
    EXPECT_EQ(first.code, 0);
    EXPECT_NE(first.out.find("离线挂机总结\n"), std::string::npos);
    EXPECT_EQ(first.out, second.out);
}
}  // namespace
