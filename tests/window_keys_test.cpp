// The window's own keys and a game controller, through SDL's event queue on
// the offscreen driver: full screen is toggled and kept, the stick and the
// d-pad walk as the arrow keys do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/event_pump.h"
#include "engine/engine.h"
#include "test_support.h"

namespace {
class WindowKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("史莱姆地城", 0, 0, 640, 360,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!sdl) GTEST_SKIP() << SDL_GetError();
        scene = std::make_unique<Scene>(1, &services);
        Entity* canvas = scene->CreateEntity("Canvas");
        canvas->AddComponent<Canvas>();
        Entity* e = scene->CreateEntity("摇杆", canvas);
        auto* rt = e->AddComponent<RectTransform>();
        rt->sizeDelta = {200, 200};
        stick = e->AddComponent<Joystick>();
        scene->Start();
        pump = std::make_unique<EventPump>(window, sdl);
    }
    void TearDown() override {
        scene.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Queues the event, drains the queue as a frame does, and lets the keys drive the stick.
    void send(SDL_Event ev) {
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        pump->Pump(scene.get(), input);
        input.Update(*scene);
    }
    void axis(int which, int value) {
        SDL_Event ev{};
        ev.type = SDL_CONTROLLERAXISMOTION;
        ev.caxis.axis = Uint8(which);
        ev.caxis.value = Sint16(value);
        send(ev);
    }
    void button(int which, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        ev.cbutton.button = Uint8(which);
        send(ev);
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        ev.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        ev.key.keysym.mod = mod;
        send(ev);
    }
    bool fullscreen() const { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

    GameFolders folders;
    Services services;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Scene> scene;
    Joystick* stick = nullptr;
    std::unique_ptr<EventPump> pump;  // one for the window's life, as in the game
    InputRouter input;
};
}  // namespace

TEST_F(WindowKeys, TheStickAndTheDpadWalk) {
    struct Step {
        const char* what;
        int axis;  // -1: a d-pad button instead
        int value;
        float horizontal, vertical;
    };
    const Step steps[] = {
        {"leaning right", SDL_CONTROLLER_AXIS_LEFTX, 30000, 1, 0},
        {"resting a little off centre", SDL_CONTROLLER_AXIS_LEFTX, 3000, 0, 0},
        {"pushed up (y grows downwards)", SDL_CONTROLLER_AXIS_LEFTY, -32768, 0, 1},
        {"back in the middle", SDL_CONTROLLER_AXIS_LEFTY, 0, 0, 0},
        {"the right stick does nothing", SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0, 0},
    };
    for (const Step& s : steps) {
        axis(s.axis, s.value);
        EXPECT_EQ(stick->Horizontal, s.horizontal) << s.what;
        EXPECT_EQ(stick->Vertical, s.vertical) << s.what;
    }
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(stick->Horizontal, -1);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(stick->Horizontal, 0);
}

TEST_F(WindowKeys, F11AndAltEnterToggleFullScreenAndKeepIt) {
    ASSERT_FALSE(fullscreen());
    key(SDLK_F11);
    EXPECT_TRUE(fullscreen());
    EXPECT_EQ(SettingsStore::GetInt(kFullscreenKey), 1);
    SettingsStore::Reload();  // as the next start reads it
    EXPECT_EQ(SettingsStore::GetInt(kFullscreenKey), 1);
    key(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(SettingsStore::GetInt(kFullscreenKey), 0);
    key(SDLK_RETURN);  // Enter alone is no toggle
    EXPECT_FALSE(fullscreen());
}

namespace {
// Sent to the background and back (Android): the pump says so, once each; a quit ends the pumping.
TEST_F(WindowKeys, BackgroundAndForegroundReachTheGameAndQuitEndsThePump) {
    std::vector<std::string> heard;
    pump->onBackground = [&] { heard.push_back("background"); };
    pump->onForeground = [&] { heard.push_back("foreground"); };
    for (Uint32 type : {Uint32(SDL_APP_WILLENTERBACKGROUND), Uint32(SDL_APP_DIDENTERFOREGROUND)}) {
        SDL_Event ev{};
        ev.type = type;
        send(ev);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(pump->Pump(scene.get(), input));
}
}  // namespace
