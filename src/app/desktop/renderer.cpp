#include "app/desktop/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/desktop/font_finder.h"
#include "app/desktop/text_layout.h"
#include "engine/scene.h"

namespace {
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
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, FontCache* fonts) : sdl_(sdl), fonts_(fonts) {}

Renderer::~Renderer() {
    for (auto& [key, t] : textures_) SDL_DestroyTexture(t.texture);
}

void Renderer::Render(const Scene& scene, int w, int h, const InputField* focused, bool caretOn) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(sdl_, nullptr);
    drawWorld(scene, w, h);
    CanvasMapping map{w, h};
    for (const Entity* e : ui::DrawOrder(scene)) drawControl(e, map, focused, caretOn);
}

// ---- world ----

void Renderer::drawWorld(const Scene& scene, int w, int h) {
    const Camera* camera = nullptr;
    std::vector<const SpriteRenderer*> sprites;
    for (const Component* c : scene.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* cam = dynamic_cast<const Camera*>(c); cam && !camera) camera = cam;
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) sprites.push_back(s);
    }
    SDL_Color bg = camera ? sdlColor(camera->background) : SDL_Color{20, 18, 28, 255};
    SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(sdl_);
    if (!camera || (camera->orthographicSize <= 0 && camera->frame.w <= 0)) return;

    // Creation order breaks ties, as the components list is in creation order.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    WorldView view = ui::ViewOf(*camera, w, h);
    float ppu = view.ppu;
    for (const SpriteRenderer* s : sprites) {
        const Entity* e = s->entity;
        Vec3 p = e->position();
        float sw = s->size.x * e->localScale.x * ppu, sh = s->size.y * e->localScale.y * ppu;
        Vec2 at0 = view.ToScreen(p.x, p.y);
        float cx = at0.x, cy = at0.y;
        float reach = std::hypot(sw, sh) / 2;
        if (cx + reach < 0 || cy + reach < 0 || cx - reach > w || cy - reach > h) continue;
        float rad = -e->rotation * std::numbers::pi_v<float> / 180;  // y down on screen
        float cs = std::cos(rad), sn = std::sin(rad);
        auto at = [&](float dx, float dy) {
            return SDL_FPoint{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
        };
        switch (s->shape) {
            case SpriteShape::Rect:
                fillPolygon({at(-sw / 2, -sh / 2), at(sw / 2, -sh / 2), at(sw / 2, sh / 2),
                             at(-sw / 2, sh / 2)},
                            s->color);
                break;
            case SpriteShape::Diamond:
                fillPolygon({at(0, -sh / 2), at(sw / 2, 0), at(0, sh / 2), at(-sw / 2, 0)},
                            s->color);
                break;
            case SpriteShape::Circle:
                fillEllipse(cx, cy, std::abs(sw) / 2, std::abs(sh) / 2, s->color);
                break;
        }
        if (!s->label.empty())
            drawLabel(s->label,
                      {cx - std::abs(sw) / 2, cy - std::abs(sh) / 2, std::abs(sw), std::abs(sh)},
                      faded(s->labelColor, s->color.a));
    }

    // Canvases that hang under world entities draw over the sprites, at their entity.
    for (const Component* c : scene.components()) {
        auto* canvas = dynamic_cast<const Canvas*>(c);
        if (!canvas || !canvas->entity->parent || !c->IsActiveAndEnabled()) continue;
        Vec3 p = canvas->entity->position();
        CanvasMapping map{w, h};
        map.world = true;
        Vec2 origin = view.ToScreen(p.x, p.y);
        map.originX = origin.x;
        map.originY = origin.y;
        map.pixels = ppu / kWorldCanvasUnitsPerWorldUnit;
        std::vector<const Entity*> stack{canvas->entity};
        while (!stack.empty()) {
            const Entity* e = stack.back();
            stack.pop_back();
            if (!e->activeSelf || e->destroyed) continue;
            drawControl(e, map, nullptr, false);
            for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) stack.push_back(*it);
        }
    }
}

// ---- UI ----

void Renderer::drawControl(const Entity* e, const CanvasMapping& map, const InputField* focused,
                           bool caretOn) {
    float alpha = ui::AlphaOf(e);
    if (alpha <= 0) return;
    Placement placed = ui::PlacementOf(e, map.canvasWidth());
    Rect screen = map.ToScreen(placed.rect);
    float scale = map.scale() * placed.scale;
    if (auto* img = e->GetComponent<Image>(); img && img->enabled) drawImage(*img, screen, alpha);
    if (auto* s = e->GetComponent<Slider>(); s && s->enabled) drawSlider(*s, screen, alpha);
    if (auto* j = e->GetComponent<Joystick>(); j && j->enabled) drawJoystick(*j, screen, alpha);
    if (auto* f = e->GetComponent<InputField>(); f && f->enabled)
        drawInputField(*f, screen, scale, alpha, f == focused && caretOn);
    if (auto* t = e->GetComponent<Text>(); t && t->enabled && !t->text.empty()) {
        Color base = faded(t->color, alpha);
        auto runs = ParseRichText(t->text, base);
        for (auto& r : runs)
            if (r.colored) r.color.a *= base.a;
        drawText(runs, screen, int(std::lround(t->fontSize * scale)), t->alignment, t->wrap);
    }
}

void Renderer::drawImage(const Image& img, const Rect& screen, float alpha) {
    Rect r = screen;
    float fill = std::clamp(img.fillAmount, 0.f, 1.f);
    if (img.fillMethod == FillMethod::Horizontal) {
        r.w *= fill;  // grows from the left
    } else if (img.fillMethod == FillMethod::Vertical) {
        r.y += r.h * (1 - fill);  // grows from the bottom
        r.h *= fill;
    }
    Color c = faded(img.color, alpha);
    if (img.sprite == "circle")
        fillEllipse(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, c);
    else
        fillRect(r, c);
    if (!img.label.empty())
        drawLabel(img.label, screen,
                  faded(luminance(img.color) > 0.6f ? Color::Black() : Color::White(), c.a));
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
    std::string shown = empty ? f.placeholder : f.text;
    Color color = faded(empty ? Color::Rgb(150, 150, 150) : Color::Rgb(20, 20, 20), alpha);
    float textW = 0;
    if (fonts_ && fonts_->usable())
        for (auto ch : text_layout::SplitChars(f.text)) textW += float(fonts_->CharWidth(px, ch));
    // Long input scrolls so the end, where the caret is, stays in view.
    float room = inner.w - 2 * pad;
    float shift = !empty && textW > room ? textW - room : 0;
    SDL_Rect clip{int(inner.x), int(inner.y), int(inner.w), int(inner.h)};
    SDL_RenderSetClipRect(sdl_, &clip);
    if (!shown.empty())
        drawText({{shown, color, false}},
                 {inner.x + pad - shift, inner.y, room + shift + 1, inner.h}, px,
                 TextAnchor::MiddleLeft, false);
    if (caret) {
        float x = inner.x + pad + (empty ? 0 : textW - shift);
        fillRect({x, inner.y + inner.h * 0.2f, std::max(1.f, 2 * scale), inner.h * 0.6f},
                 faded(Color::Black(), alpha));
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::drawText(const std::vector<TextRun>& runs, const Rect& screen, int pixelSize,
                        TextAnchor anchor, bool wrap) {
    if (!fonts_ || pixelSize < 1) return;
    TTF_Font* font = fonts_->Get(pixelSize);
    if (!font) return;
    auto measure = [&](std::string_view ch) { return float(fonts_->CharWidth(pixelSize, ch)); };
    // One pixel of slack: the rect was scaled and rounded, the font size too.
    auto lines = text_layout::Layout(runs, wrap ? screen.w + 1 : 0, measure);
    float lineH = float(TTF_FontLineSkip(font));
    int a0 = int(anchor), row0 = a0 / 3;
    // Lines that do not fit are cut: a bottom-aligned text (a log) keeps its
    // newest lines, a top-aligned one its first, a centred one its middle.
    size_t fit = size_t(std::max(1.f, std::floor((screen.h + 1) / lineH)));
    if (lines.size() > fit) {
        size_t extra = lines.size() - fit;
        size_t drop = row0 == 2 ? extra : row0 == 1 ? extra / 2 : 0;
        lines.erase(lines.begin(), lines.begin() + long(drop));
        lines.resize(fit);
    }
    float blockH = lineH * float(lines.size());

    int a = int(anchor), col = a % 3, row = a / 3;
    float top = row == 0   ? screen.y
                : row == 1 ? screen.y + (screen.h - blockH) / 2
                           : screen.y + screen.h - blockH;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        float left = col == 0   ? screen.x
                     : col == 1 ? screen.x + (screen.w - line.width) / 2
                                : screen.x + screen.w - line.width;
        float y = std::round(top + lineH * float(i));
        for (const auto& piece : line.pieces) {
            const CachedText* t = textTexture(piece.text, pixelSize);
            if (!t) continue;
            SDL_Color c = sdlColor(piece.color);
            SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t->texture, c.a);
            SDL_Rect dst{int(std::lround(left + piece.x)), int(y), t->w, t->h};
            SDL_RenderCopy(sdl_, t->texture, nullptr, &dst);
        }
    }
}

void Renderer::drawLabel(const std::string& label, const Rect& screen, const Color& color) {
    std::string ch = text_layout::FirstChar(label);
    int px = int(std::lround(std::min(screen.w, screen.h) * 0.6f));
    if (ch.empty() || px < 4) return;
    drawText({{ch, color, false}}, screen, px, TextAnchor::MiddleCenter, false);
}

// ---- primitives ----

void Renderer::fillRect(const Rect& r, const Color& c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    SDL_Color s = sdlColor(c);
    SDL_SetRenderDrawColor(sdl_, s.r, s.g, s.b, s.a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(sdl_, &f);
}

void Renderer::fillPolygon(const std::vector<SDL_FPoint>& points, const Color& c) {
    if (c.a <= 0 || points.size() < 3) return;
    SDL_Color s = sdlColor(c);
    std::vector<SDL_Vertex> verts;
    for (auto& p : points) verts.push_back({p, s, {0, 0}});
    std::vector<int> indices;  // a fan: every shape here is convex
    for (int i = 1; i + 1 < int(points.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(sdl_, nullptr, verts.data(), int(verts.size()), indices.data(),
                       int(indices.size()));
}

void Renderer::fillEllipse(float cx, float cy, float rx, float ry, const Color& c) {
    if (rx <= 0 || ry <= 0) return;
    int segments = std::clamp(int(std::max(rx, ry) / 2), 12, 64);
    std::vector<SDL_FPoint> points;
    for (int i = 0; i < segments; ++i) {
        float t = 2 * std::numbers::pi_v<float> * float(i) / float(segments);
        points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    fillPolygon(points, c);
}

const Renderer::CachedText* Renderer::textTexture(const std::string& text, int pixelSize) {
    std::string key = std::to_string(pixelSize) + '\x1f' + text;
    if (auto it = textures_.find(key); it != textures_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.use);
        return &it->second;
    }
    TTF_Font* font = fonts_ ? fonts_->Get(pixelSize) : nullptr;
    if (!font || text.empty()) return nullptr;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl_, surface);
    CachedText entry{texture, surface->w, surface->h, {}};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    while (textures_.size() >= kMaxCachedTextures) {
        auto old = textures_.find(lru_.back());
        SDL_DestroyTexture(old->second.texture);
        textures_.erase(old);
        lru_.pop_back();
    }
    lru_.push_front(key);
    entry.use = lru_.begin();
    return &textures_.emplace(key, entry).first->second;
}
