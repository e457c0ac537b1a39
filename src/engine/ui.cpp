/*
 * Works out where UI controls lie, what order they are drawn in, which one a pointer reaches and
 * where the world lands on screen, and runs the handlers of sliders, buttons and input fields.
 * Layout is not cached: PlacementOf climbs to the root or to a nested canvas and applies
 * PlacementIn on the way back down. HitTest reads DrawOrder backwards, so what is drawn last is
 * tried first. ViewOf uses the same rectangles as obstacles, after turning them from y-up canvas
 * units into y-down pixels.
 */
#include "engine/ui.h"

#include <algorithm>

#include "engine/entity.h"
#include "engine/scene.h"

// Taking the smaller and larger bound keeps std::clamp valid when minValue exceeds maxValue.
// Setting the current value again runs no handler, which also ends a loop of handlers that set
// each other's sliders to the same values.
void Slider::SetValue(float v) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value) return;
    value = v;
    // Iterates over a copy, so a handler may add or remove handlers while this loop runs.
    auto handlers = onValueChanged;
    for (auto& h : handlers) h(value);
}

// With a range of 2 to 10, a value of 4 gives 0.25. Equal bounds give 0 instead of a division by
// zero.
float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : (value - minValue) / (maxValue - minValue);
}

// A group with interactable off on the button's own entity or any ancestor refuses the press. True
// means the press was accepted, even with no handlers bound.
bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const Entity* e = entity; e; e = e->parent)
        if (auto* g = e->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    auto handlers = onClick;  // a handler may rebind the button
    for (auto& h : handlers) h();
    return true;
}

// Stores the text before the call, so the handler sees the new state. Unlike Slider::SetValue, it
// also fires when the text is unchanged.
void InputField::SetText(const std::string& t) {
    text = t;
    if (onValueChanged) onValueChanged(text);
}

namespace ui {
// Height always maps to 1080 units: 1280 x 720 gives 1920 wide, 1080 x 1920 gives 607.5.
float CanvasWidth(int screenW, int screenH) {
    if (screenH <= 0) return kReferenceWidth;
    return float(screenW) * kReferenceHeight / float(screenH);
}

// A root fills the whole canvas whatever its RectTransform says. A nested canvas stops the climb
// and starts its own coordinates, which can't be compared with those of the root canvas.
Placement PlacementOf(const Entity* e, float canvasW) {
    if (!e->parent) return {{0, 0, canvasW, kReferenceHeight}, 1};
    auto* rt = e->GetComponent<RectTransform>();
    if (e->GetComponent<Canvas>()) return WorldCanvasPlacement(rt);
    return PlacementIn(PlacementOf(e->parent, canvasW), rt, e->GetComponent<FitInParent>());
}

Placement WorldCanvasPlacement(const RectTransform* rt) {
    // A world canvas: its own space, centred on its entity.
    float w = rt ? rt->sizeDelta.x : 100, h = rt ? rt->sizeDelta.y : 100;
    return {{-w / 2, -h / 2, w, h}, 1};
}

// The anchors span part of the parent and sizeDelta is added to that span. Anchors 0 to 1 in a
// parent 400 wide, with sizeDelta.x -40, pivot 0.5 and scale 1, give a width of 360 starting 20
// from the parent's left edge.
Placement PlacementIn(const Placement& parent, const RectTransform* rt, const FitInParent* fit) {
    if (!rt) return parent;
    const Rect& pr = parent.rect;
    float k = parent.scale;  // offsets and sizes are in the parent's own units
    float aminX = pr.x + rt->anchorMin.x * pr.w, aminY = pr.y + rt->anchorMin.y * pr.h;
    float amaxX = pr.x + rt->anchorMax.x * pr.w, amaxY = pr.y + rt->anchorMax.y * pr.h;
    float w = std::max((amaxX - aminX) + rt->sizeDelta.x * k, rt->minSize.x * k);
    float h = std::max((amaxY - aminY) + rt->sizeDelta.y * k, rt->minSize.y * k);
    float px = aminX + (amaxX - aminX) * rt->pivot.x + rt->anchoredPosition.x * k;
    float py = aminY + (amaxY - aminY) * rt->pivot.y + rt->anchoredPosition.y * k;
    Placement out{{px - w * rt->pivot.x, py - h * rt->pivot.y, w, h}, k};
    if (fit && w > 0 && h > 0) {
        float m = fit->margin * k;
        // The leading 1 keeps s from enlarging the control. A control 1024 wide in a parent 800
        // wide with margin 16 gets 768 / 1024 = 0.75, if its height allows.
        float s = std::min({1.f, (pr.w - 2 * m) / w, (pr.h - 2 * m) / h});
        // s is zero or negative when the margins alone fill the parent; the control then keeps its
        // size. Otherwise it shrinks about its pivot point, and k * s passes the shrinking on to
        // its children.
        if (s > 0 && s < 1) {
            w *= s, h *= s;
            out = {{px - w * rt->pivot.x, py - h * rt->pivot.y, w, h}, k * s};
        }
        Rect& r = out.rect;
        // Back inside: the near edge wins when it cannot fit at all.
        if (r.x + r.w > pr.x + pr.w - m) r.x = pr.x + pr.w - m - r.w;
        if (r.x < pr.x + m) r.x = pr.x + m;
        if (r.y + r.h > pr.y + pr.h - m) r.y = pr.y + pr.h - m - r.h;
        if (r.y < pr.y + m) r.y = pr.y + m;
    }
    return out;
}

Rect RectOf(const Entity* e, float canvasW) {
    return PlacementOf(e, canvasW).rect;
}

namespace {
// The biggest frame scale over the ways of cutting the free rectangle past each
// obstacle (keep the part left, right, below or above it). A handful of
// obstacles makes this a few dozen cases.
struct FrameSearch {
    const std::vector<Rect>& obstacles;
    float frameW, frameH;
    float best = 0, bestArea = 0;
    Rect bestRect;
    // Each call settles obstacle i and hands on a rectangle that can only shrink, so a rectangle
    // reaching the end is clear of every obstacle. Each overlap branches four ways, so the work
    // grows quickly with the number of obstacles.
    void run(size_t i, Rect free) {
        if (free.w <= 0 || free.h <= 0) return;
        if (i == obstacles.size()) {
            float ppu = std::min(free.w / frameW, free.h / frameH), area = free.w * free.h;
            // Scales within 0.01% count as equal, and the larger area then wins, so rounding noise
            // does not decide between two cuts.
            if (ppu > best * 1.0001f || (ppu >= best * 0.9999f && area > bestArea))
                best = ppu, bestArea = area, bestRect = free;
            return;
        }
        const Rect& o = obstacles[i];
        // Rectangles that merely touch don't overlap, so such an obstacle costs no branching.
        if (o.x >= free.x + free.w || o.x + o.w <= free.x || o.y >= free.y + free.h || o.y + o.h <= free.y)
            return run(i + 1, free);
        // A cut may have no width or height, as when the obstacle covers the free rectangle's left
        // edge; the check at the top of run drops it.
        run(i + 1, {free.x, free.y, o.x - free.x, free.h});                                  // left of it
        run(i + 1, {o.x + o.w, free.y, free.x + free.w - (o.x + o.w), free.h});              // right of it
        run(i + 1, {free.x, free.y, free.w, o.y - free.y});                                  // above it (y down)
        run(i + 1, {free.x, o.y + o.h, free.w, free.y + free.h - (o.y + o.h)});              // below it
    }
};
}  // namespace

WorldView ViewOf(const Camera& camera, int screenW, int screenH) {
    WorldView v;
    float W = float(std::max(screenW, 1)), H = float(std::max(screenH, 1));
    if (camera.frame.w <= 0 || camera.frame.h <= 0) {
        // orthographicSize is half the visible height: 720 pixels at size 5 give 72 pixels per
        // unit.
        v.ppu = camera.orthographicSize > 0 ? H / (2 * camera.orthographicSize) : 1;
        Vec3 p = camera.entity ? camera.entity->position() : Vec3{};
        v.eye = {p.x, p.y};
        v.cx = W / 2, v.cy = H / 2;
        return v;
    }
    // Screen pixels, y down, as the root canvas maps onto them.
    float s = H / kReferenceHeight, canvasW = CanvasWidth(screenW, screenH), m = camera.margin * s;
    std::vector<Rect> obstacles;
    for (const Entity* e : camera.keepClear) {
        if (!e || e->destroyed || !e->activeInHierarchy()) continue;
        Rect r = RectOf(e, canvasW);
        // Flips y and grows the obstacle by the margin on each side. On a screen 1080 high with
        // margin 12, a control at y 0 and 100 high becomes y 968, height 124.
        obstacles.push_back({r.x * s - m, (kReferenceHeight - r.y - r.h) * s - m, r.w * s + 2 * m, r.h * s + 2 * m});
    }
    FrameSearch search{obstacles, camera.frame.w, camera.frame.h, 0, 0, {}};
    Rect window{m, m, W - 2 * m, H - 2 * m};
    search.run(0, window);
    if (search.best <= 0) search.bestRect = window;  // no room beside the controls: use it all
    const Rect& r = search.bestRect;
    // The lower bound keeps the scale positive even when the margins exceed a tiny window.
    v.ppu = std::max(std::min(r.w / camera.frame.w, r.h / camera.frame.h), 0.01f);
    v.cx = r.x + r.w / 2, v.cy = r.y + r.h / 2;
    v.eye = {camera.frame.x + camera.frame.w / 2, camera.frame.y + camera.frame.h / 2};
    return v;
}

float AlphaOf(const Entity* e) {
    float a = 1;
    for (; e; e = e->parent)
        if (auto* g = e->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

namespace {
// A parent comes before its children, so children draw over it. An inactive or destroyed entity
// takes its whole subtree out.
void walk(Entity* e, std::vector<Entity*>& out) {
    if (!e->activeSelf || e->destroyed) return;
    out.push_back(e);
    for (auto* c : e->children) walk(c, out);
}
bool blocks(const Entity* e) {
    for (; e; e = e->parent)
        if (auto* g = e->GetComponent<CanvasGroup>(); g && (!g->blocksRaycasts || g->alpha <= 0)) return false;
    return true;
}
// Tests presence, not state: a disabled button still catches the pointer, and Button::Click then
// refuses the press.
bool interactive(const Entity* e) {
    return e->GetComponent<Button>() || e->GetComponent<PointerHandler>() || e->GetComponent<InputField>() ||
           e->GetComponent<Slider>() || e->GetComponent<Joystick>();
}
}  // namespace

// Starts from root canvases, so a canvas under a world entity is neither listed here nor reached
// by HitTest. The stable sort keeps scene order between equal sorting orders.
std::vector<Entity*> DrawOrder(const Scene& scene) {
    std::vector<std::pair<int, Entity*>> canvases;
    for (auto* r : scene.roots())
        if (auto* c = r->GetComponent<Canvas>(); c && r->activeSelf && !r->isTemplate)
            canvases.push_back({c->sortingOrder, r});
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Entity*> out;
    for (auto& [order, root] : canvases) walk(root, out);
    return out;
}

Entity* HitTest(const Scene& scene, float canvasW, float x, float y) {
    auto order = DrawOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Entity* e = *it;
        auto* img = e->GetComponent<Image>();
        bool target = interactive(e) || (img && img->raycastTarget);
        // An entity that fails here lets the pointer through to whatever is drawn beneath it.
        if (!target || !blocks(e)) continue;
        if (!RectOf(e, canvasW).Contains(x, y)) continue;
        // The click goes to the nearest interactive control at or above the hit.
        for (Entity* p = e; p; p = p->parent)
            if (interactive(p)) return p;
        return nullptr;  // a plain picture swallows the click
    }
    return nullptr;
}
}  // namespace ui
