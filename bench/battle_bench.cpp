/*
 * Times two costs separately with Google Benchmark: stepping a built main scene through an ongoing
 * battle, and parsing the data tables with no scene at all.
 */
#include <benchmark/benchmark.h>

#include "combat/fight_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "scenes/scenes.h"

namespace {
// One frame of the whole main scene during a battle, at 60 frames a second.
void BM_BattleFrame(benchmark::State& state) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    PersistentFiles::SetFolder("/tmp/slime-bench");
    Log::SetSink(nullptr);
    // A fixed seed starts the random sequence at the same point on every run, keeping timings
    // comparable.
    Random::Seed(1);
    Scene scene;
    BuildMainScene(scene);
    scene.Start();
    Entity* m = scene.CreateEntity("靶子");
    m->tag = "Monster";
    auto* unit = m->AddComponent<MonsterUnit>();
    // If the target died, later iterations would time frames without this battle.
    unit->Hp = unit->MaxHp = 1e9f;
    unit->PhysicalAtk = 1;
    unit->StartFihgt();
    // Setup stays outside the timing, and battle state carries over between iterations: 60 of them
    // advance one game second, however fast they run.
    for (auto _ : state) scene.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrame);

// Reading all eight shipped tables, as the main scene does at start.
void BM_LoadTables(benchmark::State& state) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    Log::SetSink(nullptr);
    for (auto _ : state) {
        // A new manager each pass keeps tables held by the last one from being reused; its
        // construction is timed too.
        SaveLoadManager tables;
        benchmark::DoNotOptimize(tables.ParesMonText("MonsterJson"));
        benchmark::DoNotOptimize(tables.ParesLvText("PlayerLvJson"));
        benchmark::DoNotOptimize(tables.ParesSkillText("SkillJson"));
        benchmark::DoNotOptimize(tables.ParesTalentText("TalentJson"));
        benchmark::DoNotOptimize(tables.ParesBuffText("BuffJson"));
        benchmark::DoNotOptimize(tables.ParesRelicsText("RelicsJson"));
        benchmark::DoNotOptimize(tables.ParesFloorText("FloorJson"));
        benchmark::DoNotOptimize(tables.ParesDreamText("DreamJson"));
    }
}
BENCHMARK(BM_LoadTables);
}  // namespace
