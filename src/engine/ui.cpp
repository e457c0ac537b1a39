#include "engine/ui.h"

#include <algorithm>

#include "engine/scene.h"

void Slider::SetValue(float v) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value) return;
    value = v;
    auto handlers = onValueChanged;
    for (auto& h : handlers) h(value);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : (value - minValue) / (maxValue - minValue);
}

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const Entity* e = entity; e; e = e->parent)
        if (auto* g = e->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    auto handlers = onClick;  // a handler may rebind the button
    for (auto& h : handlers) h();
    return true;
}

void InputField::SetText(const std::string& t) {
    text = t;
    if (onValueChanged) onValueChanged(text);
}

namespace ui {
float CanvasWidth(int screenW, int screenH) {
    if (screenH <= 0) return kReferenceWidth;
    return float(screenW) * kReferenceHeight / float(screenH);
}

Rect RectOf(const Entity* e, float canvasW) {
    auto* rt = e->GetComponent<RectTransform>();
    if (!e->parent) return {0, 0, canvasW, kReferenceHeight};
    if (e->GetComponent<Canvas>()) {
        // A world canvas: its own space, centred on its entity.
        float w = rt ? rt->sizeDelta.x : 100, h = rt ? rt->sizeDelta.y : 100;
        return {-w / 2, -h / 2, w, h};
    }
    Rect parent = e->parent ? RectOf(e->parent, canvasW) : Rect{0, 0, canvasW, kReferenceHeight};
    if (!rt) return parent;
    float aminX = parent.x + rt->anchorMin.x * parent.w, aminY = parent.y + rt->anchorMin.y * parent.h;
    float amaxX = parent.x + rt->anchorMax.x * parent.w, amaxY = parent.y + rt->anchorMax.y * parent.h;
    float w = (amaxX - aminX) + rt->sizeDelta.x;
    float h = (amaxY - aminY) + rt->sizeDelta.y;
    float px = aminX + (amaxX - aminX) * rt->pivot.x + rt->anchoredPosition.x;
    float py = aminY + (amaxY - aminY) * rt->pivot.y + rt->anchoredPosition.y;
    return {px - w * rt->pivot.x, py - h * rt->pivot.y, w, h};
}

float AlphaOf(const Entity* e) {
    float a = 1;
    for (; e; e = e->parent)
        if (auto* g = e->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

namespace {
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
bool interactive(const Entity* e) {
    return e->GetComponent<Button>() || e->GetComponent<PointerHandler>() || e->GetComponent<InputField>() ||
           e->GetComponent<Slider>() || e->GetComponent<Joystick>();
}
}  // namespace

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
