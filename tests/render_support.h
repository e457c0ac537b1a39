#pragma once
// Drawing scenes in tests: a software renderer on a plain surface needs no
// video driver, and the pixels can be read back and counted.
#include <SDL.h>

#include <cstdint>
#include <vector>

// A software renderer on a plain surface: no video driver needed.
struct Surface {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Surface(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Surface() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<uint8_t> Read() const {
        std::vector<uint8_t> px(size_t(surface->w) * size_t(surface->h) * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), surface->w * 4);
        return px;
    }
};

struct Px {
    int r, g, b;
};
inline Px at(const std::vector<uint8_t>& px, int w, int x, int y) {
    size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// Counts pixels in a screen box (top-left origin) that pass a test.
template <class F>
int count(const std::vector<uint8_t>& px, int w, int x0, int y0, int x1, int y1, F pass) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pass(at(px, w, x, y))) ++n;
    return n;
}

inline bool red(Px p) {
    return p.r > 180 && p.g < 80 && p.b < 80;
}
inline bool light(Px p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
