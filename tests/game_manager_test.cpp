/*
 * Runs the game manager inside a started scene and checks speed, control mode, the save reminder
 * and the saved counters, then how scenes start and hand over to each other. The fixture collects
 * posted messages, so tests can judge an action by its effect on the scene and by what the player
 * is told. Managers are reached through static instance pointers, which are valid only while their
 * scene lives; tests with two scenes therefore end the first before building the second. Files in
 * the test folders carry state from one scene to the next.
 */
#include <gtest/gtest.h>

#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "map/map_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"
#include "combat/fight_manager.h"

namespace {
// Members are built in order and destroyed in reverse, so the folders and the log capture are
// ready before the scene and outlast it.
class GameManagerTest : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    Scene scene;
    GameManager* gm = nullptr;
    std::vector<std::string> posted;
    void SetUp() override {
        // Hooked up before the scene is built, so that messages from building and starting are
        // caught too.
        scene.services().onPost = [this](const std::string&, const std::string& t) { posted.push_back(t); };
        BuildMainScene(scene);
        scene.Start();
        gm = GameManager::instance;
        ASSERT_NE(gm, nullptr);
    }
};
}  // namespace

TEST_F(GameManagerTest, SpeedSwitchesKeepTheLastFactor) {
    gm->设置二倍速();
    EXPECT_FLOAT_EQ(scene.time.timeScale, 1.7f);
    gm->设置一倍速();
    EXPECT_FLOAT_EQ(scene.time.timeScale, 1);
    // Going back to normal speed changes timeScale alone; the chosen factor stays remembered.
    EXPECT_FLOAT_EQ(gm->当前倍速, 1.7f);
    gm->设置四倍速();
    gm->设置一倍速();
    EXPECT_FLOAT_EQ(gm->当前倍速, 3.5f);
    EXPECT_EQ(posted.back(), "恢复至1倍数");
    // Being first in the list, this message also shows that starting the scene posted nothing.
    EXPECT_EQ(posted[0], "已启用2倍数！");
}

TEST_F(GameManagerTest, ControlSwitchTogglesAndIgnoresBothHidden) {
    gm->切换操作方式();
    EXPECT_FALSE(gm->摇杆操作面板->activeSelf);
    EXPECT_TRUE(gm->上下操作面板->activeSelf);
    EXPECT_EQ(posted.back(), "已经切换为按键移动方式！");
    // The first switch already hid the joystick panel, so now both are hidden and the next switch
    // must change nothing and post nothing.
    gm->上下操作面板->SetActive(false);
    size_t before = posted.size();
    gm->切换操作方式();
    EXPECT_EQ(posted.size(), before);
    EXPECT_FALSE(gm->摇杆操作面板->activeSelf);
}

TEST_F(GameManagerTest, SaveReminderCountsScaledTime) {
    gm->设置四倍速();
    posted.clear();
    // 180 game seconds at 3.5x is about 51.4 real seconds.
    for (int i = 0; i < 51 * 50; ++i) scene.Frame(0.02f);
    // 51 seconds of frames make 178.5 game seconds, just short of 180.
    EXPECT_TRUE(std::find(posted.begin(), posted.end(), "注意存档哦！") == posted.end());
    // Another half second makes 180.25 game seconds. A count of one shows that the reminder does
    // not repeat on each later frame.
    for (int i = 0; i < 25; ++i) scene.Frame(0.02f);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "注意存档哦！"), 1);
}

TEST_F(GameManagerTest, CountersRoundTripThroughTheirFile) {
    gm->gemstone = 321;
    gm->skillPonit = 77;
    gm->refreshChooseTimes = 4;
    gm->SaveTalentSkill();
    auto text = PersistentFiles::ReadAllText("talent_skill.dat");
    ASSERT_TRUE(text);
    // The exact text pins key names and their order, including the spelling "SkillPonit"; renaming
    // a key would cut off existing saves.
    EXPECT_EQ(*text, R"({"StudyTalentTimes":0,"ForgetTalentTimes":0,"StudySkillTimes":0,"ForgetSkillTimes":0,)"
                     R"("SkillPonit":77,"GemStone":321,"RefreshChooseTimes":4})");
    // Cleared so that the 321 below can only come from the file.
    gm->gemstone = 0;
    gm->LoadTalentSkill();
    EXPECT_EQ(gm->gemstone, 321);

    PersistentFiles::WriteAllText("talent_skill.dat", "{broken");
    gm->LoadTalentSkill();  // a damaged file leaves the counters alone
    EXPECT_EQ(gm->gemstone, 321);
    EXPECT_TRUE(log.HasError("读档可能存在错误"));
}

TEST_F(GameManagerTest, SecondCopyOfAManagerRemovesItself) {
    GameManager* first = GameManager::instance;
    Entity* extra = scene.CreateEntity("Extra");
    auto* second = extra->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance, first);
    // The extra copy is marked at once but detached by the next frame, so the pointer is not used
    // after that frame.
    EXPECT_TRUE(second->removed);
    scene.Frame(0.02f);
    EXPECT_EQ(extra->GetComponent<GameManager>(), nullptr);
    EXPECT_FALSE(extra->destroyed);  // only the component goes
}

TEST(GameStart, InstancesBelongToTheirScene) {
    GameFolders folders;
    LogCapture log;
    {
        Scene first;
        BuildMainScene(first);
        first.Start();
        EXPECT_NE(SaveLoadManager::instance, nullptr);
    }
    // Destroying the scene must clear the pointer; otherwise the next scene's manager would take
    // itself for a second copy.
    EXPECT_EQ(SaveLoadManager::instance, nullptr);
    Scene second;
    BuildMainScene(second);
    second.Start();
    ASSERT_NE(SaveLoadManager::instance, nullptr);
    EXPECT_EQ(&SaveLoadManager::instance->scene(), &second);
}

TEST(GameStart, ShippedTablesLoadWithoutErrors) {
    GameFolders folders;
    LogCapture log;
    Scene scene;
    BuildMainScene(scene);
    scene.Start();
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    for (const char* table : {"MonsterJson", "PlayerLvJson", "TalentJson", "SkillJson", "BuffJson", "RelicsJson",
                              "FloorJson", "DreamJson"}) {
        bool counted = false;
        // rfind with position 0 tests for a prefix: the line must start with the table name and a
        // space.
        for (auto& line : log.debug) counted |= line.rfind(std::string(table) + " ", 0) == 0;
        EXPECT_TRUE(counted) << table;
    }
}

// Only one table exists, and it is malformed; the rest are missing. Either way loading goes on
// with an empty list and an error naming the path.
TEST(GameStart, BrokenTableLoadsEmptyAndNamesTheFile) {
    TempDir res;
    res.Write("Json/MonsterJson", "{ not json");
    Resources::SetRoot(res.str());
    LogCapture log;
    Scene scene;
    auto* slm = scene.CreateEntity("m")->AddComponent<SaveLoadManager>();
    scene.Start();
    EXPECT_TRUE(slm->monDataList.data_list.empty());
    EXPECT_TRUE(log.HasError("Json/MonsterJson"));
    EXPECT_TRUE(log.HasError("Json/SkillJson"));  // missing: also empty, also named
}

TEST(GameStart, LoadedGameWithoutASavedMapKeepsThePlayerOnAFreshFloor) {
    GameFolders folders;
    LogCapture log;
    {
        Scene first;
        BuildMainScene(first);
        first.Start();
        first.Frame(1.0f / 60);  // a living slime: a save holds its life
        auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
        player->LV = 20;
        player->Exp = 33;
        player->save_Player_Data();
        GameManager::instance->gemstone = 99;
        GameManager::instance->SaveTalentSkill();
    }
    // gameType is static and is set before the second scene starts, so that it loads; it is put
    // back afterwards because later tests would inherit it.
    LoginManager::gameType = "读取游戏";
    Scene second;
    BuildMainScene(second);
    second.Start();
    LoginManager::gameType = "开始游戏";
    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    EXPECT_EQ(player->LV, 20);
    EXPECT_EQ(player->Exp, 33);
    EXPECT_EQ(GameManager::instance->gemstone, 99);
    // No map was saved, so the player's level comes from the save while the floor is a new first
    // one with monsters.
    EXPECT_EQ(MapManager::instance->map_layers, 1);
    EXPECT_FALSE(MonsterManager::instance->live_mon_List.empty());
    EXPECT_FALSE(UIManager::instance->难度选择界面->activeSelf);  // no panel opens
}
