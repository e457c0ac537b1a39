#include "fuzz_targets.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/data_records.h"
#include "core/game_manager.h"
#include "core/login_state.h"
#include "core/save_load_manager.h"
#include "core/table_check.h"
#include "engine/engine.h"
#include "meta/reincarnation_manager.h"
#include "scenes/scenes.h"

namespace fs = std::filesystem;

namespace {
// The keys the game keeps in its stored settings, each read as its own kind and as the others.
const char* const kSettingKeys[] = {
    "背景音乐大小", "游戏音效大小",    "map_layers",       "魔王ID",
    "当前难度",     "current_pos_x_y", "addUpHp",          "addUpExp",
    "addUpKill_9",  "needKill_9",      "eventState_9",     "robot_Lv",
    "relicsLv",     "is_buy",          "全能徽章等级上限", "字体",
    "relicsLv_12",  "is_buy_12",       "重生徽章等级上限"};

struct World {
    fs::path folder;
    std::unique_ptr<Scene> scene;
    int inputs = 0;

    // A live game: a loaded one now and then, so the start-up reads the files too.
    Scene& live(bool fresh) {
        if (!scene || fresh) {
            scene.reset();
            LoginManager::gameType = fresh ? "读取游戏" : "开始游戏";
            scene = std::make_unique<Scene>();
            BuildMainScene(*scene);
            scene->Start();
            LoginManager::gameType = "开始游戏";
        }
        return *scene;
    }
};

World& world() {
    static World w;
    return w;
}

template <class List>
void table(const std::string& name, const std::string& bytes) {
    (void)CheckTableText(name, bytes);
    List rows;
    std::string error;
    (void)ParseRecord(bytes, rows, &error);
}

void save(const char* file, const std::string& bytes) {
    World& w = world();
    // Straight into the folder: the bytes are the file, whatever they hold.
    PersistentFiles::WriteAllText(file, bytes);
    bool fresh = ++w.inputs % 40 == 0;
    Scene& s = w.live(fresh);
    auto* player = FightManager::instance && FightManager::instance->Player
                       ? FightManager::instance->Player->GetComponent<PlayerUnit>()
                       : nullptr;
    std::string f = file;
    if (f == PlayerUnit::PLAYER_DATA && player) player->load_Player_Data();
    if (f == MonsterManager::LIVE_MONSTER && MonsterManager::instance)
        MonsterManager::instance->load_Monster_Data();
    if (f == GameManager::TALENT_SKILL_DATE && GameManager::instance)
        GameManager::instance->LoadTalentSkill();
    if (f == "talent_space.dat")
        (void)ParseRecordAs<TalentDataList>(bytes, nullptr, JsonReadMode::Strict);
    if (f == "skill_space.dat")
        (void)ParseRecordAs<SkillDataList>(bytes, nullptr, JsonReadMode::Strict);
    auto* rm = ReincarnationManager::instance;
    if (f == ReincarnationManager::REINCARNATION_DATE && rm) {
        rm->LoadReincarnation();
        // The loaded levels act: the badges at a battle start, the level cap at level-ups.
        auto* mm = MonsterManager::instance;
        if (mm && !mm->live_mon_List.empty())
            if (auto* m = mm->live_mon_List.front()->GetComponent<MonsterUnit>()) m->StartFihgt();
    }
    for (int i = 0; i < 3; ++i) s.Frame(0.02f);
    // Play on: the loaded values must survive level-ups, regeneration and saving again.
    if (player) {
        player->Exp = player->needExp;
        s.Frame(0.02f);
        player->save_Player_Data();
    }
    if (MonsterManager::instance) MonsterManager::instance->save_Monster_Data();
    if (GameManager::instance) GameManager::instance->SaveTalentSkill();
    if (f == ReincarnationManager::REINCARNATION_DATE && rm) rm->SaveReincarnation();
}

void settings(const std::string& bytes) {
    World& w = world();
    PersistentFiles::WriteAllText(SettingsStore::kFileName, bytes);
    SettingsStore::Reload();
    for (const char* key : kSettingKeys) {
        (void)SettingsStore::HasKey(key);
        (void)SettingsStore::GetInt(key);
        (void)SettingsStore::GetFloat(key);
        (void)SettingsStore::GetString(key);
    }
    bool fresh = ++w.inputs % 40 == 0;
    w.live(fresh);
    if (GameManager::instance) GameManager::instance->读取背景音乐大小();
    SettingsStore::SetInt("map_layers", 3);
    SettingsStore::Save();
}
}  // namespace

const std::vector<std::string>& FuzzInputKinds() {
    static const std::vector<std::string> kinds = {
        "MonsterJson",     "PlayerLvJson",    "TalentJson",       "SkillJson",
        "BuffJson",        "RelicsJson",      "FloorJson",        "DreamJson",
        "playerDate.dat",  "liveMonster.dat", "talent_skill.dat", "talent_space.dat",
        "skill_space.dat", "settings.json",   "reincarnation.dat"};
    return kinds;
}

void FuzzSetUp(const std::string& resourceRoot) {
    Resources::SetRoot(resourceRoot);
    World& w = world();
    w.folder = fs::temp_directory_path() / ("slime-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(w.folder);
    PersistentFiles::SetFolder(w.folder.string());
    SettingsStore::Reload();
    Log::SetSink([](LogLevel, const std::string&) {});  // damaged input is expected to be logged
    Random::Seed(1);
}

void FuzzTearDown() {
    World& w = world();
    w.scene.reset();
    std::error_code ec;
    fs::remove_all(w.folder, ec);
}

bool FuzzOneInput(const std::string& kind, const std::string& bytes) {
    if (kind == "MonsterJson")
        table<MonDataList>(kind, bytes);
    else if (kind == "PlayerLvJson")
        table<LvDataList>(kind, bytes);
    else if (kind == "TalentJson")
        table<TalentDataList>(kind, bytes);
    else if (kind == "SkillJson")
        table<SkillDataList>(kind, bytes);
    else if (kind == "BuffJson")
        table<BuffDataList>(kind, bytes);
    else if (kind == "RelicsJson")
        table<RelicsDataList>(kind, bytes);
    else if (kind == "FloorJson")
        table<FloorDataList>(kind, bytes);
    else if (kind == "DreamJson")
        table<DreamDataList>(kind, bytes);
    else if (kind == "settings.json")
        settings(bytes);
    else if (kind.size() > 4 && kind.compare(kind.size() - 4, 4, ".dat") == 0)
        save(kind.c_str(), bytes);
    else
        return false;
    return true;
}
