// Drawing a frame on SDL's software renderer: the floor with panels open and a
// long battle. Only Renderer::Render is timed; the game steps outside the timer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>

#include "app/desktop/font_finder.h"
#include "app/desktop/renderer.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "engine/engine.h"
#include "scenes/scenes.h"

namespace {
constexpr int W = 1280, H = 720;

struct Canvas {
    // The format of a window surface on the offscreen and X11 drivers.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ~Canvas() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

// Peak resident memory of this process so far, in MiB.
double peakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024;
}

struct Game {
    Scene scene;
    Game() {
        // SLIME_DATA points at another data folder (other art, say).
        const char* data = std::getenv("SLIME_DATA");
        Resources::SetRoot(data ? data : SLIME_SOURCE_DATA);
        PersistentFiles::SetFolder("/tmp/slime-bench");
        Log::SetSink([](LogLevel, const std::string&) {});
        Random::Seed(1);
        BuildMainScene(scene);
        scene.Start();
        for (const char* op : {"关闭新手指引界面", "关闭地城石柱界面", "选择难度_0"}) scene.operations[op]();
        Step(1);
    }
    void Step(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) scene.Frame(1.0f / 60);
    }
};

// The floor with the player's details and a monster's info panel open.
void BM_DrawFloorWithPanels(benchmark::State& state) {
    Game game;
    auto& live = MonsterManager::instance->live_mon_List;
    if (!live.empty())
        if (auto* panel = live.front()->GetComponent<ShowMonsterUI>())
            panel->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    game.scene.operations["显示玩家详情"]();
    game.Step(0.5f);
    Canvas canvas;
    FontCache fonts(FindChineseFont(""));
    Renderer renderer(canvas.sdl, &fonts);
    // Two seconds drawn first: every picture size a breath passes through is made once.
    for (int i = 0; i < 120; ++i) {
        game.scene.Frame(1.0f / 60);
        renderer.Render(game.scene, W, H);
    }
    for (auto _ : state) {
        state.PauseTiming();
        game.scene.Frame(1.0f / 60);
        state.ResumeTiming();
        renderer.Render(game.scene, W, H);
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.counters["textures"] = double(renderer.cachedTextures());
}
BENCHMARK(BM_DrawFloorWithPanels)->Unit(benchmark::kMicrosecond);

// A battle that has gone on for ten minutes of game time: a long log.
void BM_DrawBattleAfterTenMinutes(benchmark::State& state) {
    Game game;
    Entity* m = game.scene.CreateEntity("靶子");
    m->tag = "Monster";
    auto* unit = m->AddComponent<MonsterUnit>();
    unit->Name = "水史莱姆";
    unit->LV = 100;
    unit->Hp = unit->MaxHp = 1e9f;
    unit->PhysicalAtk = 5;
    unit->needExp = 1e9f;
    unit->StartFihgt();
    game.Step(600);
    Canvas canvas;
    FontCache fonts(FindChineseFont(""));
    Renderer renderer(canvas.sdl, &fonts);
    // Two seconds drawn first: every picture size a breath passes through is made once.
    for (int i = 0; i < 120; ++i) {
        game.scene.Frame(1.0f / 60);
        renderer.Render(game.scene, W, H);
    }
    for (auto _ : state) {
        state.PauseTiming();
        game.scene.Frame(1.0f / 60);
        state.ResumeTiming();
        renderer.Render(game.scene, W, H);
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.counters["textures"] = double(renderer.cachedTextures());
}
BENCHMARK(BM_DrawBattleAfterTenMinutes)->Unit(benchmark::kMicrosecond);
}  // namespace
