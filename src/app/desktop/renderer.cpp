#include "app/desktop/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/desktop/font_finder.h"
#include "app/desktop/text_layout.h"
#include "engine/physics2d.h"
#include "engine/scene.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// A thing that shows up after the first frame fades in over this long.
constexpr double kAppearSeconds = 0.3;
// Frame borders in reference pixels (a quarter of the 128-unit picture).
constexpr float kFrameBorder = 32;

Uint8 channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}
SDL_Color sdlColor(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
Color faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}
float luminance(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}
bool offScreen(const Rect& r, int w, int h) {
    return r.x + r.w < 0 || r.y + r.h < 0 || r.x > float(w) || r.y > float(h);
}
// Frames take the control's colour; other pictures keep their own.
bool isFrame(const std::string& name) {
    return name == "panel" || name == "button";
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, FontCache* fonts)
    : sdl_(sdl), fonts_(fonts), text_(sdl, fonts), art_(sdl) {
    // The software renderer draws into memory that stays as it was between
    // frames: there only what changed needs drawing again.
    SDL_RendererInfo info{};
    keepsPixels_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Renderer::~Renderer() {
    if (floor_) SDL_DestroyTexture(floor_);
}

void Renderer::FadeInWorld(float seconds) {
    fadeSeconds_ = seconds;
    fadeStart_ = std::nan("");  // starts at the next frame drawn
}

// ---- the lists ----

void Renderer::refresh(const Scene& scene) {
    if (scene.structureVersion() == seenVersion_) {
        if (scene.activityVersion() != seenActivity_) listShown(scene);
        return;
    }
    seenVersion_ = scene.structureVersion();
    controls_.clear();
    bodies_.clear();
    for (const Rigidbody2D* b : scene.bodies())
        if (!b->removed && b->entity) bodies_[b->entity] = b;
    auto bodyOf = [&](const Entity* e) -> const Rigidbody2D* {
        for (; e; e = e->parent)
            if (auto it = bodies_.find(e); it != bodies_.end()) return it->second;
        return nullptr;
    };

    std::unordered_map<const SpriteRenderer*, SpriteSlot> old;
    for (auto& s : sprites_) old[s.sprite] = s;
    sprites_.clear();
    cameras_.clear();
    worldCanvases_.clear();
    for (const Component* c : scene.components()) {
        if (c->removed || !c->entity || c->entity->inTemplate()) continue;
        if (auto* s = ComponentCast<const SpriteRenderer>(c)) {
            SpriteSlot slot;
            if (auto it = old.find(s); it != old.end()) slot = it->second;
            slot.sprite = s;
            slot.body = bodyOf(s->entity);
            slot.lively = s->entity->tag == "Player" || s->entity->tag == "Monster";
            sprites_.push_back(slot);
        } else if (auto* camera = ComponentCast<const Camera>(c)) {
            cameras_.push_back(camera);
        } else if (auto* canvas = ComponentCast<const Canvas>(c); canvas && c->entity->parent) {
            worldCanvases_.push_back({canvas, bodyOf(c->entity)});
        }
    }
    // Creation order breaks ties, as the components list is in creation order.
    sortSprites(scene);
}

void Renderer::sortSprites(const Scene& scene) {
    std::stable_sort(sprites_.begin(), sprites_.end(), [](const SpriteSlot& a, const SpriteSlot& b) {
        return a.sprite->sortingOrder < b.sprite->sortingOrder;
    });
    listShown(scene);
}

// Most sprites and world canvases belong to pooled objects, switched off: the
// frame looks only at those whose entity is on.
void Renderer::listShown(const Scene& scene) {
    // An order changed while switched off is put right before the sprite shows.
    for (size_t i = 1; i < sprites_.size(); ++i)
        if (sprites_[i].sprite->sortingOrder < sprites_[i - 1].sprite->sortingOrder) return sortSprites(scene);
    seenActivity_ = scene.activityVersion();
    shownSprites_.clear();
    for (SpriteSlot& slot : sprites_) {
        if (slot.sprite->entity->activeInHierarchy()) shownSprites_.push_back(&slot);
        else slot.shown = false;
    }
    shownCanvases_.clear();
    for (const WorldCanvas& wc : worldCanvases_)
        if (wc.canvas->entity->activeInHierarchy()) shownCanvases_.push_back(&wc);
}

const Renderer::Controls& Renderer::controlsOf(const Entity* e) {
    auto it = controls_.find(e);
    if (it != controls_.end()) return it->second;
    Controls c;
    for (auto& comp : e->components) {
        if (comp->removed) continue;
        const Component* p = comp.get();
        TakeFirst(c.image, p) || TakeFirst(c.slider, p) || TakeFirst(c.joystick, p) || TakeFirst(c.input, p) ||
            TakeFirst(c.text, p) || TakeFirst(c.group, p) || TakeFirst(c.canvas, p) || TakeFirst(c.rt, p) ||
            TakeFirst(c.fit, p);
    }
    return controls_.emplace(e, c).first->second;
}

// Where a moved body is drawn: between its last two physics positions, at the
// fraction of the step that has passed, so motion is smooth at any frame rate.
// Anything that moved it outside physics (a jump to a new floor) shows at once.
Vec3 Renderer::smoothed(const Entity* e, const Rigidbody2D* body) const {
    Vec3 p = e->position();
    if (!body || !body->stepped) return p;
    Vec3 at = body->entity->position();
    if (!(at == body->stepTo)) return p;
    float back = 1 - std::clamp(fraction_, 0.f, 1.f);
    return p + (body->stepFrom - body->stepTo) * back;
}

// ---- the frame ----

bool Renderer::Render(const Scene& scene, int w, int h, const InputField* focused, bool caretOn) {
    refresh(scene);
    list_.Begin(w, h);
    now_ = scene.time.unscaledTime;
    fraction_ = scene.physicsFraction();
    if (std::isnan(fadeStart_)) fadeStart_ = now_;

    // The interface is listed first: what an opaque panel covers is not drawn,
    // the world included when a panel fills the window.
    CanvasMapping map{w, h};
    rootCanvases_.clear();
    for (const Entity* r : scene.roots()) {
        if (!r->activeSelf || r->isTemplate || r->destroyed) continue;
        if (const Canvas* c = controlsOf(r).canvas) rootCanvases_.push_back({c->sortingOrder, r});
    }
    std::stable_sort(rootCanvases_.begin(), rootCanvases_.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    items_.clear();
    for (auto& [order, root] : rootCanvases_) listTree(root, 1, {}, map);
    bool worldHidden = hideCovered(map);

    if (worldHidden) {
        clearOnly();
        // Still seen as there: uncovered, the world shows at once, not fading in.
        for (SpriteSlot* shown : shownSprites_) {
            SpriteSlot& slot = *shown;
            bool on = slot.sprite->IsActiveAndEnabled();
            if (on && !slot.shown) slot.appearedAt = firstFrame_ ? -1e9 : now_;
            slot.shown = on;
        }
    } else
        drawWorld(scene, w, h);
    for (const Item& it : items_)
        if (!it.hidden) drawControls(*it.controls, it.alpha, it.screen, it.scale, focused, caretOn);

    bool drawn = list_.Flush(sdl_, keepsPixels_);
    text_.EndFrame();
    art_.EndFrame();
    firstFrame_ = false;
    return drawn;
}

// ---- world ----

void Renderer::clearOnly() {
    out_->Clear({0, 0, 0, 255});
}

void Renderer::drawWorld(const Scene& scene, int w, int h) {
    const Camera* camera = nullptr;
    for (const Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) {
            camera = c;
            break;
        }
    SDL_Color bg = camera ? sdlColor(camera->background) : SDL_Color{20, 18, 28, 255};
    out_->Clear(bg);
    if (!camera || camera->orthographicSize <= 0) return;

    WorldView view = ui::ViewOf(*camera, w, h);
    float ppu = view.ppu;
    // Looked up among the live bodies first: the followed entity may be gone.
    if (auto it = camera->follows ? bodies_.find(camera->follows) : bodies_.end(); it != bodies_.end()) {
        Vec3 d = smoothed(it->first, it->second) - it->first->position();
        view.eye = {view.eye.x + d.x, view.eye.y + d.y};
    }
    float t = float(scene.time.time);
    bool sorted = true;
    int lastOrder = std::numeric_limits<int>::min();
    size_t layered = floorLayer(view, bg);
    for (size_t i = 0; i < shownSprites_.size(); ++i) {
        SpriteSlot& slot = *shownSprites_[i];
        const SpriteRenderer* s = slot.sprite;
        if (s->sortingOrder < lastOrder) sorted = false;
        lastOrder = s->sortingOrder;
        if (i < layered) continue;
        if (!s->IsActiveAndEnabled()) {
            slot.shown = false;
            continue;
        }
        if (!slot.shown) {
            slot.shown = true;
            slot.appearedAt = firstFrame_ ? -1e9 : now_;
        }
        float appear = float(std::clamp((now_ - slot.appearedAt) / kAppearSeconds, 0.0, 1.0));
        float alpha = s->color.a * appear;
        if (alpha <= 0) continue;
        const Entity* e = s->entity;
        Vec3 p = smoothed(e, slot.body);
        float sw = s->size.x * e->localScale.x * ppu, sh = s->size.y * e->localScale.y * ppu;
        Vec2 at = view.ToScreen(p.x, p.y);
        float cx = at.x, cy = at.y;
        float reach = std::hypot(sw, sh) / 2;
        if (cx + reach < 0 || cy + reach < 0 || cx - reach > float(w) || cy - reach > float(h)) continue;
        // A slow breath, out of step from one creature to the next.
        float stretch = 0;
        if (slot.lively) {
            float phase = float((reinterpret_cast<uintptr_t>(s) >> 4) % 628) / 100.f;
            stretch = 0.045f * std::sin(t * 2 * kPi / 1.6f + phase);
        }
        drawSprite(slot, cx, cy, sw, sh, stretch, alpha);
    }
    if (!sorted) sortSprites(scene);  // an order changed at run time: sorted again for the next frame

    // Canvases that hang under world entities draw over the sprites, at their entity.
    for (const WorldCanvas* shown : shownCanvases_) {
        const WorldCanvas& wc = *shown;
        if (!wc.canvas->IsActiveAndEnabled()) continue;
        Vec3 p = smoothed(wc.canvas->entity, wc.body);
        CanvasMapping map{w, h};
        map.world = true;
        Vec2 origin = view.ToScreen(p.x, p.y);
        map.originX = origin.x;
        map.originY = origin.y;
        map.pixels = ppu / kWorldCanvasUnitsPerWorldUnit;
        // A world canvas is small: skip it when its centre is far outside the window.
        float margin = 4 * ppu;
        if (map.originX < -margin || map.originY < -margin || map.originX > float(w) + margin ||
            map.originY > float(h) + margin)
            continue;
        drawTree(wc.canvas->entity, 1, {}, map);
    }

    // A new floor rises out of the dark.
    if (fadeSeconds_ > 0) {
        float k = float((now_ - fadeStart_) / fadeSeconds_);
        if (k >= 1) {
            fadeSeconds_ = 0;
        } else {
            Color cover = camera->background;
            cover.a = 1 - std::max(0.f, k);
            fillRect({0, 0, float(w), float(h)}, cover);
        }
    }
}

namespace {
constexpr int kLayerPad = 2;
}  // namespace

size_t Renderer::floorLayer(const WorldView& view, SDL_Color bg) {
    // The still floor: the first sprites in drawing order that neither move
    // nor breathe (tiles, fog). Drawn once into a texture of their own, they
    // are one opaque copy a frame until one of them changes.
    size_t n = 0;
    while (n < shownSprites_.size() && !shownSprites_[n]->lively && !shownSprites_[n]->body) ++n;
    if (n < 2) return 0;
    float ppu = view.ppu;
    // Each sprite is compared with what the layer holds of it: no hashing of names.
    bool changed = floorPpu_ != ppu || !(floorBg_ == Color::Rgb(bg.r, bg.g, bg.b));
    if (floorStill_.size() != n) {
        floorStill_.assign(n, {});
        changed = true;
    }
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    bool fading = false;
    for (size_t i = 0; i < n; ++i) {
        SpriteSlot& slot = *shownSprites_[i];
        const SpriteRenderer* s = slot.sprite;
        Still& was = floorStill_[i];
        bool on = s->IsActiveAndEnabled();
        if (!on) {
            slot.shown = false;
            if (was.on || was.sprite != s) changed = true;
            was.on = false;
            was.sprite = s;
            continue;
        }
        if (!slot.shown) {
            slot.shown = true;
            slot.appearedAt = firstFrame_ ? -1e9 : now_;
        }
        if (now_ - slot.appearedAt < kAppearSeconds) fading = true;
        const Entity* e = s->entity;
        Vec3 p = e->position();
        float sw = s->size.x * e->localScale.x, sh = s->size.y * e->localScale.y;
        if (!was.on || was.sprite != s || !(was.at == p) || was.w != sw || was.h != sh || was.rotation != e->rotation ||
            was.shape != s->shape || !(was.color == s->color) || !(was.labelColor == s->labelColor) ||
            was.picture != s->sprite || was.label != s->label) {
            changed = true;
            was = {true, s, p, sw, sh, e->rotation, s->shape, s->color, s->labelColor, s->sprite, s->label};
        }
        if (s->color.a <= 0) continue;
        float reach = std::hypot(sw, sh) / 2;
        minX = std::min(minX, p.x - reach);
        maxX = std::max(maxX, p.x + reach);
        minY = std::min(minY, p.y - reach);
        maxY = std::max(maxY, p.y + reach);
    }
    if (changed) floorMade_ = false;
    if (fading) return 0;  // drawn one by one while something fades in
    if (minX > maxX) return n;  // nothing of it shows
    int lw = int(std::ceil((maxX - minX) * ppu)) + 2 * kLayerPad;
    int lh = int(std::ceil((maxY - minY) * ppu)) + 2 * kLayerPad;
    if (lw > 8192 || lh > 8192) return 0;
    if (!floor_ || !floorMade_) {
        if (floor_ && (floorW_ != lw || floorH_ != lh)) {
            SDL_DestroyTexture(floor_);
            floor_ = nullptr;
        }
        if (!floor_) floor_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, lw, lh);
        if (!floor_) return 0;
        floorW_ = lw;
        floorH_ = lh;
        floorMinX_ = minX;
        floorMaxY_ = maxY;
        SDL_SetTextureUserData(floor_, nullptr);  // new pixels: drawn again wherever it shows
        // Over the background, as on screen: the layer is opaque and copied as it is.
        layerList_.Begin(lw, lh);
        layerList_.Clear(bg);
        DrawList* screen = out_;
        out_ = &layerList_;
        for (size_t i = 0; i < n; ++i) {
            const SpriteSlot& slot = *shownSprites_[i];
            const SpriteRenderer* s = slot.sprite;
            if (!slot.shown || s->color.a <= 0) continue;
            const Entity* e = s->entity;
            Vec3 p = e->position();
            float sw = s->size.x * e->localScale.x * ppu, sh = s->size.y * e->localScale.y * ppu;
            drawSprite(slot, (p.x - minX) * ppu + kLayerPad, (maxY - p.y) * ppu + kLayerPad, sw, sh, 0,
                       s->color.a);
        }
        out_ = screen;
        SDL_Texture* target = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, floor_);
        layerList_.Invalidate();
        layerList_.Flush(sdl_, false);
        SDL_SetRenderTarget(sdl_, target);
        floorMade_ = true;
        floorPpu_ = ppu;
        floorBg_ = Color::Rgb(bg.r, bg.g, bg.b);
    }
    SDL_SetTextureBlendMode(floor_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(floor_, 255, 255, 255);
    SDL_SetTextureAlphaMod(floor_, 255);
    Vec2 at = view.ToScreen(floorMinX_, floorMaxY_);
    out_->Copy(floor_, {int(std::lround(at.x)) - kLayerPad, int(std::lround(at.y)) - kLayerPad, floorW_, floorH_});
    return n;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): position and size
void Renderer::drawSprite(const SpriteSlot& slot, float cx, float cy, float sw, float sh,
                          float stretch, float alpha) {
    const SpriteRenderer* s = slot.sprite;
    const Entity* e = s->entity;
    float aw = std::abs(sw), ah = std::abs(sh);
    // Breathing keeps the feet on the ground: taller and thinner, then back.
    float dw = aw * (1 - stretch * 0.6f), dh = ah * (1 + stretch);
    float dcy = cy + (ah - dh) / 2;
    if (!s->sprite.empty() && art_.Has(s->sprite)) {
        int flip = (sw < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sh < 0 ? SDL_FLIP_VERTICAL : 0);
        // Whole-pixel sizes: a breath passes through a handful of them, each
        // rasterised once, and every frame is a plain copy.
        int tw = std::max(1, int(std::lround(dw))), th = std::max(1, int(std::lround(dh)));
        Rect dst{cx - float(tw) / 2, cy + ah / 2 - float(th), float(tw), float(th)};
        if (stretch == 0) {
            // Edges rounded on their own, so neighbouring tiles meet without a seam.
            int x0 = int(std::lround(cx - aw / 2)), y0 = int(std::lround(cy - ah / 2));
            tw = std::max(1, int(std::lround(cx + aw / 2)) - x0);
            th = std::max(1, int(std::lround(cy + ah / 2)) - y0);
            dst = {float(x0), float(y0), float(tw), float(th)};
        }
        // A breath's sizes are all stretched from one picture, made at the first of them.
        int near = slot.lively ? int(std::ceil(0.1f * std::max(aw, ah))) : 0;
        if (drawPicture(s->sprite, dst, tw, th, Color::White(), alpha, e->rotation, flip, near)) return;
    }
    Color c = faded(s->color, alpha / std::max(s->color.a, 1e-6f));
    float rad = -e->rotation * kPi / 180;  // y down on screen
    switch (s->shape) {
        case SpriteShape::Rect:
            if (e->rotation == 0) {
                fillRect({cx - dw / 2, dcy - dh / 2, dw, dh}, c);
            } else {
                float cs = std::cos(rad), sn = std::sin(rad);
                auto at = [&](float dx, float dy) {
                    return SDL_FPoint{cx + dx * cs - dy * sn, dcy + dx * sn + dy * cs};
                };
                fillPolygon({at(-dw / 2, -dh / 2), at(dw / 2, -dh / 2), at(dw / 2, dh / 2),
                             at(-dw / 2, dh / 2)},
                            c);
            }
            break;
        case SpriteShape::Diamond: {
            if (e->rotation == 0 &&
                drawPicture("@diamond", {cx - dw / 2, dcy - dh / 2, dw, dh}, std::max(1, int(std::lround(dw))),
                            std::max(1, int(std::lround(dh))), c, c.a))
                break;
            float cs = std::cos(rad), sn = std::sin(rad);
            auto at = [&](float dx, float dy) {
                return SDL_FPoint{cx + dx * cs - dy * sn, dcy + dx * sn + dy * cs};
            };
            fillPolygon({at(0, -dh / 2), at(dw / 2, 0), at(0, dh / 2), at(-dw / 2, 0)}, c);
            break;
        }
        case SpriteShape::Circle:
            fillEllipse(cx, dcy, dw / 2, dh / 2, c);
            break;
    }
    if (!s->label.empty())
        drawLabel(&s->label, s->label, {cx - aw / 2, cy - ah / 2, aw, ah},
                  faded(s->labelColor, c.a));
}

// ---- UI ----

Placement Renderer::placementOf(const Entity* e, const Controls& c, const Placement& parent, float canvasW) {
    if (!e->parent) return {{0, 0, canvasW, kReferenceHeight}, 1};
    if (c.canvas) return ui::WorldCanvasPlacement(c.rt);
    return ui::PlacementIn(parent, c.rt, c.fit);
}

// World canvases are small and drawn as they are listed (labels over monsters).
void Renderer::drawTree(const Entity* e, float parentAlpha, const Placement& parent, const CanvasMapping& map) {
    if (!e->activeSelf || e->destroyed) return;
    const Controls& c = controlsOf(e);
    float alpha = parentAlpha * (c.group ? c.group->alpha : 1.f);
    if (alpha <= 0) return;  // nothing below a clear group shows either
    Placement placed = placementOf(e, c, parent, map.canvasWidth());
    if (c.draws()) {
        Rect screen = map.ToScreen(placed.rect);
        if (!offScreen(screen, map.screenW, map.screenH))
            drawControls(c, alpha, screen, map.scale() * placed.scale, nullptr, false);
    }
    for (const Entity* child : e->children) drawTree(child, alpha, placed, map);
}

void Renderer::listTree(const Entity* e, float parentAlpha, const Placement& parent, const CanvasMapping& map) {
    if (!e->activeSelf || e->destroyed) return;
    const Controls& c = controlsOf(e);
    float alpha = parentAlpha * (c.group ? c.group->alpha : 1.f);
    if (alpha <= 0) return;  // nothing below a clear group shows either
    Placement placed = placementOf(e, c, parent, map.canvasWidth());
    if (c.draws()) {
        Rect screen = map.ToScreen(placed.rect);
        if (!offScreen(screen, map.screenW, map.screenH))
            items_.push_back({e, &c, alpha, screen, false, map.scale() * placed.scale});
    }
    for (const Entity* child : e->children) listTree(child, alpha, placed, map);
}

bool Renderer::opaqueArea(const Item& it, float uiScale, Rect& out) {
    const Image* img = it.controls->image;
    if (!img || !img->enabled || it.alpha * img->color.a < 0.999f) return false;
    if (img->fillMethod != FillMethod::None && img->fillAmount < 1) return false;
    if (img->sprite == "circle") return false;
    if (img->sprite.empty() || !art_.Has(img->sprite)) {  // a plain filled box
        out = it.screen;
        return true;
    }
    if (!isFrame(img->sprite) || !art_.MiddleOpaque(img->sprite)) return false;
    // A frame's corners may be round: only the part inside its borders counts.
    float b = std::min({kFrameBorder * uiScale, it.screen.w / 2, it.screen.h / 2}) + 1;
    out = {it.screen.x + b, it.screen.y + b, it.screen.w - 2 * b, it.screen.h - 2 * b};
    return out.w > 0 && out.h > 0;
}

bool Renderer::hideCovered(const CanvasMapping& map) {
    occluders_.clear();
    auto inside = [](const Rect& r, const Rect& o) {
        return r.x >= o.x && r.y >= o.y && r.x + r.w <= o.x + o.w && r.y + r.h <= o.y + o.h;
    };
    // From the top down: each control is checked against the opaque ones above it.
    for (size_t i = items_.size(); i-- > 0;) {
        Item& it = items_[i];
        // A text that does not wrap may run past its box: never hide it by its box.
        bool spills = it.controls->text && !it.controls->text->wrap && !it.controls->text->bestFit;
        if (!spills)
            for (const Rect& o : occluders_)
                if (inside(it.screen, o)) {
                    it.hidden = true;
                    break;
                }
        Rect area;
        if (!it.hidden && opaqueArea(it, it.scale, area)) occluders_.push_back(area);
    }
    Rect window{0, 0, float(map.screenW), float(map.screenH)};
    for (const Rect& o : occluders_)
        if (inside(window, o)) return true;
    return false;
}

void Renderer::drawControls(const Controls& c, float alpha, const Rect& screen,
                            float scale, const InputField* focused, bool caretOn) {
    if (c.image && c.image->enabled) drawImage(*c.image, screen, alpha, scale);
    if (c.slider && c.slider->enabled) drawSlider(*c.slider, screen, alpha);
    if (c.joystick && c.joystick->enabled) drawJoystick(*c.joystick, screen, alpha);
    if (c.input && c.input->enabled)
        drawInputField(*c.input, screen, scale, alpha, c.input == focused && caretOn);
    if (const Text* t = c.text; t && t->enabled && !t->text.empty())
        drawText(t, t->text, t->color, alpha, screen, int(std::lround(t->fontSize * scale)),
                 t->alignment, t->wrap, true, t->bestFit);
}

void Renderer::drawImage(const Image& img, const Rect& screen, float alpha, float uiScale) {
    Rect r = screen;
    float fill = std::clamp(img.fillAmount, 0.f, 1.f);
    if (img.fillMethod == FillMethod::Horizontal) {
        r.w *= fill;  // grows from the left
    } else if (img.fillMethod == FillMethod::Vertical) {
        r.y += r.h * (1 - fill);  // grows from the bottom
        r.h *= fill;
    }
    Color c = faded(img.color, alpha);
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    // A filling frame would be made again at every step of its fill: frames
    // are for fixed boxes, a filling box is drawn plain.
    bool filling = img.fillMethod != FillMethod::None && fill < 1;
    if (!img.sprite.empty() && img.sprite != "circle" && !(filling && isFrame(img.sprite)) &&
        art_.Has(img.sprite)) {
        bool drawn = false;
        if (isFrame(img.sprite))
            drawn = drawFrame(img.sprite, r, c, img.color.a, kFrameBorder * uiScale);
        else  // a portrait: the picture fits its box and keeps its shape
            drawn = drawPicture(img.sprite, r, int(std::lround(r.w)), int(std::lround(r.h)),
                                Color::White(), c.a);
        if (drawn) return;
    }
    if (img.sprite == "circle")
        fillEllipse(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, c);
    else
        fillRect(r, c);
    if (!img.label.empty())
        drawLabel(&img.label, img.label, screen,
                  faded(luminance(img.color) > 0.6f ? Color::Black() : Color::White(), c.a));
}

bool Renderer::drawPicture(const std::string& name, const Rect& dst, int w, int h,
                           const Color& tint, float alpha, float angle, int flip, int near) {
    // Pictures turn in quarters (fog lies at random angles): each turn is made
    // once, so every frame is a plain copy.
    int turns = int(std::lround(-angle / 90));
    if (turns % 2 != 0) std::swap(w, h);
    bool opaque = false;
    SDL_Rect ink{0, 0, w, h};
    SDL_Texture* tex = art_.Get(name, w, h, &opaque, turns, &ink, near);
    if (!tex) return false;
    if (turns % 2 != 0) std::swap(w, h);
    if (flip & SDL_FLIP_HORIZONTAL) ink.x = w - ink.x - ink.w;  // the margins swap sides too
    if (flip & SDL_FLIP_VERTICAL) ink.y = h - ink.y - ink.h;
    Uint8 a = channel(alpha);
    if (a == 0) return true;
    SDL_SetTextureBlendMode(tex, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(tex, a);
    // Whole pixels at the texture's own size: the software renderer then copies
    // rows instead of resampling every pixel.
    SDL_Rect d{int(std::lround(dst.x + (dst.w - float(w)) / 2)) + ink.x,
               int(std::lround(dst.y + (dst.h - float(h)) / 2)) + ink.y, ink.w, ink.h};
    out_->Copy(tex, d, flip);
    return true;
}

bool Renderer::drawFrame(const std::string& name, const Rect& screen, const Color& tint,
                         float ownAlpha, float border) {
    int x0 = int(std::lround(screen.x)), y0 = int(std::lround(screen.y));
    int w = int(std::lround(screen.x + screen.w)) - x0, h = int(std::lround(screen.y + screen.h)) - y0;
    int b = int(std::lround(border));
    SDL_Color c = sdlColor(tint);
    // The control's own alpha is baked in; a fading group's alpha comes on top.
    Uint8 own = channel(ownAlpha);
    uint32_t rgba = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | own;
    SDL_Rect solid;
    SDL_Texture* tex = art_.Frame(name, w, h, b, rgba, &solid);
    if (!tex) return false;
    SDL_SetTextureAlphaMod(tex, own ? Uint8(std::min(255, c.a * 255 / own)) : 0);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    out_->Copy(tex, {x0, y0, w, h}, 0, &solid);
    return true;
}

void Renderer::drawSlider(const Slider& s, const Rect& screen, float alpha) {
    float t = std::clamp(s.normalizedValue(), 0.f, 1.f);
    Rect track{screen.x, screen.y + screen.h * 0.3f, screen.w, screen.h * 0.4f};
    fillRect(track, faded(Color::Rgb(60, 60, 72), alpha));
    fillRect({track.x, track.y, track.w * t, track.h}, faded(Color::Rgb(120, 200, 120), alpha));
    float hw = std::max(screen.h * 0.5f, 6.f);
    fillRect({screen.x + screen.w * t - hw / 2, screen.y, hw, screen.h},
             faded(Color::Rgb(235, 235, 235), alpha));
}

void Renderer::drawJoystick(const Joystick& j, const Rect& screen, float alpha) {
    float radius = std::min(screen.w, screen.h) / 2, knob = radius * 0.45f;
    float cx = screen.x + screen.w / 2, cy = screen.y + screen.h / 2;
    fillEllipse(cx, cy, radius, radius, faded(Color::Rgb(255, 255, 255, 60), alpha));
    float reach = radius - knob;
    fillEllipse(cx + std::clamp(j.Horizontal, -1.f, 1.f) * reach,
                cy - std::clamp(j.Vertical, -1.f, 1.f) * reach, knob, knob,
                faded(Color::Rgb(255, 255, 255, 170), alpha));
}

void Renderer::drawInputField(const InputField& f, const Rect& screen, float scale, float alpha,
                              bool caret) {
    fillRect(screen, faded(Color::Rgb(110, 110, 120), alpha));
    float border = std::max(1.f, 2 * scale);
    Rect inner{screen.x + border, screen.y + border, screen.w - 2 * border, screen.h - 2 * border};
    fillRect(inner, faded(Color::Rgb(240, 240, 240), alpha));

    int px = int(std::lround(std::min(screen.h * 0.55f, 40 * scale)));
    float pad = 10 * scale;
    bool empty = f.text.empty();
    const std::string& shown = empty ? f.placeholder : f.text;
    Color color = empty ? Color::Rgb(150, 150, 150) : Color::Rgb(20, 20, 20);
    float textW = 0;
    if (fonts_ && fonts_->usable())
        for (auto ch : text_layout::SplitChars(f.text)) textW += float(fonts_->CharWidth(px, ch));
    // Long input scrolls so the end, where the caret is, stays in view.
    float room = inner.w - 2 * pad;
    float shift = !empty && textW > room ? textW - room : 0;
    SDL_Rect clip{int(inner.x), int(inner.y), int(inner.w), int(inner.h)};
    out_->SetClip(&clip);
    if (!shown.empty())
        drawText(&f.text, shown, color, alpha,
                 {inner.x + pad - shift, inner.y, room + shift + 1, inner.h}, px,
                 TextAnchor::MiddleLeft, false, false);  // typed text shows as typed
    if (caret) {
        float x = inner.x + pad + (empty ? 0 : textW - shift);
        fillRect({x, inner.y + inner.h * 0.2f, std::max(1.f, 2 * scale), inner.h * 0.6f},
                 faded(Color::Black(), alpha));
    }
    out_->SetClip(nullptr);
}

void Renderer::drawText(const void* owner, const std::string& text, const Color& color,
                        float alpha, const Rect& screen, int pixelSize, TextAnchor anchor,
                        bool wrap, bool rich, bool fit) {
    const TextCache::Block* b = text_.Get(owner, text, pixelSize, color, screen, anchor, wrap, rich, fit);
    if (!b) return;
    Uint8 a = channel(alpha * color.a);
    if (a == 0) return;
    SDL_SetTextureAlphaMod(b->texture, a);
    out_->Copy(b->texture, {int(std::lround(screen.x + b->x)), int(std::lround(screen.y + b->y)), b->w, b->h});
}

void Renderer::drawLabel(const void* owner, const std::string& label, const Rect& screen,
                         const Color& color) {
    std::string ch = text_layout::FirstChar(label);
    int px = int(std::lround(std::min(screen.w, screen.h) * 0.6f));
    if (ch.empty() || px < 4) return;
    drawText(owner, ch, {color.r, color.g, color.b, 1}, color.a, screen, px,
             TextAnchor::MiddleCenter, false);
}

// ---- primitives ----

void Renderer::fillRect(const Rect& r, const Color& c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    SDL_Color s = sdlColor(c);
    // Opaque fills need no blending, which the software renderer would do anyway.
    out_->Fill({r.x, r.y, r.w, r.h}, s, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Renderer::fillPolygon(const std::vector<SDL_FPoint>& points, const Color& c) {
    if (c.a <= 0 || points.size() < 3) return;
    SDL_Color s = sdlColor(c);
    std::vector<SDL_Vertex> verts;
    verts.reserve(points.size());
    for (auto& p : points) verts.push_back({p, s, {0, 0}});
    std::vector<int> indices;  // a fan: every shape here is convex
    for (int i = 1; i + 1 < int(points.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    out_->Geometry(verts.data(), int(verts.size()), indices.data(), int(indices.size()));
}

void Renderer::fillEllipse(float cx, float cy, float rx, float ry, const Color& c) {
    if (rx <= 0 || ry <= 0 || c.a <= 0) return;
    // A generated circle picture, tinted: far cheaper than triangles in software.
    int w = std::max(1, int(std::lround(2 * rx))), h = std::max(1, int(std::lround(2 * ry)));
    if (drawPicture("@circle", {cx - rx, cy - ry, 2 * rx, 2 * ry}, w, h, c, c.a)) return;
    int segments = std::clamp(int(std::max(rx, ry) / 2), 12, 64);
    points_.clear();
    for (int i = 0; i < segments; ++i) {
        float t = 2 * kPi * float(i) / float(segments);
        points_.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    fillPolygon(points_, c);
}
