#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/vec.h"

// UI controls hold state only; game code writes them and front ends draw them.
// Positions follow a y-up canvas of 1080 reference pixels high, as wide as the
// window's shape makes it; controls anchor to its edges (RectTransform).
constexpr float kReferenceWidth = 1920;
constexpr float kReferenceHeight = 1080;
// A canvas that is not a root lives in the world, centred on its entity, at
// this many canvas units per world unit.
constexpr float kWorldCanvasUnitsPerWorldUnit = 100;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner, y up
    bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

class RectTransform : public Component {
    COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    // A stretched control is never smaller than this (0: no bound); with
    // FitInParent it then shrinks, contents included, on a parent too small.
    Vec2 minSize;
    void Reflect(FieldVisitor& v) override {
        FIELD(anchoredPosition);
        FIELD(sizeDelta);
    }
};

// Shrinks a control, and everything inside it, to fit within its parent with
// `margin` canvas units to spare on each side, and moves it back inside when
// it would stick out. Panels laid out on the wide reference canvas stay whole
// on narrow windows; it never grows a control.
class FitInParent : public Component {
    COMPONENT(FitInParent)
public:
    float margin = 16;
};

// Root of a UI tree; higher sorting orders draw on top.
class Canvas : public Component {
    COMPONENT(Canvas)
public:
    int sortingOrder = 0;
};

class CanvasGroup : public Component {
    COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Reflect(FieldVisitor& v) override { FIELD(alpha); }
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Text with rich-text colour tags.
class Text : public Component {
    COMPONENT(Text)
public:
    std::string text;
    float fontSize = 32;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    // One line that shrinks to fit its box instead of wrapping out of sight
    // (numbers that grow with play); never drawn larger than fontSize.
    bool bestFit = false;
    void Reflect(FieldVisitor& v) override { FIELD(text); }
};

enum class FillMethod { None, Horizontal, Vertical };

// A picture (by name, drawn by the front end), a colour and a fill fraction.
class Image : public Component {
    COMPONENT(Image)
public:
    std::string sprite;
    std::string label;  // a character drawn on generated pictures
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool raycastTarget = true;
    void Reflect(FieldVisitor& v) override {
        FIELD(sprite);
        FIELD(fillAmount);
    }
};

class Slider : public Component {
    COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    std::vector<std::function<void(float)>> onValueChanged;
    void SetValue(float v);
    float normalizedValue() const;
    void Reflect(FieldVisitor& v) override { FIELD(value); }
};

class Button : public Component {
    COMPONENT(Button)
public:
    bool interactable = true;
    std::string operation;  // name of the bound operation, for scripts and tests
    // Pressed, it leaves the focused text field focused: the field's own submit
    // button, so a second entry can be typed at once.
    bool keepsFocus = false;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    // Runs the handlers if the button can be pressed now.
    bool Click();
    void Reflect(FieldVisitor& v) override {
        FIELD(interactable);
        FIELD(operation);
    }
};

// Pointer-down and pointer-up handlers (held buttons).
class PointerHandler : public Component {
    COMPONENT(PointerHandler)
public:
    std::function<void()> onPointerDown;
    std::function<void()> onPointerUp;
    // A direction key that holds this control on a keyboard: "up", "down", "left", "right".
    std::string key;
    bool keyHeld = false;  // set by the front end while the key holds it
};

class InputField : public Component {
    COMPONENT(InputField)
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: none
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;
    void SetText(const std::string& t);
    void Reflect(FieldVisitor& v) override { FIELD(text); }
};

// On-screen joystick reporting -1..1 on each axis.
class Joystick : public Component {
    COMPONENT(Joystick)
public:
    float Horizontal = 0;
    float Vertical = 0;
    void Reflect(FieldVisitor& v) override {
        FIELD(Horizontal);
        FIELD(Vertical);
    }
};

// A world object's picture: the art named by `sprite` when the front end has it,
// else a generated coloured shape with a character on it.
enum class SpriteShape { Rect, Circle, Diamond };
class SpriteRenderer : public Component {
    COMPONENT(SpriteRenderer)
public:
    std::string sprite;
    Color color = Color::White();
    std::string label;
    Color labelColor = Color::White();
    SpriteShape shape = SpriteShape::Rect;
    Vec2 size{1, 1};
    int sortingOrder = 0;
    void Reflect(FieldVisitor& v) override { FIELD(label); }
};

// Orthographic camera: shows `orthographicSize` world units above and below its centre.
// With a `frame`, the view instead keeps that world rectangle whole, as large as
// the window allows beside the screen controls listed in `keepClear`, so the
// floor never hides under the interface whatever the window's shape.
class Camera : public Component {
    COMPONENT(Camera)
public:
    float orthographicSize = 5;
    Color background = Color::Rgb(20, 18, 28);
    Rect frame;                       // world units; empty: orthographicSize around the entity
    std::vector<Entity*> keepClear;   // root-canvas controls the frame stays out of
    float margin = 12;                // canvas units around the frame
    // The entity the camera is kept on: drawing centres on its smoothed position.
    Entity* follows = nullptr;
};

// Where the world lands on a screen of pixels (y down).
struct WorldView {
    float ppu = 1;   // screen pixels per world unit
    Vec2 eye;        // the world point drawn at screen point (cx, cy)
    float cx = 0, cy = 0;
    Vec2 ToScreen(float x, float y) const { return {cx + (x - eye.x) * ppu, cy - (y - eye.y) * ppu}; }
};

// A control's rectangle on its canvas and the scale its contents are drawn at.
struct Placement {
    Rect rect;
    float scale = 1;
};

class Scene;

// Layout and hit-testing of the UI, shared by every front end.
namespace ui {
// Width of the canvas for a screen, matching height to the reference.
float CanvasWidth(int screenW, int screenH);
Rect RectOf(const Entity* e, float canvasW);
// The rectangle together with the scale of fitted parents (text sizes follow it).
Placement PlacementOf(const Entity* e, float canvasW);
// One step of it, for a walk down the tree: a child with `rt` (and `fit`, if
// any) inside its parent's placement; a canvas under a world entity.
Placement PlacementIn(const Placement& parent, const RectTransform* rt, const FitInParent* fit);
Placement WorldCanvasPlacement(const RectTransform* rt);
// The camera's view on a screen of w x h pixels.
WorldView ViewOf(const Camera& camera, int screenW, int screenH);
// Effective alpha through canvas groups.
float AlphaOf(const Entity* e);
// Drawing order: canvases by sorting order, each tree depth first.
std::vector<Entity*> DrawOrder(const Scene& scene);
// The control a pointer at canvas position (x, y) reaches, or null.
Entity* HitTest(const Scene& scene, float canvasW, float x, float y);
}  // namespace ui
