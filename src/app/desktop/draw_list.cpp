#include "app/desktop/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr uint64_t kEmptyCell = 0x9e3779b97f4a7c15ull;
// Over this share of cells changed, one whole frame is cheaper than many boxes.
constexpr float kWholeFrameShare = 0.6f;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 32);
}
template <class T>
uint64_t mixBytes(uint64_t h, const T& v) {
    static_assert(sizeof(T) % 4 == 0);
    uint32_t words[sizeof(T) / 4];
    std::memcpy(words, &v, sizeof(T));
    for (uint32_t w : words) h = mix(h, w);
    return h;
}
// A cell's hash takes the calls that touch it one after the other: a multiply
// and an add per cell and call (the calls' own hashes are mixed well). Odd, so
// a call that changes always changes the cell.
uint64_t stack(uint64_t cell, uint64_t call) { return cell * 0x9fb21c651e98df25ull + call; }
uint64_t colorBits(SDL_Color c) {
    return uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24;
}
// The pixels a float box or shape may touch: SDL rounds them its own way, so a
// pixel of margin on each side.
SDL_Rect around(float x0, float y0, float x1, float y1) {
    int ix = int(std::floor(x0)) - 1, iy = int(std::floor(y0)) - 1;
    return {ix, iy, int(std::ceil(x1)) + 1 - ix, int(std::ceil(y1)) + 1 - iy};
}
bool meet(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}
}  // namespace

void DrawList::Begin(int w, int h) {
    w_ = std::max(w, 1);
    h_ = std::max(h, 1);
    cols_ = (w_ + kCell - 1) / kCell;
    rows_ = (h_ + kCell - 1) / kCell;
    cmds_.clear();
    verts_.clear();
    indices_.clear();
    cells_.assign(size_t(cols_) * size_t(rows_), kEmptyCell);
    clipped_ = false;
}

uint64_t DrawList::serialOf(SDL_Texture* tex) {
    // A texture never changes once made, but a new one may get a freed one's
    // address: each gets a number of its own the first time it is drawn. One
    // count for every list: the floor layer's list and the window's share textures.
    static uint64_t nextSerial = 1;
    auto n = uint64_t(reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex)));
    if (n == 0) {
        n = nextSerial++;
        SDL_SetTextureUserData(tex, reinterpret_cast<void*>(uintptr_t(n)));
    }
    return n;
}

void DrawList::add(Cmd& c) {
    c.clipped = clipped_;
    c.clip = clip_;
    SDL_Rect window{0, 0, w_, h_};
    if (!meet(c.bounds, window, c.bounds)) return;
    if (c.clipped && !meet(c.bounds, c.clip, c.bounds)) return;
    uint64_t h = mix(uint64_t(c.kind), uint64_t(c.flip) | uint64_t(c.blend) << 8 | uint64_t(c.clipped) << 40);
    h = mix(h, colorBits(c.color));
    h = mixBytes(h, c.dst);
    h = mixBytes(h, c.fdst);
    if (c.clipped) h = mixBytes(h, c.clip);
    if (c.tex) h = mix(h, serialOf(c.tex));
    for (int i = 0; i < c.count; ++i) h = mixBytes(h, verts_[size_t(c.first + i)]);
    for (int i = 0; i < c.indexCount; ++i) h = mix(h, uint64_t(indices_[size_t(c.firstIndex + i)]));
    c.hash = h;
    int cx0 = c.bounds.x / kCell, cx1 = (c.bounds.x + c.bounds.w - 1) / kCell;
    int cy0 = c.bounds.y / kCell, cy1 = (c.bounds.y + c.bounds.h - 1) / kCell;
    // A cell this call paints over whole shows nothing of what came before it:
    // its hash starts again here (the clear, the floor layer, a panel's opaque
    // middle: a fill, not a hash).
    int ix0 = cx1 + 1, ix1 = cx1, iy0 = cy1 + 1, iy1 = cy1;
    if (SDL_Rect solid; paintsOver(c) && meet(c.solid, c.bounds, solid)) {
        auto inner = [](int from, int size, int end, int cells, int& i0, int& i1) {
            i0 = (from + kCell - 1) / kCell;
            i1 = from + size >= end ? cells - 1 : (from + size) / kCell - 1;
        };
        inner(solid.x, solid.w, w_, cols_, ix0, ix1);
        inner(solid.y, solid.h, h_, rows_, iy0, iy1);
    }
    uint64_t fresh = stack(kEmptyCell, h);
    for (int y = cy0; y <= cy1; ++y) {
        uint64_t* row = &cells_[size_t(y) * size_t(cols_)];
        if (y < iy0 || y > iy1 || ix0 > ix1) {
            for (int x = cx0; x <= cx1; ++x) row[x] = stack(row[x], h);
            continue;
        }
        for (int x = cx0; x < ix0; ++x) row[x] = stack(row[x], h);
        std::fill(row + ix0, row + ix1 + 1, fresh);
        for (int x = ix1 + 1; x <= cx1; ++x) row[x] = stack(row[x], h);
    }
    cmds_.push_back(c);
}

void DrawList::Clear(SDL_Color c) {
    Cmd cmd{Kind::Clear};
    c.a = 255;
    cmd.color = c;
    cmd.bounds = {0, 0, w_, h_};
    cmd.solid = cmd.bounds;
    // A clear ignores the clip box.
    bool was = clipped_;
    clipped_ = false;
    add(cmd);
    clipped_ = was;
}

void DrawList::Fill(const SDL_FRect& r, SDL_Color c, SDL_BlendMode blend) {
    Cmd cmd{Kind::Fill};
    cmd.color = c;
    cmd.blend = blend;
    cmd.fdst = r;
    cmd.bounds = around(r.x, r.y, r.x + r.w, r.y + r.h);
    add(cmd);
}

void DrawList::Copy(SDL_Texture* tex, const SDL_Rect& dst, int flip, const SDL_Rect* solid) {
    if (!tex || dst.w <= 0 || dst.h <= 0) return;
    Cmd cmd{Kind::Copy};
    cmd.tex = tex;
    cmd.flip = uint8_t(flip);
    SDL_GetTextureColorMod(tex, &cmd.color.r, &cmd.color.g, &cmd.color.b);
    SDL_GetTextureAlphaMod(tex, &cmd.color.a);
    SDL_GetTextureBlendMode(tex, &cmd.blend);
    cmd.dst = dst;
    cmd.bounds = dst;
    if (cmd.blend == SDL_BLENDMODE_NONE) {
        cmd.solid = dst;
    } else if (solid && flip == 0 && cmd.blend == SDL_BLENDMODE_BLEND && cmd.color.a == 255) {
        // Blending a fully opaque pixel at full alpha sets it: that part is as
        // good as an unblended copy.
        cmd.solid = {dst.x + solid->x, dst.y + solid->y, solid->w, solid->h};
    }
    add(cmd);
}

void DrawList::Geometry(const SDL_Vertex* verts, int nverts, const int* indices, int nindices) {
    if (nverts <= 0 || nindices <= 0) return;
    Cmd cmd{Kind::Geometry};
    cmd.first = int(verts_.size());
    cmd.count = nverts;
    cmd.firstIndex = int(indices_.size());
    cmd.indexCount = nindices;
    float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
    for (int i = 0; i < nverts; ++i) {
        verts_.push_back(verts[i]);
        x0 = std::min(x0, verts[i].position.x);
        x1 = std::max(x1, verts[i].position.x);
        y0 = std::min(y0, verts[i].position.y);
        y1 = std::max(y1, verts[i].position.y);
    }
    indices_.insert(indices_.end(), indices, indices + nindices);
    cmd.bounds = around(x0, y0, x1, y1);
    size_t before = cmds_.size();
    add(cmd);
    if (cmds_.size() == before) {  // wholly clipped: its points are not kept
        verts_.resize(size_t(cmd.first));
        indices_.resize(size_t(cmd.firstIndex));
    }
}

void DrawList::SetClip(const SDL_Rect* r) {
    clipped_ = r != nullptr;
    if (r) clip_ = *r;
}

// True when the call sets some pixels without reading what was there: a clear,
// an unblended copy, the opaque part of a copy (its `solid` box).
bool DrawList::paintsOver(const Cmd& c) {
    return c.solid.w > 0 && c.solid.h > 0;
}

// True when the call sets every pixel of `box` without reading what was there:
// a clear, or a copy whose solid box (and clip) hold it.
bool DrawList::covers(const Cmd& c, const SDL_Rect& box) {
    auto holds = [&](const SDL_Rect& r) {
        return r.x <= box.x && r.y <= box.y && r.x + r.w >= box.x + box.w && r.y + r.h >= box.y + box.h;
    };
    if (c.kind == Kind::Clear) return true;
    if (!paintsOver(c) || !holds(c.solid)) return false;
    return !c.clipped || holds(c.clip);
}

void DrawList::issue(SDL_Renderer* sdl, const Cmd& c, const SDL_Rect* box) {
    SDL_Rect clip;
    const SDL_Rect* use = nullptr;
    if (c.clipped && c.kind != Kind::Clear) {
        clip = c.clip;
        if (box && !meet(clip, *box, clip)) return;
        use = &clip;
    } else if (box) {
        use = box;
    }
    SDL_RenderSetClipRect(sdl, use);
    switch (c.kind) {
        case Kind::Clear:
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, 255);
            if (box) {  // a clear of the box alone: the same pixels
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(sdl, box);
            } else {
                SDL_RenderClear(sdl);
            }
            break;
        case Kind::Fill:
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_SetRenderDrawBlendMode(sdl, c.blend);
            SDL_RenderFillRectF(sdl, &c.fdst);
            break;
        case Kind::Copy:
            SDL_SetTextureColorMod(c.tex, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.tex, c.color.a);
            SDL_SetTextureBlendMode(c.tex, c.blend);
            if (c.flip == 0)
                SDL_RenderCopy(sdl, c.tex, nullptr, &c.dst);
            else
                SDL_RenderCopyEx(sdl, c.tex, nullptr, &c.dst, 0, nullptr, SDL_RendererFlip(c.flip));
            break;
        case Kind::Geometry:
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(sdl, nullptr, &verts_[size_t(c.first)], c.count, &indices_[size_t(c.firstIndex)],
                               c.indexCount);
            break;
    }
}

bool DrawList::Flush(SDL_Renderer* sdl, bool keepsPixels) {
    boxes_.clear();
    redrawnCells_ = 0;
    bool whole = !valid_ || shown_.size() != cells_.size() || !keepsPixels;
    if (valid_ && shown_.size() == cells_.size()) {
        dirty_.assign(cells_.size(), 0);
        int changed = 0;
        for (size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i] != shown_[i]) {
                dirty_[i] = 1;
                ++changed;
            }
        if (changed == 0) return false;
        if (float(changed) > kWholeFrameShare * float(cells_.size())) whole = true;
        // Triangles are drawn whole or not at all: clipped, their edges might
        // fall a pixel differently.
        for (const Cmd& c : cmds_) {
            if (whole) break;
            if (c.kind != Kind::Geometry) continue;
            int cx0 = c.bounds.x / kCell, cx1 = (c.bounds.x + c.bounds.w - 1) / kCell;
            int cy0 = c.bounds.y / kCell, cy1 = (c.bounds.y + c.bounds.h - 1) / kCell;
            for (int y = cy0; y <= cy1 && !whole; ++y)
                for (int x = cx0; x <= cx1; ++x)
                    if (dirty_[size_t(y) * size_t(cols_) + size_t(x)]) {
                        whole = true;
                        break;
                    }
        }
        if (!whole) {
            // Runs of changed cells along each row, joined with the same run in the row above.
            open_.clear();
            for (int y = 0; y < rows_; ++y) {
                next_.clear();
                for (int x = 0; x < cols_;) {
                    if (!dirty_[size_t(y) * size_t(cols_) + size_t(x)]) {
                        ++x;
                        continue;
                    }
                    int x0 = x;
                    while (x < cols_ && dirty_[size_t(y) * size_t(cols_) + size_t(x)]) ++x;
                    redrawnCells_ += x - x0;
                    SDL_Rect run{x0 * kCell, y * kCell, (x - x0) * kCell, kCell};
                    auto above = std::find_if(open_.begin(), open_.end(),
                                              [&](const SDL_Rect& b) { return b.x == run.x && b.w == run.w; });
                    if (above != open_.end()) {
                        run.y = above->y;
                        run.h = above->h + kCell;
                        open_.erase(above);
                    }
                    next_.push_back(run);
                }
                boxes_.insert(boxes_.end(), open_.begin(), open_.end());  // they end above this row
                open_.swap(next_);
            }
            boxes_.insert(boxes_.end(), open_.begin(), open_.end());
        }
    }
    SDL_Rect window{0, 0, w_, h_};
    if (whole) {
        boxes_.clear();
        redrawnCells_ = int(cells_.size());
        for (const Cmd& c : cmds_) issue(sdl, c, nullptr);
    } else {
        for (SDL_Rect& b : boxes_) {
            meet(b, window, b);
            // What lies under the last call that paints over the whole box is not drawn.
            size_t from = 0;
            for (size_t i = cmds_.size(); i-- > 0;)
                if (covers(cmds_[i], b)) {
                    from = i;
                    break;
                }
            for (size_t i = from; i < cmds_.size(); ++i) {
                SDL_Rect part;
                if (meet(cmds_[i].bounds, b, part)) issue(sdl, cmds_[i], &b);
            }
        }
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    shown_.swap(cells_);
    valid_ = true;
    return true;
}
