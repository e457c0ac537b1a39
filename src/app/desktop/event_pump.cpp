/*
 * Drains the SDL event queue and turns mouse, finger, keyboard, text and controller events into
 * calls on the input router. Pump deals with quitting, exposure and the background callbacks
 * itself, then hands each event to handle if there is a scene. Positions go from window units
 * through output pixels to canvas units before the router sees them. The d-pad and left stick end
 * up as the same four direction keys as the keyboard. Between events it remembers the stick's lean
 * on each axis and the exposed flag, which stays set until TakeExposed reads it.
 */
#include "app/desktop/event_pump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/settings_store.h"

namespace {
// Keys that move the player: arrows and WASD, by physical position.
bool directionKey(SDL_Scancode code, InputRouter::Key& key) {
    // When this returns false, `key` is left unset, so callers must test the result before using
    // it.
    switch (code) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            key = InputRouter::Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            key = InputRouter::Key::Right;
            return true;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            key = InputRouter::Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            key = InputRouter::Key::Down;
            return true;
        default:
            return false;
    }
}

// Letters for the control column's buttons (not W, A, S, D: they walk).
struct Shortcut {
    // A keycode, so shortcuts follow the letter the layout gives, while walking follows the
    // physical key.
    SDL_Keycode key;
    const char* operation;
};
// Entries are tried from first to last, and a key may appear twice: for H the second operation
// gets its turn only when ClickShown returns false for the first.
constexpr Shortcut kShortcuts[] = {
    {SDLK_h, "开始挂机"},      {SDLK_h, "停止挂机"},      {SDLK_n, "GoToNextLayers"},
    {SDLK_b, "延迟创造BOSS"},  {SDLK_k, "打开技能空间"},  {SDLK_m, "打开拟态空间"},
    {SDLK_r, "打开轮回空间"},  {SDLK_p, "打开遗物商店"},  {SDLK_i, "显示玩家详情"},
    {SDLK_o, "打开设置页面"},
};
}  // namespace

bool EventPump::Pump(Scene* scene, InputRouter& input) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // Returns at once: later events stay in the queue and the text input state is not brought
        // up to date.
        if (ev.type == SDL_QUIT) return false;
        // The breaks below leave only this switch, so window events still reach handle, which
        // needs the loss of focus.
        if (ev.type == SDL_WINDOWEVENT) switch (ev.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    exposed_ = true;
                    break;
                default:
                    break;
            }
        // Runs during the drain and does not depend on there being a scene.
        if (ev.type == SDL_APP_WILLENTERBACKGROUND && onBackground) onBackground();
        if (ev.type == SDL_APP_DIDENTERFOREGROUND) {
            exposed_ = true;
            if (onForeground) onForeground();
        }
        if (scene) handle(ev, *scene, input);
    }
    // The on-screen keyboard and the IME follow the focused field.
    bool wantText = input.focused() != nullptr;
    // Compared first, so SDL is called only on a change. Doing it after the loop means that focus
    // passing from one field to another within one batch does not close and reopen the keyboard.
    if (wantText != bool(SDL_IsTextInputActive()))
        wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    return true;
}

CanvasMapping EventPump::mapping() const {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

// With a window 800 wide and an output 1600 wide, wx = 400 becomes output pixel 800, which
// ToCanvas then converts. The max keeps a window size of zero from dividing by zero.
Vec2 EventPump::toCanvas(float wx, float wy) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    CanvasMapping m = mapping();
    return m.ToCanvas(wx * float(m.screenW) / float(std::max(ww, 1)),
                      wy * float(m.screenH) / float(std::max(wh, 1)));
}

void EventPump::handle(const SDL_Event& ev, Scene& scene, InputRouter& input) {
    float canvasW = mapping().canvasWidth();
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as finger events; their mouse copies are ignored.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p = toCanvas(float(ev.button.x), float(ev.button.y));
            // Every mouse event uses the one id kMouse, so the release finds the press stored
            // under it.
            if (ev.type == SDL_MOUSEBUTTONDOWN)
                input.PointerDown(scene, canvasW, InputRouter::kMouse, p.x, p.y);
            else
                input.PointerUp(scene, canvasW, InputRouter::kMouse, p.x, p.y);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = toCanvas(float(ev.motion.x), float(ev.motion.y));
            // Plain hovering does nothing, since PointerMove ignores a pointer that has no press.
            input.PointerMove(scene, canvasW, InputRouter::kMouse, p.x, p.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 across the window.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            // Scaled up to window units so that toCanvas serves fingers too: 0.5 across a window
            // 800 wide is passed as 400.
            Vec2 p = toCanvas(ev.tfinger.x * float(ww), ev.tfinger.y * float(wh));
            // Each finger keeps its own id, so one can hold the joystick while another presses a
            // button.
            auto id = int64_t(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN)
                input.PointerDown(scene, canvasW, id, p.x, p.y);
            else if (ev.type == SDL_FINGERUP)
                input.PointerUp(scene, canvasW, id, p.x, p.y);
            else
                input.PointerMove(scene, canvasW, id, p.x, p.y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(ev, scene, input);
            break;
        case SDL_TEXTINPUT: {
            // Ctrl-V can also send a "v"; the paste has already happened. AltGr is Ctrl+Alt and
            // types.
            SDL_Keymod mod = SDL_GetModState();
            if (!(mod & KMOD_CTRL) || (mod & KMOD_ALT)) input.TextInput(ev.text.text);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL reports buttons and axes only for opened controllers. In this event `which` is a
            // device index, which is what the open call takes.
            SDL_GameControllerOpen(ev.cdevice.which);  // closed by SDL_Quit
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            InputRouter::Key k;
            switch (ev.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = InputRouter::Key::Left; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = InputRouter::Key::Right; break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: k = InputRouter::Key::Up; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = InputRouter::Key::Down; break;
                // Leaves the whole function, because `k` has no value for other buttons.
                default: return;
            }
            ev.type == SDL_CONTROLLERBUTTONDOWN ? input.KeyDown(scene, k) : input.KeyUp(scene, k);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            stick(ev.caxis.axis, ev.caxis.value, scene, input);
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll(scene);

            break;
        default:
            break;
    }
}

// Turns a continuous axis into key presses and releases. Only a change of lean is passed on, so
// the many reports of a stick held to one side cause a single KeyDown.
void EventPump::stick(int axis, int value, Scene& scene, InputRouter& input) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // A resting stick is never quite centred; a third of the way counts as a lean.
    constexpr int kDeadZone = 32767 / 3;
    // The limit is 10922: a value of 10922 still rests, 10923 leans to 1 and -10923 to -1.
    int lean = value > kDeadZone ? 1 : value < -kDeadZone ? -1 : 0;
    bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // A reference, so the assignment at the end updates the axis that moved.
    int& was = x ? stickX_ : stickY_;
    if (lean == was) return;
    auto keyOf = [x](int side) {
        if (x) return side < 0 ? InputRouter::Key::Left : InputRouter::Key::Right;
        return side < 0 ? InputRouter::Key::Up : InputRouter::Key::Down;  // the stick's y grows downwards
    };
    // The old side is released first. A flick from -1 to 1 in one event thus sends Left up, then
    // Right down; without the release both would stay held and cancel out.
    if (was != 0) input.KeyUp(scene, keyOf(was));
    if (lean != 0) input.KeyDown(scene, keyOf(lean));
    was = lean;
}

void EventPump::toggleFullscreen() {
    bool on = !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Desktop full screen keeps the display's mode: no flicker, and the layout just sees a bigger window.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    // Stored only after SDL has made the switch, so a failed attempt leaves the setting as it was.
    SettingsStore::SetInt(kFullscreenKey, on ? 1 : 0);
    SettingsStore::Save();
}

// The order of the branches matters: window keys come first, then shortcuts, then walking, and
// last the editing keys, which act on the press alone.
void EventPump::key(const SDL_Event& ev, Scene& scene, InputRouter& input) {
    bool down = ev.type == SDL_KEYDOWN;
    SDL_Keycode sym = ev.key.keysym.sym;
    bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
    InputRouter::Key k;
    // Repeats are excluded, or holding the key would flip the window back and forth.
    if (down && !ev.key.repeat && (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))) {
        toggleFullscreen();
    } else if (down && sym == SDLK_ESCAPE) {
        input.CloseTopPanel(scene, mapping().canvasWidth());
    } else if (down && !ev.key.repeat && !input.focused() && !(ev.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) &&
               std::any_of(std::begin(kShortcuts), std::end(kShortcuts),
                           [&](const Shortcut& s) { return s.key == sym; })) {
        // Start and stop share a key and a place: only the shown one answers.
        for (const Shortcut& s : kShortcuts)
            if (s.key == sym && input.ClickShown(scene, mapping().canvasWidth(), s.operation)) break;
    } else if (directionKey(ev.key.keysym.scancode, k)) {
        // Also reached while a field has focus: the router then ignores the press but still
        // accepts the release. Repeats only set the same flag again.
        down ? input.KeyDown(scene, k) : input.KeyUp(scene, k);
    } else if (!down) {
        // Releases end here. Repeats of a press do go on, so a held Backspace keeps deleting.
        return;
    } else if (sym == SDLK_BACKSPACE) {
        input.KeyDown(scene, InputRouter::Key::Backspace);
    } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        input.KeyDown(scene, InputRouter::Key::Enter);
    } else if (sym == SDLK_v && (ev.key.keysym.mod & KMOD_CTRL)) {
        input.KeyDown(scene, InputRouter::Key::Paste);
    }
}
