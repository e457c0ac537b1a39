#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

// A frame's drawing, written down before anything is drawn. The window is cut
// into small cells; each cell gets a hash of the calls that touch it, in
// order. Only the cells whose hash differs from the last frame are drawn
// again (clipped to them): a monster that breathes costs its own few cells,
// and a frame in which nothing changed draws nothing and is not presented.
// The calls are the renderer's own: a clear, a filled box, a texture copy
// (textures never change once made), a list of triangles.
class DrawList {
  public:
    void Begin(int w, int h);
    void Clear(SDL_Color c);
    void Fill(const SDL_FRect& r, SDL_Color c, SDL_BlendMode blend);
    // Draws `tex` at its own size at `dst` (flipped as asked) with the colour,
    // alpha and blend mode the texture has now. `solid`, in the texture's
    // pixels, is a box of it that is fully opaque: drawn at full alpha and not
    // flipped, that part hides what lies under it as an unblended copy does.
    void Copy(SDL_Texture* tex, const SDL_Rect& dst, int flip = 0, const SDL_Rect* solid = nullptr);
    void Geometry(const SDL_Vertex* verts, int nverts, const int* indices, int nindices);
    // Later calls are clipped to `r` (or not at all).
    void SetClip(const SDL_Rect* r);

    // Draws what changed since the last Flush; false when nothing did. Where
    // the target keeps its pixels between frames (the software renderer),
    // only the changed cells are drawn, otherwise the whole frame.
    bool Flush(SDL_Renderer* sdl, bool keepsPixels);
    // The next Flush draws everything (the window was uncovered or resized).
    void Invalidate() { valid_ = false; }

    // The last Flush: cells drawn again and in how many boxes (tests, benchmarks).
    int redrawnCells() const { return redrawnCells_; }
    int redrawnBoxes() const { return int(boxes_.size()); }
    static constexpr int kCell = 16;

  private:
    enum class Kind : uint8_t { Clear, Fill, Copy, Geometry };
    struct Cmd {
        Kind kind;
        uint8_t flip = 0;
        bool clipped = false;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Color color{};  // draw colour, or the texture's colour and alpha
        SDL_Texture* tex = nullptr;
        SDL_Rect dst{};
        SDL_FRect fdst{};
        SDL_Rect clip{};
        SDL_Rect bounds{};  // every pixel the call may touch, inside the window
        SDL_Rect solid{};   // pixels it sets whatever was there (before the clip)
        int first = 0, count = 0, firstIndex = 0, indexCount = 0;
        uint64_t hash = 0;
    };
    void add(Cmd& c);
    void issue(SDL_Renderer* sdl, const Cmd& c, const SDL_Rect* box);
    static bool paintsOver(const Cmd& c);
    static bool covers(const Cmd& c, const SDL_Rect& box);
    uint64_t serialOf(SDL_Texture* tex);

    int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
    bool valid_ = false;
    bool clipped_ = false;
    SDL_Rect clip_{};
    std::vector<Cmd> cmds_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<uint64_t> cells_, shown_;  // this frame's hashes, and those on screen
    std::vector<SDL_Rect> boxes_, open_, next_;
    std::vector<uint8_t> dirty_;
    int redrawnCells_ = 0;
};
