#include "app/desktop/desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/desktop/event_pump.h"
#include "app/desktop/font_finder.h"
#include "app/desktop/input.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "app/desktop/sdl_services.h"
#include "core/version.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/resources.h"
#include "engine/settings_store.h"
#include "game/away_manager.h"
#include "map/map_manager.h"
#include "scenes/scenes.h"

namespace {
constexpr const char* kTitle = "史莱姆地城";
constexpr Uint32 kFrameMs = 1000 / 60;
constexpr int kMinWidth = 800, kMinHeight = 600;
// While the time away plays, a window frame gives this much to the game's frames
// and the rest to drawing the progress bar (no waiting for the display meanwhile).
constexpr double kCatchUpSliceSeconds = 0.03;

// Errors go to game.log in the data folder and to stderr; debug lines only
// when asked for (--verbose), or the log fills with them. A game.log that is
// no plain file (a link, a FIFO) is left alone and everything goes to stderr.
class LogFile {
  public:
    explicit LogFile(bool verbose = false) {
        std::string why;
        int fd = PersistentFiles::OpenLog("game.log", &why);
        if (fd >= 0 && !(file_ = ::fdopen(fd, "w"))) ::close(fd);
        // A log sent with a bug report says which game wrote it.
        if (file_) std::fprintf(file_, "%s %s\n", kTitle, kGameVersion);
        previous_ = Log::SetSink([this, verbose](LogLevel level, const std::string& line) {
            bool error = level == LogLevel::Error;
            if (!error && !verbose) return;
            if (file_) {
                std::fprintf(file_, "%s%s\n", error ? "[错误] " : "", line.c_str());
                std::fflush(file_);
            }
            if (error || !file_) std::fprintf(stderr, "%s%s\n", error ? "[错误] " : "", line.c_str());
        });
        if (!file_) Log::Error("无法打开日志文件，日志只写到标准错误: " + PersistentFiles::PathOf("game.log") + "（" + why + "）");
    }
    ~LogFile() {
        Log::SetSink(std::move(previous_));
        if (file_) std::fclose(file_);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

  private:
    std::FILE* file_ = nullptr;
    Log::Sink previous_;
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// The window wears the slime the desktop entry shows; without the picture it keeps SDL's own.
void setIcon(SDL_Window* window) {
    constexpr int kIconSide = 64;
    SDL_RWops* rw = SDL_RWFromFile(Resources::PathOf("Art/slime.svg").c_str(), "rb");
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, kIconSide, kIconSide) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool openWindow(const Options& options, Window& w) {
    int width = std::max(options.width, 64), height = std::max(options.height, 64);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Full screen as the player left it (F11); a screenshot keeps the size it was asked for.
    if (options.screenshot.empty() && SettingsStore::GetInt(kFullscreenKey) == 1)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w.window) {
        Log::Error(std::string("无法打开窗口: ") + SDL_GetError());
        return false;
    }
    setIcon(w.window);
    // Below 800 x 600 the interface no longer fits beside the floor. A smaller
    // size asked for on the command line (quick screenshots) is still allowed.
    SDL_SetWindowMinimumSize(w.window, std::min(width, kMinWidth), std::min(height, kMinHeight));
    // A screenshot run renders as fast as it can; a played game waits for the display.
    w.renderer = CreateWindowRenderer(w.window, options.screenshot.empty());
    if (!w.renderer) {
        Log::Error(std::string("无法创建渲染器: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync) {
    // SDL's software renderer, straight into the window's own pixels: the
    // renderer draws only what changed, and that costs a fraction of what GL
    // costs on a software GL driver (llvmpipe), which draws every pixel of
    // every frame on threads of its own (docs/performance.md, "Drawing").
    // Without the hint SDL copies the window's pixels into a GL texture at
    // every present, 2 to 5 ms. SDL_RENDER_DRIVER picks another renderer.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* r = !asked || !*asked ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return r;
}

namespace {
bool saveScreenshot(SDL_Renderer* renderer, int w, int h, const std::string& path) {
    // RGB: the back buffer's alpha means nothing and would make the picture see-through.
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 3);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), w * 3) != 0) {
        Log::Error(std::string("无法读取画面: ") + SDL_GetError());
        return false;
    }
    if (!png::Write(path, pixels.data(), w, h, 3)) {
        Log::Error("无法写入截图: " + path);
        return false;
    }
    return true;
}

// Start-up measurement (scripts/startup-ratio.sh): says when a frame was on screen.
void stamp(const char* what) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%s %lld\n", what, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

// The window shows the game's dark background at once, then its name while
// the scene is built behind it.
void showBackground(SDL_Renderer* sdl) {
    SDL_SetRenderDrawColor(sdl, 20, 18, 28, 255);
    SDL_RenderClear(sdl);
    SDL_RenderPresent(sdl);
}
void showLoading(SDL_Renderer* sdl, FontCache& fonts) {
    SDL_SetRenderDrawColor(sdl, 20, 18, 28, 255);
    SDL_RenderClear(sdl);
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    if (TTF_Font* font = fonts.Get(std::max(16, h / 14)))
        if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, kTitle, {255, 220, 120, 255})) {
            if (SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, text)) {
                SDL_Rect at{(w - text->w) / 2, (h - text->h) / 2, text->w, text->h};
                SDL_RenderCopy(sdl, tex, nullptr, &at);
                SDL_DestroyTexture(tex);
            }
            SDL_FreeSurface(text);
        }
    SDL_RenderPresent(sdl);
}

// Everything that lives while the window is open; returns the exit code.
int play(const Options& options, Window& window) {
    bool stampFrames = SDL_getenv("SLIME_FIRST_PRESENT_STAMP") != nullptr;
    showBackground(window.renderer);
    if (stampFrames) stamp("first-present");
    SdlAudio audio;
    SdlClipboard clipboard;
    // No ad plug-in on the desktop: the game shows its own stand-in video.
    Services services;
    services.audio = &audio;
    services.clipboard = &clipboard;
    Application app(services);

    FontCache fonts(
        FindChineseFont(options.font.empty() ? SettingsStore::GetString("字体") : options.font));
    if (fonts.face().found())
        Log::Debug("字体: " + fonts.face().path + " #" + std::to_string(fonts.face().index));
    Renderer renderer(window.renderer, &fonts);
    InputRouter input;
    EventPump pump(window.window, window.renderer);
    // Sent to the background, an Android game may never come back: it counts as closed.
    pump.onBackground = [] { AwayManager::NoteClosing(); };
    pump.onForeground = [] {
        if (AwayManager::instance) AwayManager::instance->OfferTimeAway();
    };
    Uint64 sliceStart = 0;
    app.SetCatchUpSlice([&sliceStart](long frames) {
        Uint64 now = SDL_GetPerformanceCounter();
        if (frames == 1) sliceStart = now;
        return double(now - sliceStart) >= kCatchUpSliceSeconds * double(SDL_GetPerformanceFrequency());
    });
    bool waitsForDisplay = options.screenshot.empty();
    bool vsyncOff = false;

    showLoading(window.renderer, fonts);
    RegisterGameScenes(app);
    // The window opens on the title screen; --load and --new-game go straight into a game.
    if (options.loadGame || options.newGame) StartGame(app, options.loadGame);
    else OpenTitle(app);

    // A screenshot run steps a fixed 1/60 s per frame, so it shows the same picture every time.
    bool screenshot = !options.screenshot.empty();
    int frames = std::max(options.frames, 1);
    Uint64 last = SDL_GetPerformanceCounter();
    constexpr int kNoFloorYet = -1;
    int shownFloor = kNoFloorYet;
    for (int frame = 0;; ++frame) {
        Uint32 frameStart = SDL_GetTicks();
        if (!pump.Pump(app.scene(), input)) {
            AwayManager::NoteClosing();
            return 0;
        }
        bool catchingUp = app.scene() && app.scene()->catchUp;
        // A catch-up draws as soon as its slice is played: the display's pace would halve it.
        if (waitsForDisplay && catchingUp != vsyncOff) {
            SDL_RenderSetVSync(window.renderer, catchingUp ? 0 : 1);
            vsyncOff = catchingUp;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        if (app.scene()) {
            int ow = 1, oh = 1;
            SDL_GetRendererOutputSize(window.renderer, &ow, &oh);
            input.Update(*app.scene(), ui::CanvasWidth(ow, oh));
        }
        app.Frame(screenshot ? 1.0f / 60.0f : std::min(dt, 0.1f));
        if (app.quitRequested()) {
            AwayManager::NoteClosing();
            return 0;
        }

        int w = 1, h = 1;
        SDL_GetRendererOutputSize(window.renderer, &w, &h);
        bool lastShot = screenshot && frame + 1 >= frames;
        // The picture read back is drawn whole: a GL back buffer is undefined after a present.
        if (pump.TakeExposed() || lastShot) renderer.Invalidate();
        bool drawn = true;
        if (Scene* scene = app.scene()) {
            // A new floor (or a new game's first one) rises out of the dark.
            int floor = MapManager::instance ? MapManager::instance->map_layers : 0;
            if (floor != shownFloor && shownFloor != kNoFloorYet) renderer.FadeInWorld();
            shownFloor = floor;
            // The scenes share the services: the next frame's messages know the window's shape.
            scene->services().canvasWidth = ui::CanvasWidth(w, h);
            bool caretOn = screenshot || (SDL_GetTicks() / 500) % 2 == 0;
            drawn = renderer.Render(*scene, w, h, input.focused(), caretOn);
        } else {
            SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
            SDL_RenderClear(window.renderer);
            renderer.Invalidate();  // the next scene's frame is drawn whole
        }
        if (lastShot)  // read back before presenting: then it is undefined
            return saveScreenshot(window.renderer, w, h, options.screenshot) ? 0 : 1;
        // A frame in which nothing on screen changed is neither drawn nor presented.
        if (drawn) SDL_RenderPresent(window.renderer);
        if (frame == 0 && stampFrames) {  // the first frame of the game itself, then stop
            stamp("first-game-frame");
            return 0;
        }
        if (frame == 0) {  // not needed for the first frame: opened once it is shown
            audio.Open();
            // Controllers plugged in already are announced as added; without the subsystem, keys still walk.
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                Log::Debug(std::string("没有手柄支持: ") + SDL_GetError());
        }
        if (Uint32 spent = SDL_GetTicks() - frameStart; !screenshot && !catchingUp && spent < kFrameMs)
            SDL_Delay(kFrameMs - spent);
    }
}
}  // namespace

int RefuseToStartDesktop(const std::string& why) {
    LogFile logFile;
    Log::Error(why);
    // Works before SDL_Init; without a display there is still stderr and the log.
    std::string text = why + "\n\n游戏数据已损坏，无法开始。请重新安装游戏，或用 --resources 指定完好的数据文件夹。";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
    return kExitDamagedData;
}

int RefuseSharedFolderDesktop(const std::string& why) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, why.c_str(), nullptr);
    return kExitFolderInUse;
}

int RunDesktop(const Options& options) {
    LogFile logFile(options.verbose);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("无法启动 SDL: ") + SDL_GetError());
        return 1;
    }
    int code = 1;
    {
        Window window;
        if (openWindow(options, window)) {
            SDL_StopTextInput();  // SDL starts with text input on; only a focused field wants it
            code = play(options, window);
        }
    }
    SDL_Quit();
    return code;
}
