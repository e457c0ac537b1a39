// A game killed at any moment of a save-all leaves one whole save behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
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

// The game's own records, saved from a live main scene: each save marks its
// generation in every record, the child's copy of the scene saving them.
struct SceneSaves {
    Scene scene;
    SceneSaves() {
        Resources::SetRoot(SLIME_SOURCE_DATA);
        Random::Seed(5);
        BuildMainScene(scene);
        scene.Start();
        scene.Frame(0.02f);
    }
    static PlayerUnit* player() { return FightManager::instance->Player->GetComponent<PlayerUnit>(); }
    bool save(int g) {
        player()->Exp = float(g);
        for (Entity* m : MonsterManager::instance->live_mon_List) m->GetComponent<MonsterUnit>()->Exp = float(g);
        GameManager::instance->gemstone = g;
        for (Entity* e : TalentManager::instance->talent_Space_List)
            if (auto* t = e ? e->GetComponent<TalentBase>() : nullptr) t->talentPiece = g;
        for (Entity* e : SkillManager::instance->skill_Space_List)
            if (auto* sk = e ? e->GetComponent<SkillBase>() : nullptr) sk->skillExp = float(g);
        PersistentFiles::BeginBatch();
        player()->save_Player_Data();
        MonsterManager::instance->save_Monster_Data();
        GameManager::instance->SaveTalentSkill();
        TalentManager::instance->SaveTalentSpace();
        SkillManager::instance->SaveSkillSpace();
        SettingsStore::SetInt("map_layers", g);
        SettingsStore::Save();
        return PersistentFiles::CommitBatch();
    }
    static int load(std::string* why) {
        auto* slm = SaveLoadManager::instance;
        std::vector<std::pair<std::string, int>> seen;
        if (auto p = slm->LoadFromJson<MonData>(PlayerUnit::PLAYER_DATA)) seen.emplace_back("player", int(p->Exp));
        if (auto l = slm->LoadFromJson<LiveMon>(MonsterManager::LIVE_MONSTER))
            for (const auto& m : l->live_mon) seen.emplace_back("monster", int(m.Exp));
        if (auto d = slm->LoadFromJson<GameDate>(GameManager::TALENT_SKILL_DATE)) seen.emplace_back("counters", d->GemStone);
        if (auto t = slm->LoadFromJson<TalentDataList>(TalentManager::TALENT_SPACE_DATE))
            for (const auto& row : t->talent_list) seen.emplace_back("mimic space", row.talentPiece);
        if (auto k = slm->LoadFromJson<SkillDataList>(SkillManager::SKILL_SPACE_DATE))
            for (const auto& row : k->skill_list) seen.emplace_back("skill space", int(row.skillExp));
        seen.emplace_back("settings", SettingsStore::GetInt("map_layers", -1));
        if (seen.size() < 6) {
            *why = "a record is missing or damaged";
            return -1;
        }
        for (const auto& [what, g] : seen)
            if (g != seen.front().second) {
                *why = what + " is of generation " + std::to_string(g) + ", the player of " +
                       std::to_string(seen.front().second);
                return -1;
            }
        return seen.front().second;
    }
};

TEST(SaveKill, TheGameRecordsOfALiveSceneSurviveKillsToo) {
    KillFolder folder;
    SceneSaves saves;
    ASSERT_TRUE(saves.save(1));
    KillDuringSaves run;
    run.save = [&](int g) { return saves.save(g); };
    run.load = SceneSaves::load;
    run.kills = std::max(1, KillRounds(200) / 4);
    run.seed = 41;
    KillDuringSavesResult r = RunKillDuringSaves(run);
    for (const auto& f : r.failures) ADD_FAILURE() << f;
    EXPECT_EQ(r.kills, run.kills);
}

}  // namespace
