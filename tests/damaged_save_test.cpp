// Damaged or out-of-range saves: reported, not loaded, not overwritten by
// automatic saves; values brought into range; counters that saturate.
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "ui/login_manager.h"
#include "engine/saturate.h"
#include "map/tiles.h"
#include "map_support.h"
#include "scenes/scenes.h"
#include "units_fixture.h"

namespace {
namespace fs = std::filesystem;
using DamagedSave = UnitTest;

std::string read(const char* name) {
    return PersistentFiles::ReadAllText(name).value_or("(none)");
}
}  // namespace

TEST_F(DamagedSave, IsReportedNotLoadedAndKeptFromAutomaticSaves) {
    const std::string cases[] = {
        R"({"monID":0,"monLV":30,"MaxHp":"276.0","monHp":276})",  // a field of the wrong type
        R"({"monLV":30,"skillList":{"skill_Id_Lv":[7]}})",        // a list of the wrong things
        R"({"monLV":)",                                           // cut short
        "{\"monLV\":30,\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        Reload();
        PersistentFiles::WriteAllText(PlayerUnit::PLAYER_DATA, text);
        PlayerUnit* p = w->player;
        p->LV = 12;
        float life = p->MaxHp;
        p->load_Player_Data();
        EXPECT_EQ(p->LV, 12);
        EXPECT_EQ(p->MaxHp, life);
        EXPECT_EQ(w->Count("存档已损坏，没有读取：playerDate.dat"), 1);
        EXPECT_TRUE(log.HasError("playerDate.dat"));

        // An automatic save leaves the damaged file for the player to look at...
        auto* slm = SaveLoadManager::instance;
        slm->autoSaving = true;
        p->save_Player_Data();
        slm->autoSaving = false;
        EXPECT_EQ(read(PlayerUnit::PLAYER_DATA), text);
        // ...until the player saves over it.
        p->save_Player_Data();
        auto back =
            ParseRecordAs<MonData>(read(PlayerUnit::PLAYER_DATA), nullptr, JsonReadMode::Strict);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->monLV, 12);
    }
}

// Something other than a file where the save should be: its own reason, not "文件不存在".
TEST_F(DamagedSave, ANonFileSaysWhatItIs) {
    fs::path dir = PersistentFiles::Folder();
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        fs::remove_all(dir / PlayerUnit::PLAYER_DATA);
        if (std::string(kind) == "folder")
            fs::create_directories(dir / PlayerUnit::PLAYER_DATA);
        else
            ASSERT_EQ(::mkfifo((dir / PlayerUnit::PLAYER_DATA).c_str(), 0644), 0);
        log.errors.clear();
        w->player->LV = 12;
        w->player->load_Player_Data();  // returns at once: a FIFO is never waited on
        EXPECT_EQ(w->player->LV, 12);
        EXPECT_TRUE(log.HasError("不是普通文件"));
        EXPECT_FALSE(log.HasError("文件不存在"));
    }
}

// Levels and stats read from a save are brought into range, so nothing overflows as the game goes
// on.
TEST_F(DamagedSave, LoadedValuesAreBroughtIntoRange) {
    MonData d = w->player->playerDate();
    struct Case {
        int savedLevel;
        int loadedLevel;
    } cases[] = {{2147483643, kMaxSavedLevel}, {INT_MAX, kMaxSavedLevel}, {-5, 0}, {40, 40}};
    for (auto c : cases) {
        SCOPED_TRACE(c.savedLevel);
        d.monLV = c.savedLevel;
        d.MaxHp = d.monHp = 3e38f;
        d.monPostion = {1e30f, -1e30f, 0};
        LiveMon mons;
        MonData m = d;
        m.monID = 1;
        m.monDropExp = -7;
        m.isLock = "maybe";
        mons.live_mon = {m, m};
        SaveLoadManager::instance->SaveJson(PlayerUnit::PLAYER_DATA, d);
        SaveLoadManager::instance->SaveJson(MonsterManager::LIVE_MONSTER, mons);
        w->player->load_Player_Data();
        w->mm->load_Monster_Data();
        EXPECT_EQ(w->player->LV, c.loadedLevel);
        EXPECT_LE(w->player->MaxHp, kMaxSavedStat);
        EXPECT_LE(std::fabs(w->player->entity->position().x), kMaxSavedCoord);
        ASSERT_EQ(w->mm->live_mon_List.size(), 2u);
        auto* u = w->mm->live_mon_List[0]->GetComponent<MonsterUnit>();
        EXPECT_EQ(u->LV, c.loadedLevel);
        EXPECT_EQ(u->DropExp, 0);
        EXPECT_EQ(u->isLock, "no");
        w->player->Exp = w->player->needExp = 1e9f;
        u->Exp = u->needExp;
        w->Run(0.1f);  // level-ups, regeneration and drop experience at the top of the range
    }
}

TEST_F(DamagedSave, CountersAreNeverNegativeAfterLoading) {
    GameDate d;
    d.GemStone = -50;
    d.SkillPonit = INT_MAX;
    d.RefreshChooseTimes = INT_MIN;
    SaveLoadManager::instance->SaveJson(GameManager::TALENT_SKILL_DATE, d);
    w->gm->LoadTalentSkill();
    EXPECT_EQ(w->gm->gemstone, 0);
    EXPECT_EQ(w->gm->skillPonit, INT_MAX);
    EXPECT_EQ(w->gm->refreshChooseTimes, 0);
    EXPECT_EQ(SaturatingAdd(INT_MAX, 4), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -4), INT_MIN);
    EXPECT_EQ(SaturatingAdd(3, 4), 7);
}

// A saved floor number without the map file is no saved map: the player and
// the counters load onto a fresh floor instead of an empty one.
TEST(DamagedSaveStart, FloorKeyWithoutAMapFileLoadsThePlayer) {
    GameFolders folders;
    LogCapture log;
    {
        Scene first;
        BuildMainScene(first);
        first.Start();
        first.Frame(1.0f / 60);  // a living slime: a save holds its life
        auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
        player->LV = 20;
        player->save_Player_Data();
        SettingsStore::SetInt("map_layers", 7);
        SettingsStore::Save();
    }
    LoginManager::gameType = "读取游戏";
    Scene second;
    BuildMainScene(second);
    second.Start();
    LoginManager::gameType = "开始游戏";
    EXPECT_EQ(FightManager::instance->Player->GetComponent<PlayerUnit>()->LV, 20);
    EXPECT_FALSE(MonsterManager::instance->live_mon_List.empty());
    EXPECT_TRUE(log.HasError(SaveLoadManager::MAP_TILE_DATE));
}

namespace {
class SaturatingCounters : public MapFixture {};
}  // namespace

// Gems and the other counters at the int limit stay there when ore and chests pay more.
TEST_F(SaturatingCounters, OreAndChestsStopAtTheTop) {
    ui->关闭难度选择界面();
    emptyFloor();
    gm->gemstone = gm->skillPonit = gm->forgetSkillTimes = gm->forgetTalentTimes = INT_MAX;
    for (int i = 0; i < 40; ++i) {
        place(12, 1, 0)->GetComponent<矿石>()->开采矿石();
        place(9, 2, 0)->GetComponent<宝箱>()->解锁宝箱();
        emptyFloor();
    }
    EXPECT_EQ(gm->gemstone, INT_MAX);
    EXPECT_EQ(gm->skillPonit, INT_MAX);
    EXPECT_EQ(gm->forgetSkillTimes, INT_MAX);
    EXPECT_EQ(gm->forgetTalentTimes, INT_MAX);
}
