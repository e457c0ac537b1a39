#include "app/desktop/art_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/resources.h"

namespace {
// How far (in pixels, each way) a size may be from the last one rasterised and
// still be made from it; about 5 % of a tile at 720 lines.
constexpr int kNearPixels = 3;
// Frames a picture may go unused before it is freed (about ten seconds).
constexpr uint64_t kIdleFrames = 600;

// A picture that covers its whole box (only its anti-aliased rim is soft) is
// made fully opaque: then it is copied, not blended, which is several times
// faster on the software renderer. Anything with a real transparent part stays.
bool makeOpaqueIfCovering(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const Uint32 amask = s->format->Amask;
    const Uint32 half = (amask >> s->format->Ashift) / 2 << s->format->Ashift;
    bool covering = true;
    for (int y = 0; y < s->h && covering; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) < half) {
                covering = false;
                break;
            }
    }
    if (covering)
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) row[x] |= amask;
        }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return covering;
}
// The smallest box holding every pixel that is not fully clear (ARGB8888).
SDL_Rect inkedBox(SDL_Surface* s) {
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
}  // namespace

ArtCache::ArtCache(SDL_Renderer* sdl) : sdl_(sdl) {}

ArtCache::~ArtCache() {
    for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
    for (auto& [name, surface] : bases_) SDL_FreeSurface(surface);
    for (auto& [name, surface] : frameSources_) SDL_FreeSurface(surface);
}

const ArtCache::Source& ArtCache::source(const std::string& name) {
    auto it = sources_.find(name);
    if (it != sources_.end()) return it->second;
    Source src;
    // Generated white shapes, tinted when drawn: fast and smooth stand-ins.
    static const std::unordered_map<std::string, std::string> shapes = {
        {"@circle", "<circle cx='64' cy='64' r='64' fill='#fff'/>"},
        {"@diamond", "<path d='M64 0 L128 64 L64 128 L0 64 Z' fill='#fff'/>"},
    };
    if (auto shape = shapes.find(name); shape != shapes.end()) {
        src.bytes = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 128 128'>" + shape->second + "</svg>";
        src.ok = true;
        return sources_.emplace(name, std::move(src)).first->second;
    }
    // Names come from our own scene code; still, nothing may climb out of Art/.
    bool safe = !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
    if (safe) {
        std::ifstream in(Resources::PathOf("Art/" + name + ".svg"), std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            src.bytes = ss.str();
            src.ok = !src.bytes.empty();
        }
    }
    return sources_.emplace(name, std::move(src)).first->second;
}

bool ArtCache::Has(const std::string& name) {
    return source(name).ok;
}

bool ArtCache::MiddleOpaque(const std::string& name) {
    Source& src = const_cast<Source&>(source(name));
    if (!src.ok) return false;
    if (src.middleOpaque < 0) {
        src.middleOpaque = 0;
        if (SDL_Surface* s = rasterise(name, 64, 64)) {
            bool opaque = true;
            for (int y = 16; y < 48 && opaque; ++y) {
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 16; x < 48; ++x)
                    if ((row[x] >> 24) != 0xFF) {
                        opaque = false;
                        break;
                    }
            }
            src.middleOpaque = opaque ? 1 : 0;
            SDL_FreeSurface(s);
        }
    }
    return src.middleOpaque == 1;
}

SDL_Texture* ArtCache::lookup(const std::string& key, bool* opaque, SDL_Rect* ink, SDL_Rect* solid) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    it->second.lastUse = frame_;
    lru_.splice(lru_.begin(), lru_, it->second.use);
    if (opaque) *opaque = it->second.opaque;
    if (ink) *ink = {it->second.inkX, it->second.inkY, it->second.inkW, it->second.inkH};
    if (solid) *solid = {it->second.solidX, it->second.solidY, it->second.solidW, it->second.solidH};
    return it->second.texture;
}

SDL_Surface* ArtCache::rasterise(const std::string& name, int w, int h) {
    Source& src = const_cast<Source&>(source(name));
    if (!src.ok) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), int(src.bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        Log::Error("无法绘制图片 " + name + ": " + IMG_GetError());
        src.ok = false;  // said once; the generated shape stands in from now on
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb || (argb->w == w && argb->h == h)) return argb;
    // The loader keeps the picture's shape; a box a pixel off square (a rounded
    // tile) must still be covered edge to edge.
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (exact && SDL_SoftStretchLinear(argb, nullptr, exact, nullptr) != 0) {
        SDL_FreeSurface(exact);
        exact = nullptr;
    }
    SDL_FreeSurface(argb);
    return exact;
}

SDL_Texture* ArtCache::remember(const std::string& key, SDL_Surface* surface, bool* opaque,
                               bool mayBeOpaque, SDL_Rect* ink) {
    // The loader gives RGBA bytes; the renderers' own order (ARGB) blits far faster.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    Entry entry;
    entry.opaque = mayBeOpaque && makeOpaqueIfCovering(surface);
    entry.inkW = surface->w;
    entry.inkH = surface->h;
    if (!entry.opaque && ink) {
        SDL_Rect box = inkedBox(surface);
        if (box.w <= 0 || box.h <= 0) box = {0, 0, 1, 1};
        if (box.w < surface->w || box.h < surface->h) {
            SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (cut) {
                SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(surface, &box, cut, nullptr);
                SDL_FreeSurface(surface);
                surface = cut;
                entry.inkX = box.x;
                entry.inkY = box.y;
                entry.inkW = box.w;
                entry.inkH = box.h;
            }
        }
    }
    entry.texture = SDL_CreateTextureFromSurface(sdl_, surface);
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, entry.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    while (textures_.size() >= kMaxTextures) {
        auto old = textures_.find(lru_.back());
        SDL_DestroyTexture(old->second.texture);
        textures_.erase(old);
        lru_.pop_back();
    }
    lru_.push_front(key);
    entry.use = lru_.begin();
    entry.lastUse = frame_;
    if (opaque) *opaque = entry.opaque;
    if (ink) *ink = {entry.inkX, entry.inkY, entry.inkW, entry.inkH};
    return textures_.emplace(key, entry).first->second.texture;
}

namespace {
// A key's next part: a mark and a number (no formatting call: this runs for
// every picture drawn).
void appendNumber(std::string& key, char mark, uint32_t n) {
    char digits[11];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    key += mark;
    key.append(digits, size_t(end - digits));
}

// True when every pixel of `r` (inside the surface) is fully opaque.
bool allOpaque(const SDL_Surface* s, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = r.x; x < r.x + r.w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// An ARGB surface's fully opaque box grown from `from` (all opaque, or none is
// found): a side moves out a row or column at a time while that stays opaque.
SDL_Rect solidBox(const SDL_Surface* s, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0 || !allOpaque(s, r)) return {0, 0, 0, 0};
    for (bool grew = true; grew;) {
        grew = false;
        auto grow = [&](bool room, const SDL_Rect& strip, const SDL_Rect& bigger) {
            if (!room || !allOpaque(s, strip)) return;
            r = bigger;
            grew = true;
        };
        grow(r.y > 0, {r.x, r.y - 1, r.w, 1}, {r.x, r.y - 1, r.w, r.h + 1});
        grow(r.y + r.h < s->h, {r.x, r.y + r.h, r.w, 1}, {r.x, r.y, r.w, r.h + 1});
        grow(r.x > 0, {r.x - 1, r.y, 1, r.h}, {r.x - 1, r.y, r.w + 1, r.h});
        grow(r.x + r.w < s->w, {r.x + r.w, r.y, 1, r.h}, {r.x, r.y, r.w + 1, r.h});
    }
    return r;
}

// The picture turned clockwise by a quarter; a new surface.
SDL_Surface* turnedQuarter(SDL_Surface* src) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, src->h, src->w, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < src->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < src->w; ++x) {
            // (x, y) goes to (h - 1 - y, x).
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + x * out->pitch);
            dst[src->h - 1 - y] = row[x];
        }
    }
    return out;
}
}  // namespace

SDL_Texture* ArtCache::Get(const std::string& name, int w, int h, bool* opaque, int quarterTurns,
                           SDL_Rect* ink, int near) {
    if (w < 1 || h < 1 || w > 4096 || h > 4096) return nullptr;
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    // The key is built in a buffer kept from call to call: no allocation a frame.
    std::string& key = key_;
    key.assign(name);
    appendNumber(key, '@', unsigned(w));
    appendNumber(key, 'x', unsigned(h));
    if (quarterTurns) appendNumber(key, 'r', unsigned(quarterTurns));
    if (SDL_Texture* t = lookup(key, opaque, ink)) return t;
    bool odd = quarterTurns % 2 == 1;
    int rw = odd ? h : w, rh = odd ? w : h;
    SDL_Surface* surface = nullptr;
    // A size within a few pixels of the last one made (a tile one pixel wider,
    // a breath, a turn) comes from that picture: no second parse of the file.
    auto base = bases_.find(name);
    near = std::max(near, kNearPixels);
    if (base != bases_.end() && std::abs(base->second->w - rw) <= near && std::abs(base->second->h - rh) <= near) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, rw, rh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface && SDL_SoftStretchLinear(base->second, nullptr, surface, nullptr) != 0) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    if (!surface) {
        surface = rasterise(name, rw, rh);
        if (surface) {
            if (base != bases_.end()) SDL_FreeSurface(base->second);
            bases_[name] = SDL_DuplicateSurface(surface);
            if (!bases_[name]) bases_.erase(name);
        }
    }
    if (surface && quarterTurns) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = argb;
        for (int i = 0; surface && i < quarterTurns; ++i) {
            SDL_Surface* next = turnedQuarter(surface);
            SDL_FreeSurface(surface);
            surface = next;
        }
    }
    return surface ? remember(key, surface, opaque, true, ink) : nullptr;
}

SDL_Texture* ArtCache::Frame(const std::string& name, int w, int h, int border, uint32_t tintRgba,
                             SDL_Rect* solid) {
    if (solid) *solid = {0, 0, 0, 0};
    if (w < 1 || h < 1 || w > 4096 || h > 4096 || border < 1) return nullptr;
    border = std::min({border, w / 2, h / 2});
    if (border < 1) return nullptr;
    std::string& key = key_;
    key.assign(name);
    appendNumber(key, '#', unsigned(w));
    appendNumber(key, 'x', unsigned(h));
    appendNumber(key, '/', unsigned(border));
    appendNumber(key, '/', tintRgba);
    if (SDL_Texture* t = lookup(key, nullptr, nullptr, solid)) return t;
    // Every frame of one picture and border size is made from one rasterised copy.
    std::string sourceKey = name + '#' + std::to_string(border);
    if (frameSources_.size() >= 32 && !frameSources_.count(sourceKey)) {  // many window sizes went by
        for (auto& [key, surface] : frameSources_) SDL_FreeSurface(surface);
        frameSources_.clear();
    }
    SDL_Surface*& picture = frameSources_[sourceKey];
    if (!picture) {
        SDL_Surface* raw = rasterise(name, 4 * border, 4 * border);
        if (raw) picture = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        if (raw) SDL_FreeSurface(raw);
    }
    if (!picture) {
        frameSources_.erase(sourceKey);
        return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(picture, Uint8(tintRgba >> 24), Uint8(tintRgba >> 16), Uint8(tintRgba >> 8));
    SDL_SetSurfaceAlphaMod(picture, Uint8(tintRgba));
    int b = border;
    int xs[4] = {0, b, w - b, w}, ys[4] = {0, b, h - b, h}, src[4] = {0, b, 3 * b, 4 * b};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect s{src[i], src[j], src[i + 1] - src[i], src[j + 1] - src[j]};
            SDL_Rect d{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (d.w > 0 && d.h > 0) SDL_BlitScaled(picture, &s, out, &d);
        }
    // Never made opaque: a frame's rounded corners show what lies under them.
    // Its middle may hide what is under it, though.
    SDL_Rect inside = solidBox(out, {b, b, w - 2 * b, h - 2 * b});
    SDL_Texture* t = remember(key, out, nullptr, false);
    if (!t) return nullptr;
    Entry& made = textures_.find(key)->second;
    made.solidX = inside.x;
    made.solidY = inside.y;
    made.solidW = inside.w;
    made.solidH = inside.h;
    if (solid) *solid = inside;
    return t;
}

void ArtCache::EndFrame() {
    ++frame_;
    // The least recently used sit at the back: free those gone idle.
    while (!lru_.empty()) {
        auto it = textures_.find(lru_.back());
        if (frame_ - it->second.lastUse < kIdleFrames) break;
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
        lru_.pop_back();
    }
}
