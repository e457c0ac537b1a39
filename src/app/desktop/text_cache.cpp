#include "app/desktop/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/desktop/font_finder.h"
#include "app/desktop/text_layout.h"
#include "engine/rich_text.h"

namespace {
// Frames a block may go undrawn before it is freed (about five seconds).
constexpr uint64_t kIdleFrames = 300;
// The smallest a fitted text is drawn: below it nobody reads it anyway.
constexpr int kMinFitSize = 6;

Uint8 channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}
}  // namespace

TextCache::Shared::~Shared() {
    if (block.texture) SDL_DestroyTexture(block.texture);
}

TextCache::~TextCache() = default;

std::string TextCache::contentKey(const Key& k) {
    char tail[96];
    std::snprintf(tail, sizeof tail, "\x1f%d/%.4f/%.4f/%.4f/%d/%d/%d/%d/%d/%d", k.pixelSize, k.color.r, k.color.g,
                  k.color.b, k.boxW, k.boxH, int(k.anchor), k.wrap, k.rich, k.fit);
    return k.text + tail;
}

const TextCache::Block* TextCache::Get(const void* owner, const std::string& text, int pixelSize,
                                       const Color& color, const Rect& box, TextAnchor anchor,
                                       bool wrap, bool rich, bool fit) {
    if (!fonts_ || !fonts_->usable() || pixelSize < 1 || text.empty()) return nullptr;
    Color opaque{color.r, color.g, color.b, 1};
    int boxW = int(std::lround(box.w)), boxH = int(std::lround(box.h));
    auto it = blocks_.find(owner);
    // The usual case, without a copy of the string: the control shows what it showed.
    if (it != blocks_.end()) {
        const Key& k = it->second.key;
        if (k.pixelSize == pixelSize && k.boxW == boxW && k.boxH == boxH && k.anchor == anchor && k.wrap == wrap &&
            k.rich == rich && k.fit == fit && k.color == opaque && k.text == text) {
            it->second.lastUse = frame_;
            return it->second.shared->block.texture ? &it->second.shared->block : nullptr;
        }
    }
    Key key{text, pixelSize, opaque, boxW, boxH, anchor, wrap, rich, fit};
    if (it == blocks_.end()) {
        if (blocks_.size() >= kMaxBlocks) evictOldest();
        it = blocks_.emplace(owner, Entry{}).first;
    }
    it->second.key = key;
    it->second.lastUse = frame_;
    std::string content = contentKey(key);
    auto same = byContent_.find(content);
    std::shared_ptr<Shared> shared = same != byContent_.end() ? same->second.lock() : nullptr;
    if (!shared) {
        shared = std::make_shared<Shared>();
        shared->block = build(key);
        byContent_[content] = shared;
    }
    it->second.shared = std::move(shared);
    return it->second.shared->block.texture ? &it->second.shared->block : nullptr;
}

TextCache::Block TextCache::build(const Key& key) {
    ++layouts_;
    Block out;
    int size = key.pixelSize;
    TTF_Font* font = fonts_->Get(size);
    if (!font) return out;
    auto runs = key.rich ? ParseRichText(key.text, key.color)
                         : std::vector<TextRun>{{key.text, key.color, false}};
    auto measure = [&](std::string_view ch) { return float(fonts_->CharWidth(size, ch)); };
    // One pixel of slack: the rect was scaled and rounded, the font size too.
    bool wrap = key.wrap && !key.fit;
    auto lines = text_layout::Layout(runs, wrap ? float(key.boxW) + 1 : 0, measure);
    if (key.fit) {
        // A line too wide for its box is drawn smaller: about in proportion,
        // then a pixel at a time, since glyph advances round. No slack here:
        // the last glyph's ink may reach a pixel past its advance.
        auto widest = [&] {
            float w = 0;
            for (const auto& line : lines) w = std::max(w, line.width);
            return w;
        };
        for (float w = widest(); w > float(key.boxW) && size > kMinFitSize; w = widest()) {
            int scaled = int(std::floor(float(size) * float(key.boxW) / w));
            size = std::max(kMinFitSize, std::min(size - 1, scaled));
            lines = text_layout::Layout(runs, 0, measure);
        }
    }
    font = fonts_->Get(size);  // measuring may not move the size, but be sure
    float lineH = float(TTF_FontLineSkip(font));
    int row = int(key.anchor) / 3, col = int(key.anchor) % 3;
    // Lines that do not fit are cut: a bottom-aligned text (a log) keeps its
    // newest lines, a top-aligned one its first, a centred one its middle.
    size_t fit = size_t(std::max(1.f, std::floor((float(key.boxH) + 1) / lineH)));
    if (lines.size() > fit) {
        size_t extra = lines.size() - fit;
        size_t drop = row == 2 ? extra : row == 1 ? extra / 2 : 0;
        lines.erase(lines.begin(), lines.begin() + long(drop));
        lines.resize(fit);
    }
    float blockH = lineH * float(lines.size());
    float top = row == 0 ? 0 : row == 1 ? (float(key.boxH) - blockH) / 2 : float(key.boxH) - blockH;
    auto leftOf = [&](const text_layout::Line& line) {
        return col == 0 ? 0.f : col == 1 ? (float(key.boxW) - line.width) / 2 : float(key.boxW) - line.width;
    };
    // The block is only as big as the ink: transparent pixels cost as much to draw.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& line : lines) {
        if (line.pieces.empty()) continue;
        minX = std::min(minX, std::round(leftOf(line)));
        maxX = std::max(maxX, std::round(leftOf(line)) + line.width);
    }
    if (maxX <= minX) return out;

    struct Drawn {
        SDL_Surface* s;
        int x, y;
    };
    std::vector<Drawn> drawn;
    int right = 0, bottom = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        float left = std::round(leftOf(lines[i])) - minX;
        int y = int(std::round(lineH * float(i)));
        for (const auto& piece : lines[i].pieces) {
            SDL_Color c{channel(piece.color.r), channel(piece.color.g), channel(piece.color.b), 255};
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.text.c_str(), c);
            if (!s) continue;
            int x = int(std::lround(left + piece.x));
            drawn.push_back({s, x, y});
            right = std::max(right, x + s->w);
            bottom = std::max(bottom, y + s->h);
        }
    }
    if (drawn.empty()) return out;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, right, bottom, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block) {
        SDL_FillRect(block, nullptr, 0);
        for (auto& d : drawn) {
            // Straight copy: pieces sit side by side, and blending onto a clear
            // block would darken the glyphs' soft edges.
            SDL_SetSurfaceBlendMode(d.s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{d.x, d.y, d.s->w, d.s->h};
            SDL_BlitSurface(d.s, nullptr, block, &dst);
        }
        out.texture = SDL_CreateTextureFromSurface(sdl_, block);
        if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        out.w = block->w;
        out.h = block->h;
        out.x = minX;
        out.y = std::round(top);
        SDL_FreeSurface(block);
    }
    for (auto& d : drawn) SDL_FreeSurface(d.s);
    return out;
}

void TextCache::evictOldest() {
    auto oldest = blocks_.begin();
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest != blocks_.end()) blocks_.erase(oldest);
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60) return;  // a sweep a second is plenty
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (frame_ - it->second.lastUse > kIdleFrames)
            it = blocks_.erase(it);
        else
            ++it;
    }
    std::erase_if(byContent_, [](const auto& kv) { return kv.second.expired(); });
}
