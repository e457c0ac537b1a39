#pragma once
#include <functional>
#include <string>

#include "engine/scene.h"
#include "engine/ui.h"

// Small helpers that lay out the main scene's panels on the reference canvas
// (1080 high, as wide as the window). Positions are the centre of the control
// relative to the centre of its parent, y up, unless the control is pinned.
namespace layout {

// The panels' one palette.
inline const Color kPanelColor = Color::Rgb(24, 22, 38);
inline const Color kEntryColor = Color::Rgb(40, 36, 60);
inline const Color kGold = Color::Rgb(255, 215, 110);
inline const Color kButton = Color::Rgb(70, 90, 140);

Entity* Node(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h);
// Fills the whole parent.
Entity* Stretch(Scene& s, Entity* parent, const std::string& name);
Image* Box(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h, Color c);
// A square picture that lets clicks through to what lies under it.
Image* Picture(Scene& s, Entity* parent, const std::string& name, const std::string& sprite, float x, float y,
               float size);
Text* Label(Scene& s, Entity* parent, const std::string& name, const std::string& text, float x, float y, float w,
            float h, float size = 32, TextAnchor align = TextAnchor::MiddleCenter, Color c = Color::White());
// A button named `operation` whose handler its owner adds later: copies of a
// template share no handlers, so each copy's own component binds its buttons.
Entity* UnboundButton(Scene& s, Entity* parent, const std::string& name, const std::string& caption, float x, float y,
                      float w, float h, const std::string& operation, Color c = kButton);
// A button bound under `operation` so scripts and tests can press it by name.
Button* Press(Scene& s, Entity* parent, const std::string& name, const std::string& caption, float x, float y,
              float w, float h, const std::string& operation, std::function<void()> fn,
              Color c = kButton);
// Pins a control to a point of its parent, (0, 0) bottom left to (1, 1) top
// right: the control's own matching point sits there, moved by its position.
void Pin(Entity* e, Vec2 at);
// Stretches a control across the top of its parent, `h` high.
void PinTop(Entity* e, float h);
// A node over its parent less an inset on each side (left, right, bottom, top).
Entity* Inset(Scene& s, Entity* parent, const std::string& name, float left, float right, float bottom, float top);
// Keeps a control whole inside its parent on narrow windows (shrinks, then moves it).
void Fit(Entity* e, float margin = 16);
// A child laid out in a parent `width` wide, in a group centred at `groupX`:
// the group keeps its share of the parent's width, the child its place in the
// group. Where the parent grows, the groups spread with it, each held together.
void SpreadX(Entity* child, float width, float groupX);
// A horizontal bar: background, trailing fill and actual fill.
struct Bar {
    Image* trailing;
    Image* actual;
    Text* text;
};
Bar MakeBar(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h, Color fill);

}  // namespace layout
