/*
 * Turns pointer and key calls into actions on the scene's controls. A pointer that lands on a
 * usable entity gets a Press in presses_, which PointerMove drags and PointerUp or ReleaseAll
 * ends. Direction keys only set four flags; Update must run afterwards to carry them to the
 * direction buttons and joysticks. The focused field decides what keys mean: while there is one,
 * direction presses are ignored and text, Backspace and Paste go to it. Controls are held through
 * Watched and fetched again with get() at each use, with a null check.
 */
#include "app/desktop/input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/desktop/text_layout.h"
#include "engine/scene.h"

namespace {
// Controls under a non-interactable canvas group take no input.
bool interactable(const Entity* e) {
    // One group switched off anywhere from the entity up to its root is enough to block it,
    // whatever nearer groups say. Null counts as blocked.
    if (!e || !e->activeInHierarchy()) return false;
    for (; e; e = e->parent)
        if (auto* g = e->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

template <class T>
T* usable(Entity* e) {
    T* c = e->GetComponent<T>();
    return c && c->enabled ? c : nullptr;
}
}  // namespace

void InputRouter::PointerDown(Scene& scene, float canvasW, int64_t pointer, float x, float y) {
    if (auto it = presses_.find(pointer); it != presses_.end()) {
        cancel(it->second);  // a lost release must not leave a press behind
        presses_.erase(it);
    }
    Entity* hit = ui::HitTest(scene, canvasW, x, y);
    // A blocked control still absorbs the press: nothing beneath it is tried, and the press ends
    // editing like one on empty space.
    if (hit && !interactable(hit)) hit = nullptr;

    InputField* field = hit ? usable<InputField>(hit) : nullptr;
    Button* submit = hit ? usable<Button>(hit) : nullptr;
    // Must come before the new focus is set, as endEdit clears focus_ and reports the old field's
    // text. A button with keepsFocus leaves the edit running.
    if (focus_.get() && focus_.get() != field && !(submit && submit->keepsFocus)) endEdit();
    if (field) focus_ = Watched<InputField>(field);
    if (!hit) return;

    Press p;
    p.canvasW = canvasW;
    p.button = Watched<Button>(usable<Button>(hit));
    p.slider = Watched<Slider>(usable<Slider>(hit));
    p.joystick = Watched<Joystick>(usable<Joystick>(hit));
    if (auto* h = usable<PointerHandler>(hit)) {
        p.handler = Watched<PointerHandler>(h);
        if (h->onPointerDown) h->onPointerDown();
    }
    // Applied at once, so a slider or joystick jumps to the pressed point without waiting for a
    // move.
    drag(p, x, y);
    presses_[pointer] = std::move(p);
}

void InputRouter::PointerMove(Scene&, float canvasW, int64_t pointer, float x, float y) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    // The width may change during a press, and drag needs the current one to find the control's
    // rectangle.
    it->second.canvasW = canvasW;
    drag(it->second, x, y);
}

void InputRouter::PointerUp(Scene& scene, float canvasW, int64_t pointer, float x, float y) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    // Taken out of the map before callbacks run, so one that changes presses_ cannot invalidate
    // the iterator in use here.
    Press p = std::move(it->second);
    presses_.erase(it);
    // Runs wherever the release happens, so the handler gets its onPointerUp even if the pointer
    // has slid off; only the click depends on the position.
    cancel(p);
    // A click is a press and a release on the same button.
    if (auto* b = p.button.get(); b && ui::HitTest(scene, canvasW, x, y) == b->entity) b->Click();
}

namespace {
// Drawing order: a later entity lies above an earlier one.
void buttonsInDrawingOrder(Entity* e, std::vector<Button*>& out) {
    // An inactive entity hides its whole subtree, so its children are not visited.
    if (!e->activeSelf) return;
    if (auto* b = usable<Button>(e)) out.push_back(b);
    for (Entity* child : e->children) buttonsInDrawingOrder(child, out);
}
std::vector<Button*> buttonsInDrawingOrder(const Scene& scene) {
    std::vector<Button*> out;
    for (Entity* root : scene.roots()) buttonsInDrawingOrder(root, out);
    return out;
}
// What a press at the button's centre would reach: nothing covers it.
bool reachable(const Scene& scene, float canvasW, const Button* b) {
    Rect r = ui::RectOf(b->entity, canvasW);
    return interactable(b->entity) && ui::HitTest(scene, canvasW, r.x + r.w / 2, r.y + r.h / 2) == b->entity;
}
}  // namespace

// Searches from the topmost button down for an operation that begins with "关闭" (close), and clicks
// at most one. Covered buttons are passed over.
bool InputRouter::CloseTopPanel(Scene& scene, float canvasW) {
    std::vector<Button*> buttons = buttonsInDrawingOrder(scene);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if ((*it)->operation.starts_with("关闭") && reachable(scene, canvasW, *it)) return (*it)->Click();
    return false;
}

// False when no matching button can be reached, which lets the caller try another operation on the
// same key.
bool InputRouter::ClickShown(Scene& scene, float canvasW, const std::string& operation) {
    for (Button* b : buttonsInDrawingOrder(scene))
        if (b->operation == operation && reachable(scene, canvasW, b)) return b->Click();
    return false;
}

// Ends a press without clicking: the joystick returns to its centre and the handler gets its
// release.
void InputRouter::cancel(Press& p) {
    if (auto* j = p.joystick.get()) j->Horizontal = j->Vertical = 0;
    if (auto* h = p.handler.get(); h && h->onPointerUp) h->onPointerUp();
}

void InputRouter::drag(Press& p, float x, float y) {
    if (auto* s = p.slider.get()) {
        Rect r = ui::RectOf(s->entity, p.canvasW);
        // For a slider at x = 100, 200 wide, a pointer at 150 gives t = 0.25; with a range of 0 to
        // 10 the value is 2.5. Positions past the ends are clamped, and a zero width gives
        // minValue.
        float t = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.f, 1.f) : 0.f;
        s->SetValue(s->minValue + t * (s->maxValue - s->minValue));
    }
    if (auto* j = p.joystick.get()) {
        Rect r = ui::RectOf(j->entity, p.canvasW);
        float radius = std::min(r.w, r.h) / 2;
        if (radius <= 0) return;
        // For a 100 by 100 base at the origin, a pointer at (110, 130) gives (1.2, 1.6) with
        // length 2, which is cut to (0.6, 0.8).
        float dx = (x - (r.x + r.w / 2)) / radius, dy = (y - (r.y + r.h / 2)) / radius;
        float len = std::sqrt(dx * dx + dy * dy);
        if (len > 1) dx /= len, dy /= len;  // the knob stays inside the base
        j->Horizontal = dx;
        j->Vertical = dy;
    }
}

// Lets Update leave alone a joystick that a pointer is holding.
bool InputRouter::dragging(const Joystick* j) const {
    for (auto& [id, p] : presses_)
        if (p.joystick.get() == j) return true;
    return false;
}

void InputRouter::KeyDown(Scene& scene, Key key) {
    InputField* field = focus_.get();
    switch (key) {
        case Key::Left:
            if (!field) left_ = true;
            break;
        case Key::Right:
            if (!field) right_ = true;
            break;
        case Key::Up:
            if (!field) up_ = true;
            break;
        case Key::Down:
            if (!field) down_ = true;
            break;
        case Key::Backspace:
            if (field && !field->text.empty()) {
                // Edited as a copy and set whole; PopLastChar is used because a UTF-8 character
                // may take several bytes.
                std::string t = field->text;
                text_layout::PopLastChar(t);
                field->SetText(t);
            }
            break;
        case Key::Enter:
            endEdit();
            break;
        case Key::Paste:
            if (field) {
                std::string clip =
                    scene.services().clipboard ? scene.services().clipboard->GetText() : "";
                // A field holds one line, so pasting "a", a line break and "b" gives "ab".
                std::erase_if(clip, [](char c) { return c == '\n' || c == '\r'; });
                append(clip);
            }
            break;
    }
}

// Focus is not checked here: a key held when a field gained focus must still clear its flag, or
// the player would walk on afterwards.
void InputRouter::KeyUp(Scene&, Key key) {
    switch (key) {
        case Key::Left:
            left_ = false;
            break;
        case Key::Right:
            right_ = false;
            break;
        case Key::Up:
            up_ = false;
            break;
        case Key::Down:
            down_ = false;
            break;
        default:
            break;
    }
}

void InputRouter::TextInput(const std::string& utf8) {
    append(utf8);
}

void InputRouter::append(const std::string& utf8) {
    InputField* field = focus_.get();
    if (!field || utf8.empty()) return;
    std::string t = field->text;
    for (auto ch : text_layout::SplitChars(utf8)) {
        // The limit counts characters, not bytes, and zero or less means none. With a limit of 5
        // and 4 characters present, pasting 3 adds only the first.
        if (field->characterLimit > 0 && int(text_layout::CountChars(t)) >= field->characterLimit)
            break;
        t += ch;
    }
    if (t != field->text) field->SetText(t);
}

void InputRouter::endEdit() {
    InputField* field = focus_.get();
    // Cleared before the callback, so a callback that sets focus or ends editing again does not
    // meet the old field.
    focus_ = {};
    if (field && field->onEndEdit) field->onEndEdit(field->text);
}

// Collects the handlers and joysticks again only when the scene's structure version has changed,
// which spares Update a full walk each time.
void InputRouter::refresh(Scene& scene) {
    if (scene.structureVersion() == seenVersion_) return;
    seenVersion_ = scene.structureVersion();
    handlers_.clear();
    sticks_.clear();
    for (auto* c : scene.components()) {
        if (auto* p = ComponentCast<PointerHandler>(c)) handlers_.push_back(p);
        if (auto* j = ComponentCast<Joystick>(c)) sticks_.push_back(j);
    }
}

void InputRouter::Update(Scene& scene, float canvasW) {
    refresh(scene);
    // A field whose panel was put away keeps no focus: the keys walk again.
    if (InputField* f = focus_.get(); f && !f->IsActiveAndEnabled()) endEdit();
    // Opposite keys cancel out: left and right together give 0.
    float h = float(right_) - float(left_), v = float(up_) - float(down_);
    bool held = h != 0 || v != 0;
    auto reachable = [&](const Entity* e) {
        // Without a canvas width no rectangle can be tested, so everything counts as reachable.
        if (canvasW <= 0) return true;
        Rect r = ui::RectOf(e, canvasW);
        return ui::HitTest(scene, canvasW, r.x + r.w / 2, r.y + r.h / 2) == e;
    };
    // Direction buttons answer their keys as if pressed and released by a finger.
    for (PointerHandler* p : handlers_) {
        // An earlier callback in this loop may have removed the component since the list was
        // built.
        if (p->removed || p->key.empty()) continue;
        bool want = p->IsActiveAndEnabled() && ((p->key == "up" && up_) || (p->key == "down" && down_) ||
                                                (p->key == "left" && left_) || (p->key == "right" && right_)) &&
                    reachable(p->entity);
        // Only changes fire. A button that gets covered or disabled while its key is down
        // therefore receives its release here.
        if (want == p->keyHeld) continue;
        p->keyHeld = want;
        // A copy, so a callback that replaces the handler's function does not destroy the one
        // running.
        auto fn = want ? p->onPointerDown : p->onPointerUp;
        if (fn) fn();
    }
    // After the last key is released one more pass runs to centre the sticks; from then on they
    // are left alone.
    if (!held && !keysDriving_) return;
    // Diagonals behave like a stick pushed to the rim.
    float len = std::sqrt(h * h + v * v);
    // Up and right together have length 1.414, so each axis becomes about 0.707.
    if (len > 1) h /= len, v /= len;
    for (Joystick* j : sticks_) {
        if (j->removed || !j->IsActiveAndEnabled() || dragging(j)) continue;
        bool reach = !held || reachable(j->entity);
        j->Horizontal = reach ? h : 0;
        j->Vertical = reach ? v : 0;
    }
    keysDriving_ = held;
}

void InputRouter::ReleaseAll(Scene& scene) {
    // Moved out first, so callbacks run by cancel cannot disturb the loop; the clear is needed
    // because a moved-from map has no guaranteed content.
    auto presses = std::move(presses_);
    presses_.clear();
    for (auto& [id, p] : presses) cancel(p);
    left_ = right_ = up_ = down_ = false;
    // With the flags now down, this releases the direction buttons held by keys and centres the
    // sticks the keys were driving.
    Update(scene);
}
