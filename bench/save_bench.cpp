// Save-all (the game's own) and load-all's reading of a full game, against a
// plain write and read of the same bytes in the same run. The data folder is on tmpfs (/dev/shm) where
// there is one, as for headless simulations: there fsync costs little and the
// figures show what the all-or-nothing batch itself costs.
//
// Counters: bytes and files of one save; on the *VsRaw benchmarks `ratio`
// is the batch's time over the plain one's, measured alternately.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/data_records.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "meta/dream_manager.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "relics/relics_manager.h"
#include "scenes/scenes.h"
#include "skills/skill_manager.h"
#include "talents/talent_manager.h"

namespace fs = std::filesystem;

namespace {
// SLIME_SAVE_BENCH_DIR=/some/disk measures a real disk instead.
fs::path benchFolder(const char* what) {
    const char* env = std::getenv("SLIME_SAVE_BENCH_DIR");
    fs::path base = env && *env                       ? fs::path(env)
                    : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                   : fs::temp_directory_path();
    return base / ("slime-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A late-game main scene: monsters on every free cell, the player with every
// skill, talent and relic, each monster with a few of its own.
struct FullGame {
    Scene scene;
    fs::path folder = benchFolder("save");

    FullGame() {
        Resources::SetRoot(SLIME_SOURCE_DATA);
        fs::remove_all(folder);
        PersistentFiles::SetFolder(folder.string());
        SettingsStore::Reload();
        Log::SetSink([](LogLevel, const std::string&) {});
        Random::Seed(3);
        BuildMainScene(scene);
        scene.Start();
        scene.Frame(0.02f);
        auto* mm = MonsterManager::instance;
        for (int x = -4; x <= 4; ++x)
            for (int y = -4; y <= 4; ++y) {
                bool taken = false;
                for (Entity* m : mm->live_mon_List) {
                    Vec3 p = m->position();
                    taken = taken || (RoundHalfEven(p.x) == float(x) && RoundHalfEven(p.y) == float(y));
                }
                if (!taken) MapManager::instance->生成怪物({float(x), float(y)}, 30);
            }
        Entity* player = FightManager::instance->Player;
        auto* unit = player->GetComponent<PlayerUnit>();
        for (int id = 0; id < 20; ++id) SkillManager::instance->AddSkill(player, id, 10, unit->skillGird);
        for (int id = 1; id <= 18; ++id) TalentManager::instance->AddTalent(player, id, 10, unit->talentGird);
        for (int id = 0; id < 20; ++id) RelicsManager::instance->AddRelicsAndLv(id, player, 5);
        int i = 0;
        for (Entity* m : mm->live_mon_List) {
            for (int k = 0; k < 4; ++k) SkillManager::instance->AddSkill(m, (i + k * 5) % 20, 5, nullptr);
            for (int k = 0; k < 2; ++k) RelicsManager::instance->AddRelicsAndLv((i + k * 7) % 20, m, 2);
            ++i;
        }
        scene.Frame(0.02f);
    }
    ~FullGame() {
        PersistentFiles::ReleaseFolder();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The game's save-all: every record encoded and landed as one batch.
    bool SaveAll() { return SaveLoadManager::instance->保存所有数据(); }
    // Load-all's reads and decoding of every file and the settings, without
    // applying them to the scene.
    bool LoadAll() {
        auto* slm = SaveLoadManager::instance;
        bool ok = slm->LoadFromJson<MonData>(PlayerUnit::PLAYER_DATA).has_value();
        ok &= slm->LoadFromJson<LiveMon>(MonsterManager::LIVE_MONSTER).has_value();
        ok &= slm->LoadFromJson<TileList>(SaveLoadManager::MAP_TILE_DATE).has_value();
        ok &= slm->LoadFromJson<GameDate>(GameManager::TALENT_SKILL_DATE).has_value();
        ok &= slm->LoadFromJson<TalentDataList>(TalentManager::TALENT_SPACE_DATE).has_value();
        ok &= slm->LoadFromJson<SkillDataList>(SkillManager::SKILL_SPACE_DATE).has_value();
        ok &= slm->LoadFromJson<ReincarnationData>(ReincarnationManager::REINCARNATION_DATE).has_value();
        ok &= slm->LoadFromJson<FloorRewardsData>(FloorRewardsManager::LOUCENG_DATA).has_value();
        ok &= slm->LoadFromJson<DreamChooseList>(DreamManager::DREAM_DATA).has_value();
        SettingsStore::Reload();
        ok &= SettingsStore::HasKey("map_layers");
        return ok;
    }
    // The files one save-all leaves, name and bytes.
    std::vector<std::pair<std::string, std::string>> Files() {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(folder)) {
            std::string name = e.path().filename().string();
            if (name == PersistentFiles::kLockName) continue;
            files.emplace_back(name, *PersistentFiles::ReadAllText(name));
        }
        return files;
    }
};

FullGame& game() {
    static FullGame g;
    static bool saved = g.SaveAll();
    (void)saved;
    return g;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// The yardstick: each file written in place, flushed to disk and closed, no temporary file.
void rawWrite(const fs::path& dir, const Files& files) {
    for (const auto& [name, bytes] : files) {
        int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) continue;
        (void)!::write(fd, bytes.data(), bytes.size());
        (void)::fsync(fd);
        ::close(fd);
    }
}
size_t rawRead(const fs::path& dir, const Files& files) {
    size_t total = 0;
    char buf[65536];
    for (const auto& f : files) {
        int fd = ::open((dir / f.first).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) total += size_t(n);
        ::close(fd);
    }
    return total;
}
void batchWrite(const Files& files) {
    PersistentFiles::BeginBatch();
    for (const auto& [name, bytes] : files) PersistentFiles::WriteAllText(name, bytes);
    PersistentFiles::CommitBatch();
}
size_t batchRead(const Files& files) {
    size_t total = 0;
    for (const auto& f : files) total += PersistentFiles::ReadAllText(f.first)->size();
    return total;
}

void sizes(benchmark::State& state, const Files& files) {
    size_t bytes = 0;
    for (const auto& f : files) bytes += f.second.size();
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

// The game's save-all: records encoded and landed as one batch.
void BM_SaveAllFullGame(benchmark::State& state) {
    FullGame& g = game();
    for (auto _ : state) benchmark::DoNotOptimize(g.SaveAll());
    sizes(state, g.Files());
}
BENCHMARK(BM_SaveAllFullGame)->Unit(benchmark::kMicrosecond);

void BM_LoadAllFullGame(benchmark::State& state) {
    FullGame& g = game();
    for (auto _ : state) benchmark::DoNotOptimize(g.LoadAll());
    sizes(state, g.Files());
}
BENCHMARK(BM_LoadAllFullGame)->Unit(benchmark::kMicrosecond);

// The yardstick's folder, for one benchmark.
struct RawFolder {
    fs::path dir = benchFolder("raw");
    RawFolder() { fs::create_directories(dir); }
    ~RawFolder() { fs::remove_all(dir); }
};

// Times ours and the yardstick turn about, each iteration: ours per iteration
// under `name`, the yardstick's as raw_us, and their ratio.
template <class Ours, class Raw>
void turnAbout(benchmark::State& state, const char* name, const Files& files, Ours ours, Raw raw) {
    double oursT = 0, rawT = 0;
    for (auto _ : state) {
        double t0 = now();
        ours();
        double t1 = now();
        raw();
        rawT += now() - t1;
        oursT += t1 - t0;
    }
    state.counters[name] = oursT / double(state.iterations()) * 1e6;
    state.counters["raw_us"] = rawT / double(state.iterations()) * 1e6;
    state.counters["ratio"] = oursT / rawT;
    sizes(state, files);
}

// The same bytes through the batch and written plainly, turn about.
void BM_SaveBytesVsRaw(benchmark::State& state) {
    Files files = game().Files();
    RawFolder raw;
    turnAbout(state, "batch_us", files, [&] { batchWrite(files); }, [&] { rawWrite(raw.dir, files); });
}
BENCHMARK(BM_SaveBytesVsRaw)->Unit(benchmark::kMicrosecond);

void BM_LoadBytesVsRaw(benchmark::State& state) {
    Files files = game().Files();
    RawFolder raw;
    rawWrite(raw.dir, files);
    turnAbout(
        state, "read_us", files, [&] { benchmark::DoNotOptimize(batchRead(files)); },
        [&] { benchmark::DoNotOptimize(rawRead(raw.dir, files)); });
}
BENCHMARK(BM_LoadBytesVsRaw)->Unit(benchmark::kMicrosecond);

// Save-all with its encoding against the plain write of every file it leaves,
// as idle hunting saves before each fight: the player and a monster changed
// since the last save (their files are written, the others already hold their bytes).
void BM_SaveAllVsRaw(benchmark::State& state) {
    FullGame& g = game();
    Files files = g.Files();
    RawFolder raw;
    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    auto* monster = MonsterManager::instance->live_mon_List.front()->GetComponent<MonsterUnit>();
    // Changed back and forth, so thousands of saves leave the game as it was for the
    // benchmarks after this one (a monster at -3000 life would die on their first frame).
    float step = 1;
    turnAbout(
        state, "save_us", files,
        [&] {
            step = -step;
            player->Exp += step;
            monster->Hp += step;
            g.SaveAll();
        },
        [&] { rawWrite(raw.dir, files); });
}
BENCHMARK(BM_SaveAllVsRaw)->Unit(benchmark::kMicrosecond);

// The same with nothing changed since the last save: encoded and compared, nothing written.
void BM_SaveAllUnchangedVsRaw(benchmark::State& state) {
    FullGame& g = game();
    Files files = g.Files();
    RawFolder raw;
    turnAbout(state, "save_us", files, [&] { g.SaveAll(); }, [&] { rawWrite(raw.dir, files); });
}
BENCHMARK(BM_SaveAllUnchangedVsRaw)->Unit(benchmark::kMicrosecond);

// The game's load-all with the scene rebuilt from the files (the frame after it
// starts what was made and frees what was replaced), against a plain read of them.
void BM_LoadAllSceneVsRaw(benchmark::State& state) {
    FullGame& g = game();
    Files files = g.Files();
    RawFolder raw;
    rawWrite(raw.dir, files);
    turnAbout(
        state, "load_us", files,
        [&] {
            benchmark::DoNotOptimize(SaveLoadManager::instance->读取所有数据());
            g.scene.Frame(0.02f);
        },
        [&] { benchmark::DoNotOptimize(rawRead(raw.dir, files)); });
}
BENCHMARK(BM_LoadAllSceneVsRaw)->Unit(benchmark::kMicrosecond);
}  // namespace
