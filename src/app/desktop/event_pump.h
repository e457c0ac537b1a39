#pragma once
#include <functional>

#include "app/desktop/canvas_mapping.h"
#include "app/desktop/input.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

// The stored setting that the window opens full screen (1) or not.
inline constexpr const char* kFullscreenKey = "全屏";

// SDL events into the input router, in canvas coordinates; the window's own
// keys (F11 and Alt+Enter: full screen; Esc: close the topmost panel); a game
// controller's d-pad and left stick walk as the arrow keys do.
class EventPump {
  public:
    EventPump(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    // Drains the queue; false once the window is closed.
    bool Pump(Scene* scene, InputRouter& input);
    // True once after the window was shown, uncovered or resized: its pixels
    // must be drawn whole again.
    bool TakeExposed() {
        bool e = exposed_;
        exposed_ = false;
        return e;
    }
    // Called when the system sends the game to the background (Android) and brings it back.
    std::function<void()> onBackground, onForeground;

  private:
    CanvasMapping mapping() const;
    // Window coordinates to canvas ones: window and output sizes differ on high-density screens.
    Vec2 toCanvas(float wx, float wy) const;
    void handle(const SDL_Event& ev, Scene& scene, InputRouter& input);
    void key(const SDL_Event& ev, Scene& scene, InputRouter& input);
    void toggleFullscreen();
    void stick(int axis, int value, Scene& scene, InputRouter& input);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    // Where a game controller's left stick leans, -1, 0 or 1 on each axis.
    int stickX_ = 0, stickY_ = 0;
    bool exposed_ = false;
};
