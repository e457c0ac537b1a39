#include "fuzz_targets.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/data_records.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "core/save_load_manager.h"
#include "core/table_check.h"
#include "map/map_manager.h"
#include "meta/dream_manager.h"
#include "game/cdk_manager.h"
#include "ui/cheat_manager.h"
#include "engine/engine.h"
#include "meta/floor_rewards_manager.h"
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

// The bonuses read from "loucengdata.dat" stay in what a run can reach, and
// taking a reward on top of them and saving again goes well.
void floorRewards() {
    auto* m = FloorRewardsManager::instance;
    if (!m) return;
    // Each input starts from nothing: a refused file keeps what the last one
    // left, and the claim below may have raised that past the bounds checked.
    m->FloorRewardsDataToGame(FloorRewardsData{});
    m->LoadFloorRewards();
    auto within = [](float v, float hi) { return v >= 0 && v <= hi; };
    bool ok = within(m->世界强化_5, 40) && within(m->绯红之王强化_6, 40) && within(m->洞穴蜘蛛之心_114, 1) &&
              m->水史莱姆之心_101 >= 0 && m->水史莱姆之心_101 <= 100000 && m->魔王护卫之心_118 >= 0 &&
              m->魔王护卫之心_118 <= 20000 && m->石像鬼之心_117 >= 0 && m->迷城幽灵之心_102 >= 0;
    if (!ok) std::abort();
    m->showFloorRerwards();
    if (auto* panel = m->OpenPanel()) {
        panel->RefreshChoose();
        panel->自动领取();
    }
    m->SaveFloorRewards();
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
    if (f == MapManager::MAP_TILE_DATE && MapManager::instance) MapManager::instance->LoadMapTile();
    if (f == "talent_space.dat")
        (void)ParseRecordAs<TalentDataList>(bytes, nullptr, JsonReadMode::Strict);
    if (f == "skill_space.dat")
        (void)ParseRecordAs<SkillDataList>(bytes, nullptr, JsonReadMode::Strict);
    if (f == FloorRewardsManager::LOUCENG_DATA) floorRewards();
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
    if (MapManager::instance) MapManager::instance->SaveMapTile();
    if (f == ReincarnationManager::REINCARNATION_DATE && rm) rm->SaveReincarnation();
}

// The record of a save-all cut off half way, as the next start finds it: beside
// the temporary files it names (when they are there) and the files they replace.
void batchRecord(const std::string& bytes) {
    World& w = world();
    (void)PersistentFiles::ParseBatchRecord(bytes);
    PersistentFiles::ReleaseFolder();
    fs::create_directories(w.folder);
    std::ofstream(w.folder / PersistentFiles::kBatchRecordName, std::ios::binary) << bytes;
    if (++w.inputs % 2) std::ofstream(w.folder / ".playerDate.dat.tmp-0123456789", std::ios::binary) << "{}";
    PersistentFiles::LockFolder();  // finishes or rolls back, then removes the leftovers
    SettingsStore::Reload();
    (void)PersistentFiles::ReadAllText(PlayerUnit::PLAYER_DATA);
}

// One of the gift-code records, "cdk_0.cs" … "cdk_4.cs".
bool cdkRecord(const std::string& kind) {
    return kind.size() == 8 && kind.compare(0, 4, "cdk_") == 0 && kind.compare(5, 3, ".cs") == 0;
}

// A finding the harness stops on: a reader let through a value it must clamp.
void require(bool ok) {
    if (!ok) std::abort();
}

// The dream choice, the run counters and the gift-code records, read by their owners.
void meta(const std::string& kind, const std::string& bytes) {
    World& w = world();
    if (kind != "cdk.json") PersistentFiles::WriteAllText(kind, bytes);
    bool fresh = ++w.inputs % 40 == 0;
    Scene& s = w.live(fresh);
    if (kind == DreamManager::DREAM_DATA) {
        if (auto* dm = DreamManager::instance) {
            dm->load_Dream_Data();
            auto& list = dm->dreamChooseList;
            require(list.size() <= size_t(DreamManager::kDreamOptions));
            for (size_t i = 0; i < list.size(); ++i) {
                require(list[i] >= 0 && list[i] < DreamManager::kDreamOptions);
                for (size_t j = 0; j < i; ++j) require(list[j] != list[i]);
            }
            dm->游戏通关时结算梦境等级();
            dm->save_Dream_Data();
        }
    } else if (kind == CheatManager::CHEAT_DATA) {
        if (auto* cheat = CheatManager::instance) {
            cheat->LoadCheat();
            require(cheat->cdKUseTimes >= 0 && cheat->cheat >= 0 && cheat->gamePass >= 0);
            cheat->SaveCheat();
        }
    } else if (auto* cdk = CdkManager::instance) {
        if (kind == "cdk.json") {
            cdk->LoadCodes(&bytes);
        } else {
            for (int k = 0; k < CdkManager::kCodes; ++k) (void)cdk->load_cdk_Data(k);
            // A redemption over whatever the file holds: it pays at most once and writes a clean record.
            if (cdk->inputField) cdk->inputField->SetText("Qorva418730");
            cdk->GetCdkReward();
        }
    }
    for (int i = 0; i < 3; ++i) s.Frame(0.02f);
}

// Two trees alike to the bit: kinds (unsigned or not), key order, float bits.
bool sameTree(const OrderedJson& a, const OrderedJson& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameTree(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k)
            if (i.key() != k.key() || !sameTree(*i, *k)) return false;
        return true;
    }
    return a == b;
}

void settings(const std::string& bytes) {
    // The settings are read by the save reader into the library's tree: the library's answer.
    std::string mine, library;
    auto a = ReadJsonText(bytes, &mine);
    auto b = ParseJsonText(bytes, &library);
    require(a.has_value() == b.has_value() && mine == library && (!a || sameTree(*a, *b)));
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
        "skill_space.dat", "settings.json",   "loucengdata.dat", "map_Tile.dat",
        PersistentFiles::kBatchRecordName,
        "dream.css",       "chat.css",        "cdk_0.cs",         "cdk_1.cs",
        "cdk_2.cs",        "cdk_3.cs",        "cdk_4.cs",         "cdk.json",        "reincarnation.dat"};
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

// Files are read straight into records; the library's tree must agree on
// every input: taken or refused, the message, every field.
template <class T>
void sameAsTree(const std::string& bytes) {
    for (JsonReadMode mode : {JsonReadMode::Lenient, JsonReadMode::Strict}) {
        T direct{}, tree{};
        std::string directError, treeError;
        bool a = ParseRecord(bytes, direct, &directError, mode);
        bool b = false;
        if (auto j = ParseJsonText(bytes, &treeError)) {
            if (j->is_object()) b = RecordFromJson(*j, tree, mode, &treeError);
            else treeError = "JSON 顶层不是对象";
        }
        require(a == b && directError == treeError && RecordToText(direct) == RecordToText(tree));
        // A new record is filled while the text is parsed, until the text surprises the reader.
        T fresh{};
        std::string freshError;
        bool c = ParseNewRecord(bytes, fresh, &RemakeRecord<T>, &freshError, mode);
        require(c == b && freshError == treeError && RecordToText(fresh) == RecordToText(tree));
    }
}

void readsAsTree(const std::string& kind, const std::string& bytes) {
    if (kind == "MonsterJson") sameAsTree<MonDataList>(bytes);
    else if (kind == "PlayerLvJson") sameAsTree<LvDataList>(bytes);
    else if (kind == "TalentJson" || kind == "talent_space.dat") sameAsTree<TalentDataList>(bytes);
    else if (kind == "SkillJson" || kind == "skill_space.dat") sameAsTree<SkillDataList>(bytes);
    else if (kind == "BuffJson") sameAsTree<BuffDataList>(bytes);
    else if (kind == "RelicsJson") sameAsTree<RelicsDataList>(bytes);
    else if (kind == "FloorJson") sameAsTree<FloorDataList>(bytes);
    else if (kind == "DreamJson") sameAsTree<DreamDataList>(bytes);
    else if (kind == PlayerUnit::PLAYER_DATA) sameAsTree<MonData>(bytes);
    else if (kind == MonsterManager::LIVE_MONSTER) sameAsTree<LiveMon>(bytes);
    else if (kind == MapManager::MAP_TILE_DATE) sameAsTree<TileList>(bytes);
    else if (kind == GameManager::TALENT_SKILL_DATE) sameAsTree<GameDate>(bytes);
    else if (kind == ReincarnationManager::REINCARNATION_DATE || kind == "chat.css") sameAsTree<ReincarnationData>(bytes);
    else if (kind == FloorRewardsManager::LOUCENG_DATA) sameAsTree<FloorRewardsData>(bytes);
    else if (kind == DreamManager::DREAM_DATA) sameAsTree<DreamChooseList>(bytes);
    else if (cdkRecord(kind)) sameAsTree<CDK>(bytes);
}

bool FuzzOneInput(const std::string& kind, const std::string& bytes) {
    readsAsTree(kind, bytes);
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
    else if (kind == PersistentFiles::kBatchRecordName)
        batchRecord(bytes);
    else if (kind == "dream.css" || kind == "chat.css" || kind == "cdk.json" ||
             cdkRecord(kind))
        meta(kind, bytes);
    else if (kind.size() > 4 && kind.compare(kind.size() - 4, 4, ".dat") == 0)
        save(kind.c_str(), bytes);
    else
        return false;
    return true;
}
