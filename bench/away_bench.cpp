// The time away played at once: eight hours of idle hunting from a loaded save,
// the way the load's "继续挂机" plays them (the game's own frames, saves before
// every fight), on a data folder in memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "combat/fight_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "game/away_manager.h"
#include "map/map_manager.h"
#include "scenes/scenes.h"

namespace {
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Endless mode with a slime strong enough not to fall for hours: the replay is
// measured on a run that keeps hunting, floor after floor.
void saveAStrongEndlessHunt(Application& app) {
    StartGame(app, false);
    auto& ops = app.scene()->operations;
    for (const char* op : {"选择难度_6", "关闭新手指引界面", "关闭地城石柱界面"}) ops.at(op)();
    auto* p = SaveLoadManager::instance->Player->GetComponent<PlayerUnit>();
    p->Exp = 1e8f;
    for (int i = 0; i < 120; ++i) app.Frame(AwayManager::kFrameSeconds);
    p->MaxHp = p->Hp = 1e15f;
    p->PhysicalAtk = 1e12f;
    p->PhysicalDef = p->MagicDef = 1e10f;
    ops.at("切换挂机设置")();
    ops.at("开始挂机")();  // saves before its first fight
    for (int i = 0; i < 60; ++i) app.Frame(AwayManager::kFrameSeconds);
}

void BM_AwayEightHours(benchmark::State& state) {
    std::error_code ec;
    auto root = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
    auto folder = root / "slime-away-bench";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder, ec);
        Resources::SetRoot(SLIME_SOURCE_DATA);
        PersistentFiles::SetFolder(folder.string());
        SettingsStore::Reload();
        Log::SetSink([](LogLevel, const std::string&) {});
        Random::Seed(7);
        Application app;
        RegisterGameScenes(app);
        saveAStrongEndlessHunt(app);
        StartGame(app, true);
        AwayManager* away = AwayManager::instance;
        state.ResumeTiming();
        double t0 = nowSeconds();
        away->PlayAsClosed(8 * 3600);
        app.CatchUp();
        double wall = nowSeconds() - t0;
        double played = double(away->summary.framesPlayed) * double(AwayManager::kFrameSeconds);
        state.counters["wall_s"] = wall;
        state.counters["hours_played"] = played / 3600;
        state.counters["x_real_time"] = played / wall;
        state.counters["floors"] = away->summary.floors;
        state.counters["kills"] = away->summary.kills;
        state.counters["died"] = away->summary.deaths;
    }
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_AwayEightHours)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace
