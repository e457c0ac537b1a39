/*
 * Creates the interface's controls as entities with a rect, then adds pictures, texts and buttons
 * on top. Node and Stretch are the two bases: one places a control by centre and size, the other
 * ties it to its parent's edges. Box and Label build on Node, and Picture, the buttons and the
 * bars build on Box, overriding what it set. Pin, PinTop, SpreadX and Fit adjust a control that
 * already exists, so they come after the helper that made it.
 */
#include "scenes/ui_builder.h"

namespace layout {

Entity* Node(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h) {
    Entity* e = s.CreateEntity(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return e;
}

Entity* Stretch(Scene& s, Entity* parent, const std::string& name) {
    Entity* e = s.CreateEntity(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    // With the anchors in opposite corners, sizeDelta is the difference from the parent's size, so
    // zero means exactly as large, even when the parent changes.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    return e;
}

void Pin(Entity* e, Vec2 at) {
    auto* rt = e->GetComponent<RectTransform>();
    if (!rt) rt = e->AddComponent<RectTransform>();
    // The position is left alone and now counts from the pinned corner: at {1, 0} a position of
    // (-24, 16) lies 24 in from the right edge and 16 up from the bottom.
    rt->anchorMin = rt->anchorMax = rt->pivot = at;
}

void PinTop(Entity* e, float h) {
    auto* rt = e->GetComponent<RectTransform>();
    if (!rt) rt = e->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, h};
}

Entity* Inset(Scene& s, Entity* parent, const std::string& name, float left, float right, float bottom, float top) {
    Entity* e = Stretch(s, parent, name);
    auto* rt = e->GetComponent<RectTransform>();
    // With left 100 and right 20 in a parent 1000 wide, the width is 880 and the centre moves 40
    // to the right, so the node spans 100 to 980.
    rt->sizeDelta = {-(left + right), -(bottom + top)};
    rt->anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
    return e;
}

void SpreadX(Entity* child, float width, float groupX) {
    auto* rt = child->GetComponent<RectTransform>();
    // A width of zero would divide by zero below; such a child keeps its place.
    if (!rt || width <= 0) return;
    // Moves groupX from the position into the anchor. In a width of 1000 with groupX 250, a
    // centred child at 300 gets anchor 0.75 and position 50: still 300 from the centre. In a
    // parent 1400 wide it lies at 350 + 50 = 400.
    rt->anchorMin.x = rt->anchorMax.x = rt->anchorMin.x + groupX / width;
    rt->anchoredPosition.x -= groupX;
}

void Fit(Entity* e, float margin) {
    auto* fit = e->GetComponent<FitInParent>();
    // A repeated call changes the margin of the existing component instead of adding a second one.
    if (!fit) fit = e->AddComponent<FitInParent>();
    fit->margin = margin;
}

Image* Box(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h, Color c) {
    Entity* e = Node(s, parent, name, x, y, w, h);
    auto* img = e->AddComponent<Image>();
    img->sprite = "panel";  // a framed panel, tinted with its colour
    img->color = c;
    return img;
}

Image* Picture(Scene& s, Entity* parent, const std::string& name, const std::string& sprite, float x, float y,
               float size) {
    // White leaves the sprite's own colours untinted, and the sprite set next replaces the frame
    // that Box put there.
    Image* img = Box(s, parent, name, x, y, size, size, Color::White());
    img->sprite = sprite;
    img->raycastTarget = false;
    return img;
}

Text* Label(Scene& s, Entity* parent, const std::string& name, const std::string& text, float x, float y, float w,
            float h, float size, TextAnchor align, Color c) {
    Entity* e = Node(s, parent, name, x, y, w, h);
    auto* t = e->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = c;
    return t;
}

Entity* UnboundButton(Scene& s, Entity* parent, const std::string& name, const std::string& caption, float x, float y,
                      float w, float h, const std::string& operation, Color c) {
    Image* img = Box(s, parent, name, x, y, w, h, c);
    img->sprite = "button";
    img->entity->AddComponent<Button>()->operation = operation;
    // An empty caption makes no text child at all. The text otherwise scales with the button: 64
    // high gives a size of 28.8.
    if (!caption.empty()) {
        auto* text = Stretch(s, img->entity, "文字")->AddComponent<Text>();
        text->text = caption;
        text->fontSize = h * 0.45f;
    }
    return img->entity;
}

Button* Press(Scene& s, Entity* parent, const std::string& name, const std::string& caption, float x, float y,
              float w, float h, const std::string& operation, std::function<void()> fn, Color c) {
    auto* b = UnboundButton(s, parent, name, caption, x, y, w, h, operation, c)->GetComponent<Button>();
    // The same function serves the click and the named operation, so a script's press and a
    // player's do the same thing.
    b->AddListener(fn);
    s.BindOperation(operation, fn);
    return b;
}

Bar MakeBar(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h, Color fill) {
    Image* back = Box(s, parent, name, x, y, w, h, Color::Rgb(30, 30, 40));
    back->sprite.clear();  // bars are plain: a frame would eat their thin fill
    back->raycastTarget = false;
    Color trail = Color::Rgb(230, 230, 230);
    Image* trailing = Box(s, back->entity, "拖尾", 0, 0, w, h, trail);
    trailing->sprite.clear();
    trailing->fillMethod = FillMethod::Horizontal;
    trailing->raycastTarget = false;
    Image* actual = Box(s, back->entity, "当前", 0, 0, w, h, fill);
    actual->sprite.clear();
    actual->fillMethod = FillMethod::Horizontal;
    actual->raycastTarget = false;
    Text* text = Label(s, back->entity, "数值", "", 0, 0, w, h, h * 0.7f);
    text->bestFit = true;  // "current/maximum" grows with play: it shrinks, never wraps out of the bar
    return {trailing, actual, text};
}

}  // namespace layout
