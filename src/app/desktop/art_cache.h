#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

// Our pictures are SVG files under "Art/" in the game's data, rasterised at the
// size they are drawn so they stay sharp at every window size. One texture per
// name and pixel size; a resized window simply asks for new sizes and the old
// ones age out.
class ArtCache {
  public:
    explicit ArtCache(SDL_Renderer* sdl);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // True when "Art/<name>.svg" exists and parses; looked up once per name.
    bool Has(const std::string& name);
    // True when the middle of the picture (inside its 32-of-128 borders) is
    // fully opaque, so a frame of it hides what lies under its middle.
    bool MiddleOpaque(const std::string& name);
    // The picture at w x h pixels, or null. `opaque` tells whether every pixel
    // covers fully (then it is copied without blending, which is much faster).
    // `quarterTurns` turns the picture clockwise on screen, made once per turn:
    // turning while drawing is very slow on the software renderer.
    // `ink` gets the part of the w x h box the texture covers: clear margins are
    // cut off, as blending them costs as much as blending the picture.
    // `near` lets a size that far (in pixels, each way) from the last one
    // rasterised be stretched from it (a breath passes through a range of sizes).
    SDL_Texture* Get(const std::string& name, int w, int h, bool* opaque = nullptr,
                     int quarterTurns = 0, SDL_Rect* ink = nullptr, int near = 0);
    // A frame picture made up at w x h: its corners keep `border` pixels (the
    // outer quarter of the picture), its edges and middle stretch, and its
    // colours and alpha are multiplied by `tintRgba` (0xRRGGBBAA). Composed once
    // per size and tint, so drawing it is one plain copy. `solid` gets the
    // largest box found in it whose every pixel is fully opaque (empty if none):
    // copied at full alpha, the frame hides whatever lies under that box.
    SDL_Texture* Frame(const std::string& name, int w, int h, int border, uint32_t tintRgba,
                       SDL_Rect* solid = nullptr);
    // Call once a frame: pictures unused for a while are freed.
    void EndFrame();

    size_t cachedTextures() const { return textures_.size(); }
    static constexpr size_t kMaxTextures = 1024;

  private:
    struct Source {
        bool ok = false;
        int middleOpaque = -1;  // unknown until asked
        std::string bytes;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        int inkX = 0, inkY = 0, inkW = 0, inkH = 0;
        int solidX = 0, solidY = 0, solidW = 0, solidH = 0;
        uint64_t lastUse = 0;
        std::list<std::string>::iterator use;
    };
    const Source& source(const std::string& name);
    SDL_Surface* rasterise(const std::string& name, int w, int h);
    SDL_Texture* remember(const std::string& key, SDL_Surface* surface, bool* opaque,
                          bool mayBeOpaque = true, SDL_Rect* ink = nullptr);
    SDL_Texture* lookup(const std::string& key, bool* opaque, SDL_Rect* ink = nullptr, SDL_Rect* solid = nullptr);

    SDL_Renderer* sdl_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, SDL_Surface*> bases_;  // the last size rasterised, per name
    std::unordered_map<std::string, SDL_Surface*> frameSources_;  // frame pictures, per name and border
    std::unordered_map<std::string, Entry> textures_;
    std::list<std::string> lru_;  // most recently used first
    uint64_t frame_ = 0;
    std::string key_;  // the key being looked up
};
