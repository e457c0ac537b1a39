// A game killed at any moment of a save-all leaves one whole save behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"
#include "map/tile.h"
#include "meta/dream_manager.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "kill_save_support.h"
#include "scenes/scenes.h"
#include "skills/skill_base.h"
#include "skills/skill_manager.h"
#include "talents/talent_base.h"
#include "talents/talent_manager.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The files of a save-all; "dream.css" is there in odd generations only, so
// deletes are part of the set too.
const char* const kFiles[] = {"playerDate.dat",   "liveMonster.dat", "map_Tile.dat",      "talent_skill.dat",
                              "talent_space.dat", "skill_space.dat", "reincarnation.dat", "loucengdata.dat"};
constexpr const char* kOddOnly = "dream.css";

// Different lengths each time, so a cut-off file cannot pass for a whole one.
std::string content(int g, const std::string& name) {
    size_t pad = 50 + (size_t(g) * 7919 + name.size() * 104729) % 3000;
    return "{\"gen\":" + std::to_string(g) + ",\"file\":\"" + name + "\",\"pad\":\"" + std::string(pad, 'x') + "\"}";
}

bool saveGeneration(int g) {
    PersistentFiles::BeginBatch();
    for (const char* name : kFiles) PersistentFiles::WriteAllText(name, content(g, name));
    if (g % 2)
        PersistentFiles::WriteAllText(kOddOnly, content(g, kOddOnly));
    else
        PersistentFiles::Delete(kOddOnly);
    SettingsStore::SetInt("map_layers", g);
    SettingsStore::Save();
    return PersistentFiles::CommitBatch();
}

int generationOf(const std::string& text) {
    constexpr const char* kHead = "{\"gen\":";
    if (text.rfind(kHead, 0) != 0) return -1;
    return std::atoi(text.c_str() + std::strlen(kHead));
}

int loadGeneration(std::string* why) {
    int gen = -2;  // none seen yet
    auto see = [&](int g, const std::string& what) {
        if (gen == -2) gen = g;
        if (g != gen) {
            *why = what + " is of generation " + std::to_string(g) + ", another file of " + std::to_string(gen);
            gen = -1;
        }
    };
    for (const char* name : kFiles) {
        if (gen == -1) return -1;
        if (!PersistentFiles::Exists(name)) {
            see(0, name);
            continue;
        }
        std::string text = PersistentFiles::ReadAllText(name).value_or("");
        int g = generationOf(text);
        if (g < 0 || text != content(g, name)) {
            *why = std::string(name) + " is damaged";
            return -1;
        }
        see(g, name);
    }
    if (gen == -1) return -1;
    see(SettingsStore::GetInt("map_layers"), SettingsStore::kFileName);
    if (gen == -1) return -1;
    bool odd = PersistentFiles::Exists(kOddOnly);
    if (gen > 0 && odd != (gen % 2 == 1)) {
        *why = std::string(kOddOnly) + (odd ? " is there" : " is missing") + " in generation " + std::to_string(gen);
        return -1;
    }
    if (odd && PersistentFiles::ReadAllText(kOddOnly) != content(gen, kOddOnly)) {
        *why = std::string(kOddOnly) + " is of another generation";
        return -1;
    }
    return gen;
}

// tmpfs where there is one: a kill does not need the disk, and fsync there is cheap.
struct KillFolder {
    fs::path path;
    std::string oldFolder = PersistentFiles::Folder();
    Log::Sink oldSink;
    KillFolder() {
        std::random_device rd;
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("slime-kill-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
        PersistentFiles::SetFolder(path.string());
        SettingsStore::Reload();
        oldSink = Log::SetSink([](LogLevel, const std::string&) {});  // missing files are logged, as expected
    }
    ~KillFolder() {
        Log::SetSink(oldSink);
        PersistentFiles::SetFolder(oldFolder);
        SettingsStore::Reload();
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(SaveKill, EveryKillDuringSaveAllLeavesTheOldSaveOrTheNewOneWhole) {
    KillFolder folder;
    KillDuringSaves run;
    run.save = saveGeneration;
    run.load = loadGeneration;
    run.kills = KillRounds(200);
    run.seed = 14;
    KillDuringSavesResult r = RunKillDuringSaves(run);
    for (const auto& f : r.failures) ADD_FAILURE() << f;
    EXPECT_EQ(r.kills, run.kills);
    EXPECT_GT(r.unchecked, 0);
    std::printf("%d checked kills and %d whose folder the next game recovered: %d after the save in flight had "
                "landed, %d cut a save off half way\n",
                r.kills, r.unchecked, r.newer, r.cutOff);
}

TEST(SaveKill, TheCheckSeesAMixedOrCutOffSet) {
    KillFolder folder;
    std::string why;
    EXPECT_EQ(loadGeneration(&why), 0);
    ASSERT_TRUE(saveGeneration(3));
    EXPECT_EQ(loadGeneration(&why), 3);
    ASSERT_TRUE(PersistentFiles::WriteAllText("map_Tile.dat", content(4, "map_Tile.dat")));
    EXPECT_EQ(loadGeneration(&why), -1);
    EXPECT_NE(why.find("generation 4"), std::string::npos) << why;
    ASSERT_TRUE(PersistentFiles::WriteAllText("map_Tile.dat", content(3, "map_Tile.dat").substr(0, 40)));
    EXPECT_EQ(loadGeneration(&why), -1);
    EXPECT_NE(why.find("damaged"), std::string::npos) << why;
}

// The real thing: a main scene started as a loaded game saves with save-all
// again and again, something of every file and of the stored settings changed
// before each save so that each save is told apart; the next game started as
// a loaded game must find one of them whole.
struct KillGame {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    explicit KillGame(const char* type) {
        Resources::SetRoot(SLIME_SOURCE_DATA);
        LoginManager::gameType = type;
        BuildMainScene(*scene);
        scene->Start();  // a loaded game runs load-all here
        // A new slime gets its life in its first frame: only then can it be saved.
        if (std::string(type) == "开始游戏") scene->Frame(1.0f / 60);
        LoginManager::gameType = "开始游戏";
    }
    static PlayerUnit* player() { return FightManager::instance->Player->GetComponent<PlayerUnit>(); }
    static std::vector<Tile*> ores() {
        std::vector<Tile*> out;
        for (Entity* e : MapManager::instance->tile_List)
            if (auto* t = e ? e->GetComponent<Tile>() : nullptr; t && t->tileID >= 10 && t->tileID <= 12) out.push_back(t);
        return out;
    }
    static 事件问号14* event14() {
        Entity* e = MapManager::instance->findTileById(14);
        return e ? e->GetComponent<事件问号14>() : nullptr;
    }
    // Every file of save-all and the settings it writes carry generation g
    // (the small ones as g modulo their range: neighbours differ).
    static void Mark(int g) {
        player()->Exp = float(g);
        for (Entity* m : MonsterManager::instance->live_mon_List) m->GetComponent<MonsterUnit>()->Exp = float(g);
        for (Tile* t : ores()) t->mineTimes = 1 + g % (t->tileID - 8);  // tiles mined
        if (auto* ev = event14()) ev->addUpHp = float(g);                // a setting saved with the map
        MapManager::instance->map_layers = 1 + g % 20;
        GameManager::instance->gemstone = g;
        for (Entity* e : TalentManager::instance->talent_Space_List)
            if (auto* t = e ? e->GetComponent<TalentBase>() : nullptr) t->talentPiece = g;
        for (Entity* e : SkillManager::instance->skill_Space_List)
            if (auto* sk = e ? e->GetComponent<SkillBase>() : nullptr) sk->skillExp = float(g);
        ReincarnationManager::instance->reincarnationPiece = g;
        FloorRewardsManager::instance->牛头人之心_109 = g;
        DreamManager::instance->dreamChooseList = {g % DreamManager::kDreamOptions};
    }
    // Which generation the loaded game holds, or -1 and why when its parts disagree.
    static int Generation(std::string* why) {
        int g = int(player()->Exp);
        auto off = [&](const std::string& what, long have, long want) {
            if (have == want) return false;
            *why = what + " holds " + std::to_string(have) + ", not " + std::to_string(want) +
                   " as the player of generation " + std::to_string(g);
            return true;
        };
        if (MonsterManager::instance->live_mon_List.empty()) return *why = "no monsters came back", -1;
        for (Entity* m : MonsterManager::instance->live_mon_List)
            if (off(MonsterManager::LIVE_MONSTER, long(m->GetComponent<MonsterUnit>()->Exp), g)) return -1;
        if (ores().empty()) return *why = "no ore came back", -1;
        for (Tile* t : ores())
            if (off(SaveLoadManager::MAP_TILE_DATE, t->mineTimes, 1 + g % (t->tileID - 8))) return -1;
        if (auto* ev = event14(); ev && off("addUpHp", long(ev->addUpHp), g)) return -1;
        if (off("map_layers", MapManager::instance->map_layers, 1 + g % 20)) return -1;
        if (off(GameManager::TALENT_SKILL_DATE, GameManager::instance->gemstone, g)) return -1;
        for (Entity* e : TalentManager::instance->talent_Space_List)
            if (auto* t = e ? e->GetComponent<TalentBase>() : nullptr; t && off(TalentManager::TALENT_SPACE_DATE, t->talentPiece, g))
                return -1;
        for (Entity* e : SkillManager::instance->skill_Space_List)
            if (auto* sk = e ? e->GetComponent<SkillBase>() : nullptr; sk && off(SkillManager::SKILL_SPACE_DATE, long(sk->skillExp), g))
                return -1;
        if (off(ReincarnationManager::REINCARNATION_DATE, ReincarnationManager::instance->reincarnationPiece, g)) return -1;
        if (off(FloorRewardsManager::LOUCENG_DATA, FloorRewardsManager::instance->牛头人之心_109, g)) return -1;
        const auto& dream = DreamManager::instance->dreamChooseList;
        if (off(DreamManager::DREAM_DATA, dream.empty() ? -1 : dream.front(), g % DreamManager::kDreamOptions)) return -1;
        return g;
    }
};

// The folder's generation as a restarted game sees it.
int loadedGeneration(std::string* why) {
    KillGame game("读取游戏");
    return KillGame::Generation(why);
}

// The first save, from a new game, so that every file is there.
void firstSave(int g) {
    KillGame game("开始游戏");
    KillGame::Mark(g);
    ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
}

TEST(SaveKill, EveryKillDuringTheGamesSaveAllLeavesOneWholeSave) {
    KillFolder folder;
    Random::Seed(5);
    firstSave(1);
    std::string why;
    ASSERT_EQ(loadedGeneration(&why), 1) << why;
    std::unique_ptr<KillGame> child;
    KillDuringSaves run;
    run.childStart = [&] { child = std::make_unique<KillGame>("读取游戏"); };
    run.save = [](int g) {
        KillGame::Mark(g);
        return SaveLoadManager::instance->保存所有数据();
    };
    run.load = loadedGeneration;
    run.kills = KillRounds(200);
    run.seed = 41;
    KillDuringSavesResult r = RunKillDuringSaves(run);
    for (const auto& f : r.failures) ADD_FAILURE() << f;
    EXPECT_EQ(r.kills, run.kills);
    // Some kills cut a save off half way. (How many fall in the short moment after
    // a save landed and before the child said so depends on the build's speed: told, not asserted.)
    EXPECT_GT(r.cutOff, 0);
    std::printf("%d checked kills of save-all (%d more recovered by the next game): %d after the save in flight had "
                "landed, %d cut a save off half way\n",
                r.kills, r.unchecked, r.newer, r.cutOff);
}

// The check itself: one file or setting of another save makes a mix, and is named.
TEST(SaveKill, TheGameCheckSeesAnyFileOrSettingOfAnotherSave) {
    KillFolder folder;
    Random::Seed(5);
    firstSave(5);
    std::vector<std::string> parts = {PlayerUnit::PLAYER_DATA,
                                      MonsterManager::LIVE_MONSTER,
                                      SaveLoadManager::MAP_TILE_DATE,
                                      GameManager::TALENT_SKILL_DATE,
                                      TalentManager::TALENT_SPACE_DATE,
                                      SkillManager::SKILL_SPACE_DATE,
                                      ReincarnationManager::REINCARNATION_DATE,
                                      FloorRewardsManager::LOUCENG_DATA,
                                      DreamManager::DREAM_DATA};
    std::map<std::string, std::string> old;
    for (const auto& name : parts) old[name] = PersistentFiles::ReadAllText(name).value_or("");
    int oldLayers = SettingsStore::GetInt("map_layers");
    {
        KillGame game("读取游戏");
        KillGame::Mark(6);
        ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
    }
    std::string why;
    ASSERT_EQ(loadedGeneration(&why), 6) << why;
    parts.push_back("map_layers");
    for (const auto& name : parts) {
        SCOPED_TRACE(name);
        std::string now = name == "map_layers" ? "" : PersistentFiles::ReadAllText(name).value_or("");
        int layers = SettingsStore::GetInt("map_layers");
        if (name == "map_layers") {
            SettingsStore::SetInt("map_layers", oldLayers);
            SettingsStore::Save();
        } else {
            ASSERT_TRUE(PersistentFiles::WriteAllText(name, old[name]));
        }
        why.clear();
        EXPECT_EQ(loadedGeneration(&why), -1);
        std::string named = name == PlayerUnit::PLAYER_DATA ? "generation 5" : name;
        EXPECT_NE(why.find(named), std::string::npos) << why;
        if (name == "map_layers") {
            SettingsStore::SetInt("map_layers", layers);
            SettingsStore::Save();
        } else {
            ASSERT_TRUE(PersistentFiles::WriteAllText(name, now));
        }
    }
}

}  // namespace
