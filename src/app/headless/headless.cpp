#include "app/headless/headless.h"

#include <chrono>
#include <csignal>
#include <deque>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/headless/script.h"
#include "combat/fight_manager.h"
#include "engine/engine.h"
#include "engine/state_probe.h"
#include "game/away_manager.h"
#include "scenes/scenes.h"

namespace {
// The signal that asked the run to stop (SIGINT, SIGTERM), or 0.
volatile std::sig_atomic_t interrupted = 0;
extern "C" void stopRun(int sig) { interrupted = sig; }

std::string ansi(const std::string& text) {
    std::string out;
    for (auto& run : ParseRichText(text, Color::White())) {
        if (run.colored) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "\033[38;2;%d;%d;%dm", int(run.color.r * 255), int(run.color.g * 255),
                          int(run.color.b * 255));
            out += buf + run.text + "\033[0m";
        } else {
            out += run.text;
        }
    }
    return out;
}

bool runEnded(Application& app) {
    auto* fm = FightManager::instance;
    return app.quitRequested() ||
           (fm && (fm->fightType == FightType::gameOver || fm->fightType == FightType::gameVictory));
}

// The whole state: every manager by class name, then the player.
// The most recent messages a dump shows: a run of hours must not grow without end.
constexpr size_t kKeptMessages = 1000;

// What would have sounded: the music and the last few effects.
OrderedJson dumpAudio(const NullAudio& audio) {
    constexpr size_t kShownEffects = 8;
    OrderedJson effects = OrderedJson::array();
    for (auto it = audio.calls().rbegin(); it != audio.calls().rend() && effects.size() < kShownEffects; ++it)
        if (it->what == "effect") effects.insert(effects.begin(), OrderedJson{{"clip", it->clip}, {"volume", it->volume}});
    return {{"music", audio.music},
            {"musicVolume", audio.musicVolume},
            {"effectsPlayed", audio.effectsPlayed},
            {"recentEffects", effects}};
}

// The panels on screen: active entities named like one ("事件页面14", "设置页面"), found
// from the roots down, each with its creation number; what lies inside a panel is its own.
void openPanels(const Entity* e, OrderedJson& out) {
    if (!e->activeInHierarchy() || e->isTemplate) return;
    for (const char* word : {"界面", "页面", "面板"})
        if (e->name.find(word) != std::string::npos) {
            out.push_back(e->name + "#" + std::to_string(e->sceneOrder));  // one opening from the next
            return;
        }
    for (const Entity* c : e->children) openPanels(c, out);
}

OrderedJson dumpState(Application& app, const std::deque<std::string>& messages, const NullAudio& audio) {
    OrderedJson j = OrderedJson::object();
    Scene* s = app.scene();
    if (!s) return j;
    for (auto* c : s->components()) {
        if (c->removed) continue;
        std::string type = c->TypeName();
        if (type.size() > 7 && type.compare(type.size() - 7, 7, "Manager") == 0) j[type] = probe::DumpComponent(c);
    }
    j["MesManager"]["messages"] = messages;
    for (auto* c : s->components())
        if (!c->removed && std::string(c->TypeName()) == "PlayerUnit") j["PlayerUnit"] = probe::DumpComponent(c);
    j["audio"] = dumpAudio(audio);
    j["time"] = {{"gameSeconds", s->time.time}, {"frames", s->time.frameCount}};
    // What a long run must keep bounded: objects, pending calls, routines and tweens.
    j["scene"] = {{"entities", s->entityCount()},
                  {"components", s->componentCount()},
                  {"pendingCalls", s->scheduler.PendingCalls()},
                  {"routines", s->scheduler.RunningRoutines()},
                  {"tweens", s->tweens.Running()},
                  {"openPanels", OrderedJson::array()}};
    for (const Entity* root : s->roots()) openPanels(root, j["scene"]["openPanels"]);
    return j;
}
}  // namespace

int RunHeadless(const Options& options) {
    // Stopped from outside: the frame in hand ends, nothing after it runs (no dump,
    // no save of a run cut off mid-script), and the exit code says which signal it was.
    std::signal(SIGINT, stopRun);
    std::signal(SIGTERM, stopRun);
    auto stoppedCode = [] { return 128 + int(interrupted); };
    NullAudio audio;
    MemoryClipboard clipboard;
    NullAdBridge ads;
    Services services;
    services.audio = &audio;
    services.clipboard = &clipboard;
    services.ads = &ads;

    std::deque<std::string> messages;
    bool plain = options.plain;
    services.onPost = [&](const std::string& channel, const std::string& text) {
        if (channel == "message") {
            messages.push_back(text);
            if (messages.size() > kKeptMessages) messages.pop_front();
        }
        std::string shown = plain ? StripRichText(text) : ansi(text);
        // Buffered: a flush per line was most of a fast run's system time. A terminal
        // (and the demo) still sees each line at once, and error lines keep their place.
        std::printf("%s%s\n", channel == "battle" ? "[战斗] " : "", shown.c_str());
    };
    if (options.demo) std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Log::SetSink([verbose = options.verbose](LogLevel level, const std::string& line) {
        if (level != LogLevel::Error && !verbose) return;
        std::fflush(stdout);
        std::fprintf(stderr, level == LogLevel::Error ? "[错误] %s\n" : "%s\n", line.c_str());
    });

    Application app(services);
    RegisterGameScenes(app);
    // The time away plays in one go, unless stopped from outside.
    app.SetCatchUpSlice([](long) { return interrupted != 0; });

    double dt = options.dt;
    auto step = [&](double seconds) {
        long frames = long(seconds / dt + 0.5);
        for (long i = 0; i < frames && !interrupted; ++i) {
            app.Frame(float(dt));
            if (runEnded(app)) break;
        }
    };

    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::fprintf(stderr, "无法打开脚本: %s\n", options.script.c_str());
            return 2;
        }
        // A script is a few kilobytes; /dev/zero or a huge file is refused, not read forever.
        constexpr std::streamsize kMaxScriptBytes = 16 << 20;
        std::string body(size_t(kMaxScriptBytes) + 1, '\0');
        in.read(body.data(), kMaxScriptBytes + 1);
        body.resize(size_t(in.gcount()));
        if (std::streamsize(body.size()) > kMaxScriptBytes) {
            std::fprintf(stderr, "脚本过大（超过 16 MB）: %s\n", options.script.c_str());
            return 2;
        }
        std::stringstream text(std::move(body));
        ScriptRunner runner(app, {[](const std::string& s) { std::printf("%s\n", s.c_str()); },
                                  [&] { return dumpState(app, messages, audio); }, step,
                                  [] { return interrupted != 0; }});
        std::string error;
        bool ran = runner.Run(text.str(), error);
        if (interrupted) return stoppedCode();
        if (app.quitRequested()) AwayManager::NoteClosing();
        if (!ran) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    if (options.demo) {
        // No display: a new game on 新手 that idle hunting plays by itself.
        std::printf("演示：新手难度，自动挂机（Ctrl-C 退出）\n");
        ScriptRunner runner(app, {[](const std::string&) {}, [] { return OrderedJson(); }, step,
                                  [] { return interrupted != 0; }});
        std::string error;
        if (!runner.Run("new-game\npress 选择难度_0\npress 关闭新手指引界面\npress 关闭地城石柱界面\n"
                        "press 切换挂机设置\npress 开始挂机\n",
                        error) &&
            !interrupted) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    } else {
        StartGame(app, options.loadGame);
        if (options.away >= 0 && AwayManager::instance) {
            std::printf("%s\n", PlayAway(app, *AwayManager::instance, options.away, true).c_str());
            if (interrupted) return stoppedCode();
            // The time away alone, unless more is asked for.
            if (options.seconds < 0) return 0;
        }
    }
    // Without a limit the game runs until the run ends or Ctrl-C.
    double limit = options.seconds;
    double ran = 0;
    // The demo is watched by a person, so it keeps to the wall clock; other runs go flat out.
    auto start = std::chrono::steady_clock::now();
    while (!interrupted && !runEnded(app) && (limit < 0 || ran + 1e-9 < limit)) {
        app.Frame(float(dt));
        ran += dt;
        if (options.demo)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(ran)));
    }
    if (options.demo) std::printf("演示结束。\n");
    // Quit from the game (its quit button) is a closing: idle hunting goes on while away.
    if (app.quitRequested()) AwayManager::NoteClosing();
    return interrupted ? stoppedCode() : 0;
}
