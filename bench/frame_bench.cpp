// Game logic per frame and headless speed. Per-frame figures are timed one
// frame at a time and reported as counters: median_us and p99_us.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "scenes/scenes.h"
#include "ui/mes_manager.h"

namespace {
constexpr float kDt = 1.0f / 60;

// A new novice game with its opening panels closed, as the headless runner plays it.
struct Game {
    NullAudio audio;
    MemoryClipboard clipboard;
    NullAdBridge ads;
    std::unique_ptr<Application> app;

    explicit Game(int difficulty = 0) {
        Resources::SetRoot(SLIME_SOURCE_DATA);
        // On tmpfs, as headless simulations run: idle hunting saves before every fight.
        // Empty and this process's own, so no earlier run's settings or another
        // benchmark holding the folder changes what is played.
        PersistentFiles::ReleaseFolder();
        std::filesystem::remove_all(folder());
        PersistentFiles::SetFolder(folder().string());
        SettingsStore::Reload();
        Log::SetSink([](LogLevel, const std::string&) {});
        Random::Seed(7);
        Services s;
        s.audio = &audio;
        s.clipboard = &clipboard;
        s.ads = &ads;
        s.onPost = [](const std::string&, const std::string&) {};
        app = std::make_unique<Application>(s);
        RegisterGameScenes(*app);
        StartGame(*app, false);
        Run(0.1);
        for (const std::string& op : {"选择难度_" + std::to_string(difficulty), std::string("关闭新手指引界面"),
                                      std::string("关闭地城石柱界面")})
            Press(op);
        Run(1);
    }
    static const std::filesystem::path& folder() {
        static const struct Folder {
            std::filesystem::path path = (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                   : std::filesystem::temp_directory_path()) /
                                         ("slime-bench-" + std::to_string(::getpid()));
            ~Folder() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } f;
        return f.path;
    }
    Scene& scene() { return *app->scene(); }
    void Press(const std::string& op) {
        auto it = scene().operations.find(op);
        if (it != scene().operations.end()) {
            auto fn = it->second;
            fn();
        }
    }
    void Run(double seconds) {
        for (long i = 0, n = long(seconds / kDt + 0.5); i < n; ++i) app->Frame(kDt);
    }
    void IdleWithExtras() {
        if (auto* p = scene().FindComponent<PlayerUnit>()) p->Exp = 30000;
        Run(1);
        Press("切换挂机设置");
        Press("开始挂机");
    }
    // The endless floors with a slime strong enough to live through two hours of
    // them: a run that neither dies nor wins, as the two-hour figures need.
    void StrongPlayer() {
        if (auto* p = scene().FindComponent<PlayerUnit>()) {
            p->LV = 100;  // the level cap: no level-up puts the table's stats back
            p->Hp = p->MaxHp = 1e7f;
            p->PhysicalAtk = p->MagicAtk = p->PhysicalDef = p->MagicDef = 1e4f;
        }
        Run(1);
        Press("切换挂机设置");
        Press("开始挂机");
    }
    bool RunEnded() {
        auto t = FightManager::instance->fightType;
        return t == FightType::gameOver || t == FightType::gameVictory;
    }
    // A battle that does not end: the first monster cannot die.
    void EndlessBattle() {
        auto* mm = MonsterManager::instance;
        if (!mm || mm->live_mon_List.empty()) return;
        auto* unit = mm->live_mon_List.front()->GetComponent<MonsterUnit>();
        unit->Hp = unit->MaxHp = 1e9f;
        unit->PhysicalAtk = 1;
        if (auto* p = scene().FindComponent<PlayerUnit>()) p->Hp = p->MaxHp = 1e9f;
        unit->StartFihgt();
    }
};

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Median and 99th percentile of one-frame times, in microseconds.
void report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

template <class Each>
void timeFrames(benchmark::State& state, Game& g, Each each) {
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
        each();
        double t0 = nowSeconds();
        g.app->Frame(kDt);
        us.push_back((nowSeconds() - t0) * 1e6);
    }
    report(state, us);
    state.counters["components"] = double(g.scene().componentCount());
    state.counters["update_list"] = double(g.scene().updateListSize());
    size_t on = 0;
    for (auto* box : g.scene().colliders()) on += box->IsActiveAndEnabled() ? 1 : 0;
    state.counters["boxes"] = double(g.scene().colliders().size());
    state.counters["boxes_on"] = double(on);
}

void BM_FrameFloorOne(benchmark::State& state) {
    Game g;
    state.counters["monsters"] = double(MonsterManager::instance->live_mon_List.size());
    timeFrames(state, g, [] {});
}
BENCHMARK(BM_FrameFloorOne)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_FrameFullFloor(benchmark::State& state) {
    Game g;
    auto* map = MapManager::instance;
    auto* mm = MonsterManager::instance;
    // A monster on every cell that has none.
    for (int x = -4; x <= 4; ++x)
        for (int y = -4; y <= 4; ++y) {
            bool taken = false;
            for (Entity* m : mm->live_mon_List) {
                Vec3 p = m->position();
                taken = taken || (RoundHalfEven(p.x) == float(x) && RoundHalfEven(p.y) == float(y));
            }
            if (!taken) map->生成怪物({float(x), float(y)}, 1);
        }
    g.Run(0.1);
    state.counters["monsters"] = double(mm->live_mon_List.size());
    timeFrames(state, g, [] {});
}
BENCHMARK(BM_FrameFullFloor)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_FrameBattle(benchmark::State& state) {
    Game g;
    g.EndlessBattle();
    g.Run(1);
    timeFrames(state, g, [] {});
}
BENCHMARK(BM_FrameBattle)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A message every frame: once the first have drifted away, every frame
// destroys a line and makes a new one.
void BM_FrameDestroying(benchmark::State& state) {
    Game g;
    auto* mes = MesManager::instance;
    for (int i = 0; i < 200; ++i) {
        mes->mes_box("一行消息");
        g.app->Frame(kDt);
    }
    timeFrames(state, g, [mes] { mes->mes_box("一行消息"); });
}
BENCHMARK(BM_FrameDestroying)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A new message every frame while the relic shop hides the log: each new line
// also decides, once, whether to show the banner above the shop.
void BM_FrameMessageUnderPanel(benchmark::State& state) {
    Game g;
    g.Press("打开遗物商店");
    auto* mes = MesManager::instance;
    long n = 0;
    timeFrames(state, g, [mes, &n] { mes->mes_box(++n % 2 ? "宝石不足！" : "已经拥有"); });
    state.counters["banner"] = mes->toast && mes->toast->entity->activeSelf ? 1 : 0;
}
BENCHMARK(BM_FrameMessageUnderPanel)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Two game hours of idle hunting on the endless floors (the same run as the
// command line's in docs/performance.md): the wall time, x real time over the
// game seconds actually played, the frame times over the whole run, and what
// the scene holds at the start and end. `ended` is 1 if the run died or won.
void BM_TwoHourRun(benchmark::State& state) {
    for (auto _ : state) {
        Game g(6);
        g.StrongPlayer();
        size_t startComponents = g.scene().componentCount();
        std::vector<double> us;
        const long frames = long(7200 / kDt);
        us.reserve(size_t(frames));
        double played0 = g.scene().time.time;
        double t0 = nowSeconds();
        size_t midComponents = 0;
        for (long i = 0; i < frames && !g.RunEnded(); ++i) {
            double f0 = nowSeconds();
            g.app->Frame(kDt);
            us.push_back((nowSeconds() - f0) * 1e6);
            if (i == frames / 2) midComponents = g.scene().componentCount();
        }
        double wall = nowSeconds() - t0;
        double played = g.scene().time.time - played0;
        state.counters["wall_s"] = wall;
        state.counters["played_s"] = played;
        state.counters["x_real_time"] = played / wall;
        state.counters["ended"] = g.RunEnded() ? 1 : 0;
        state.counters["components_start"] = double(startComponents);
        state.counters["components_1h"] = double(midComponents);
        state.counters["components_end"] = double(g.scene().componentCount());
        state.counters["floor"] = double(MapManager::instance->map_layers);
        report(state, us);
    }
}
BENCHMARK(BM_TwoHourRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame in the scene two hours of idle hunting grew: the same run, then the
// player stops hunting, lets a battle still going end, closes what is open, goes
// down to a whole floor and stands still. `played_s` short of 7,200 or `ended` 1 means the run did not last.
void BM_FrameAfterTwoHours(benchmark::State& state) {
    Game g(6);
    g.StrongPlayer();
    double played0 = g.scene().time.time;
    for (long i = 0, n = long(7200 / kDt); i < n && !g.RunEnded(); ++i) g.app->Frame(kDt);
    state.counters["played_s"] = g.scene().time.time - played0;
    g.Press("停止挂机");
    for (int i = 0; i < 600 && FightManager::instance->fightType == FightType::fighting; ++i) g.app->Frame(kDt);
    for (const char* close : {"关闭技能选择", "关闭解析技能介绍", "关闭事件页面", "关闭新王加冕界面", "关闭遗物商店"})
        g.Press(close);
    if (auto* mes = MesManager::instance) mes->关闭所有弹窗();  // the reward panels' own close buttons
    // Where the run stopped the floor may be nearly hunted out: the next one is whole,
    // with the deep floors' monsters and their skills, in the scene the run grew.
    g.Press("GoToNextLayers");
    g.Run(1);
    state.counters["ended"] = g.RunEnded() ? 1 : 0;
    state.counters["fighting"] = FightManager::instance->fightType == FightType::fighting ? 1 : 0;
    state.counters["floor"] = double(MapManager::instance->map_layers);
    state.counters["monsters"] = double(MonsterManager::instance->live_mon_List.size());
    timeFrames(state, g, [] {});
}
BENCHMARK(BM_FrameAfterTwoHours)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Headless speed: game seconds per wall second, idle hunting and in one long battle.
void BM_HeadlessIdleHunting(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        g.IdleWithExtras();
        double t0 = nowSeconds();
        g.Run(600);
        state.counters["x_real_time"] = 600 / (nowSeconds() - t0);
    }
}
BENCHMARK(BM_HeadlessIdleHunting)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessBattle(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        g.EndlessBattle();
        double t0 = nowSeconds();
        g.Run(600);
        state.counters["x_real_time"] = 600 / (nowSeconds() - t0);
    }
}
BENCHMARK(BM_HeadlessBattle)->Iterations(1)->Unit(benchmark::kMillisecond);

// Last, after everything above ran in this process: its peak resident memory.
void BM_PeakRss(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_mb"] = double(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PeakRss)->Iterations(1);
}  // namespace
