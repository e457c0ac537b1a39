#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui.h"

class Scene;

// A component pointer that goes null once the component is gone, so input state
// can outlive a destroyed control or a whole scene switch.
template <class T>
class Watched {
  public:
    Watched() = default;
    explicit Watched(T* c) : ptr_(c), life_(c ? c->Watch() : std::weak_ptr<bool>{}) {}
    T* get() const { return ptr_ && !life_.expired() && !ptr_->removed ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> life_;
};

// Turns decoded pointer, key and text events into what the UI controls expect.
// Pointer positions are canvas coordinates; mouse and each finger get their own id.
class InputRouter {
  public:
    enum class Key { Left, Right, Up, Down, Backspace, Enter, Paste };
    static constexpr int64_t kMouse = -1;

    void PointerDown(Scene& scene, float canvasW, int64_t pointer, float x, float y);
    void PointerMove(Scene& scene, float canvasW, int64_t pointer, float x, float y);
    void PointerUp(Scene& scene, float canvasW, int64_t pointer, float x, float y);
    void KeyDown(Scene& scene, Key key);
    void KeyUp(Scene& scene, Key key);
    void TextInput(const std::string& utf8);
    // Esc: clicks the close control of the topmost panel, one a finger could
    // reach there; false when there is none (the game-over panel has none).
    bool CloseTopPanel(Scene& scene, float canvasW);
    // A keyboard shortcut: clicks the shown button bound to `operation` if a
    // finger could reach it there; false otherwise.
    bool ClickShown(Scene& scene, float canvasW, const std::string& operation);
    // Every frame before the scene runs: held direction keys drive the joysticks.
    // Given the canvas width, a key drives only a control a finger could reach
    // there (not one under a panel or a shade).
    void Update(Scene& scene, float canvasW = 0);

    InputField* focused() const { return focus_.get(); }
    // Releases every press and key without clicking, as when the window loses focus.
    // The focused field keeps its focus.
    void ReleaseAll(Scene& scene);

  private:
    struct Press {
        float canvasW = 0;
        Watched<Button> button;
        Watched<PointerHandler> handler;
        Watched<Slider> slider;
        Watched<Joystick> joystick;
    };
    void drag(Press& p, float x, float y);
    void cancel(Press& p);
    void endEdit();
    void append(const std::string& utf8);
    bool dragging(const Joystick* j) const;

    std::map<int64_t, Press> presses_;
    Watched<InputField> focus_;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool keysDriving_ = false;  // the joysticks hold key values that must be cleared on release
    // The scene's pointer handlers and joysticks, found again only when its components change.
    void refresh(Scene& scene);
    uint64_t seenVersion_ = ~uint64_t(0);
    std::vector<PointerHandler*> handlers_;
    std::vector<Joystick*> sticks_;
};
