// Drawing a frame on SDL's software renderer: the floor with panels open and a
// long battle. Only Renderer::Render is timed; the game steps outside the timer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/desktop/font_finder.h"
#include "app/desktop/png_writer.h"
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

// The player's details and the first monster's info panel opened on the floor.
void OpenFloorPanels(Game& game) {
    auto& live = MonsterManager::instance->live_mon_List;
    if (!live.empty())
        if (auto* panel = live.front()->GetComponent<ShowMonsterUI>())
            panel->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    game.scene.operations["显示玩家详情"]();
    game.Step(0.5f);
}

// The floor with the player's details and a monster's info panel open.
void BM_DrawFloorWithPanels(benchmark::State& state) {
    Game game;
    OpenFloorPanels(game);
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

// A target the slime can neither beat nor lose to soon: the battle goes on on screen.
MonsterUnit* LongBattleTarget(Scene& scene) {
    Entity* m = scene.CreateEntity("靶子");
    m->tag = "Monster";
    auto* unit = m->AddComponent<MonsterUnit>();
    unit->Name = "水史莱姆";
    unit->LV = 100;
    unit->Hp = unit->MaxHp = 1e9f;
    unit->PhysicalAtk = 5;
    unit->needExp = 1e9f;
    return unit;
}

// A battle that has gone on for ten minutes of game time: a long log.
void BM_DrawBattleAfterTenMinutes(benchmark::State& state) {
    Game game;
    MonsterUnit* unit = LongBattleTarget(game.scene);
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

// ---- a real window, side by side with a bare one ----
//
// The game's real frames (render and present) in one window and a bare SDL
// clear and present in another of the same size and renderer, frame by frame
// turn about. Reports the mean and median of each and their ratio; the mean is
// what an hour of play costs, frames left undrawn included.
namespace {
double msOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
// Wall time, and the CPU time of the whole process: a GL driver on llvmpipe
// draws on threads of its own, after the call returns.
double nowMs() { return msOf(CLOCK_MONOTONIC); }
double cpuMs() { return msOf(CLOCK_PROCESS_CPUTIME_ID); }

struct WindowPair {
    SDL_Window* game = nullptr;
    SDL_Window* bare = nullptr;
    SDL_Renderer* gameSdl = nullptr;
    SDL_Renderer* bareSdl = nullptr;
    WindowPair(int w, int h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        game = SDL_CreateWindow("game", 0, 0, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        bare = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        gameSdl = CreateWindowRenderer(game, false);
        bareSdl = CreateWindowRenderer(bare, false);
    }
    ~WindowPair() {
        SDL_DestroyRenderer(gameSdl);
        SDL_DestroyRenderer(bareSdl);
        SDL_DestroyWindow(game);
        SDL_DestroyWindow(bare);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / double(v.size());
}

enum class Screen { Floor, Battle };

void setUp(Game& game, Screen screen) {
    game.scene.operations["选择完毕"]();  // the dream panel closed: the floor shows
    if (screen == Screen::Floor) {
        OpenFloorPanels(game);
    } else {
        MonsterUnit* unit = LongBattleTarget(game.scene);
        // The slime outlives the ten minutes: the battle goes on on screen.
        if (auto* slime = FightManager::instance->Player->GetComponent<FightUnit>()) slime->Hp = slime->MaxHp = 1e9f;
        unit->StartFihgt();
        game.Step(600);
    }
}

void BM_WindowFrameVsBare(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    auto screen = Screen(state.range(2));
    Game game;
    setUp(game, screen);
    WindowPair win(w, h);
    FontCache fonts(FindChineseFont(""));
    Renderer renderer(win.gameSdl, &fonts);
    auto gameFrame = [&] {
        if (renderer.Render(game.scene, w, h)) SDL_RenderPresent(win.gameSdl);
    };
    auto bareFrame = [&] {
        SDL_SetRenderDrawColor(win.bareSdl, 20, 18, 28, 255);
        SDL_RenderClear(win.bareSdl);
        SDL_RenderPresent(win.bareSdl);
    };
    // Two seconds first: every picture size a breath passes through is made once.
    for (int i = 0; i < 120; ++i) {
        game.scene.Frame(1.0f / 60);
        gameFrame();
        bareFrame();
    }
    std::vector<double> g, b, gc, bc;
    double drawnFrames = 0, cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.scene.Frame(1.0f / 60);
        double t0 = nowMs(), c0 = cpuMs();
        gameFrame();
        double t1 = nowMs(), c1 = cpuMs();
        bareFrame();
        double t2 = nowMs(), c2 = cpuMs();
        g.push_back(t1 - t0);
        b.push_back(t2 - t1);
        drawnFrames += renderer.drawList().redrawnCells() > 0;
        cells += renderer.drawList().redrawnCells();
        gc.push_back(c1 - c0);
        bc.push_back(c2 - c1);
        state.ResumeTiming();
    }
    // SLIME_BENCH_SHOTS=DIR keeps the last frame of each case, to look at.
    if (const char* dir = std::getenv("SLIME_BENCH_SHOTS")) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 3);
        if (SDL_RenderReadPixels(win.gameSdl, nullptr, SDL_PIXELFORMAT_RGB24, px.data(), w * 3) == 0)
            png::Write(std::string(dir) + "/" + std::to_string(w) + "x" + std::to_string(h) +
                           (screen == Screen::Floor ? "-floor" : "-battle") + ".png",
                       px.data(), w, h, 3);
    }
    state.counters["drawn_share"] = drawnFrames / double(g.size());
    state.counters["cells_per_frame"] = cells / double(g.size());
    state.counters["game_cpu_ms"] = mean(gc);
    state.counters["bare_cpu_ms"] = mean(bc);
    state.counters["ratio_cpu"] = mean(gc) / std::max(mean(bc), 1e-9);
    state.counters["game_mean_ms"] = mean(g);
    state.counters["bare_mean_ms"] = mean(b);
    state.counters["game_median_ms"] = median(g);
    state.counters["bare_median_ms"] = median(b);
    state.counters["ratio_mean"] = mean(g) / std::max(mean(b), 1e-9);
    state.counters["ratio_median"] = median(g) / std::max(median(b), 1e-9);
}
BENCHMARK(BM_WindowFrameVsBare)
    ->ArgNames({"w", "h", "battle"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({2560, 1080, 0})
    ->Args({2560, 1080, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
}  // namespace
