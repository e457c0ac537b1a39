#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/art_cache.h"
#include "app/desktop/canvas_mapping.h"
#include "app/desktop/draw_list.h"
#include "app/desktop/text_cache.h"
#include "engine/rich_text.h"
#include "engine/ui.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FPoint;
class FontCache;
class Scene;
class Rigidbody2D;

// Draws a scene with an SDL renderer: the world through its camera, then the UI.
// Reads the scene only; works with a window's renderer or a software one.
// It keeps its own lists of what it draws, rebuilt only when the scene's
// components change, and every text block is laid out once per change.
class Renderer {
  public:
    // `fonts` may be null or unusable: then no text is drawn.
    Renderer(SDL_Renderer* sdl, FontCache* fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame into an output of w x h pixels (no present): only what
    // changed since the last one is drawn. False when nothing did: then the
    // output holds the last frame still and needs no present.
    // `focused` gets a caret when `caretOn`.
    bool Render(const Scene& scene, int w, int h, const InputField* focused = nullptr,
                bool caretOn = true);
    // The next frame is drawn whole (the window was uncovered, or its pixels lost).
    void Invalidate() { list_.Invalidate(); }
    const DrawList& drawList() const { return list_; }
    // The floor layer is made again at the next frame (tests).
    void ForgetFloor() { floorMade_ = false; }
    // The world fades in from the background over a short time (a new floor).
    void FadeInWorld(float seconds = 0.4f);

    size_t cachedTextures() const { return text_.size() + art_.cachedTextures(); }
    static constexpr size_t kMaxCachedTextures = TextCache::kMaxBlocks + ArtCache::kMaxTextures;
    const TextCache& texts() const { return text_; }
    // Controls listed and left out as covered in the last frame (tests).
    size_t listedControls() const { return items_.size(); }
    size_t coveredControls() const {
        size_t n = 0;
        for (auto& it : items_) n += it.hidden;
        return n;
    }
    ArtCache& art() { return art_; }

  private:
    // What one entity shows, found once per change of the scene's components.
    struct Controls {
        const Image* image = nullptr;
        const Slider* slider = nullptr;
        const Joystick* joystick = nullptr;
        const InputField* input = nullptr;
        const Text* text = nullptr;
        const CanvasGroup* group = nullptr;
        const Canvas* canvas = nullptr;
        const RectTransform* rt = nullptr;
        const FitInParent* fit = nullptr;
        bool draws() const { return image || slider || joystick || input || text; }
    };
    struct SpriteSlot {
        const SpriteRenderer* sprite = nullptr;
        const Rigidbody2D* body = nullptr;  // its own or its nearest ancestor's
        bool lively = false;                // the slime and the monsters bob
        bool shown = false;
        double appearedAt = -1e9;
    };
    struct WorldCanvas {
        const Canvas* canvas = nullptr;
        const Rigidbody2D* body = nullptr;
    };

    void refresh(const Scene& scene);
    void listShown(const Scene& scene);
    void sortSprites(const Scene& scene);
    const Controls& controlsOf(const Entity* e);
    Vec3 smoothed(const Entity* e, const Rigidbody2D* body) const;

    void drawWorld(const Scene& scene, int w, int h);
    // Draws the leading still sprites as one layer; returns how many it covers (0: none).
    size_t floorLayer(const WorldView& view, SDL_Color bg);
    void drawTree(const Entity* e, float parentAlpha, const Placement& parent, const CanvasMapping& map);
    // One control of the interface in drawing order, where it lands on screen.
    struct Item {
        const Entity* entity;
        const Controls* controls;
        float alpha;
        Rect screen;
        bool hidden;
        float scale;  // of the interface and the fitted panels above it
    };
    // Placed as ui::PlacementOf places it, a step down from its parent's placement.
    Placement placementOf(const Entity* e, const Controls& c, const Placement& parent, float canvasW);
    void listTree(const Entity* e, float parentAlpha, const Placement& parent, const CanvasMapping& map);
    // Marks the controls an opaque one above covers; true when one covers the window.
    bool hideCovered(const CanvasMapping& map);
    bool opaqueArea(const Item& it, float uiScale, Rect& out);
    void clearOnly();
    void drawControls(const Controls& c, float alpha, const Rect& screen, float scale,
                      const InputField* focused, bool caretOn);
    void drawSprite(const SpriteSlot& slot, float cx, float cy, float sw, float sh, float stretch,
                    float alpha);
    void drawImage(const Image& img, const Rect& screen, float alpha, float uiScale);
    void drawSlider(const Slider& s, const Rect& screen, float alpha);
    void drawInputField(const InputField& f, const Rect& screen, float scale, float alpha,
                        bool caret);
    void drawJoystick(const Joystick& j, const Rect& screen, float alpha);
    void drawText(const void* owner, const std::string& text, const Color& color, float alpha,
                  const Rect& screen, int pixelSize, TextAnchor anchor, bool wrap,
                  bool rich = true, bool fit = false);
    // One character centred in a box (labels of generated pictures).
    void drawLabel(const void* owner, const std::string& label, const Rect& screen,
                   const Color& color);
    // A picture whose 32-of-128 borders keep their shape while the middle stretches.
    // `tint` carries the drawn alpha, `ownAlpha` the control's own part of it.
    bool drawFrame(const std::string& name, const Rect& screen, const Color& tint, float ownAlpha,
                   float border);
    bool drawPicture(const std::string& name, const Rect& dst, int w, int h, const Color& tint,
                     float alpha, float angle = 0, int flip = 0, int near = 0);

    void fillRect(const Rect& screen, const Color& c);
    void fillPolygon(const std::vector<SDL_FPoint>& points, const Color& c);
    void fillEllipse(float cx, float cy, float rx, float ry, const Color& c);

    SDL_Renderer* sdl_;
    FontCache* fonts_;
    TextCache text_;
    ArtCache art_;
    DrawList list_;
    DrawList* out_ = &list_;  // where drawing goes: the screen's list, or the floor layer's
    bool keepsPixels_ = false;
    // The still floor as one texture (floorLayer).
    DrawList layerList_;
    SDL_Texture* floor_ = nullptr;
    int floorW_ = 0, floorH_ = 0;
    float floorMinX_ = 0, floorMaxY_ = 0;
    // What the layer was made of, to tell when it must be made again.
    struct Still {
        bool on = false;
        const SpriteRenderer* sprite = nullptr;
        Vec3 at;
        float w = 0, h = 0, rotation = 0;
        SpriteShape shape = SpriteShape::Rect;
        Color color, labelColor;
        std::string picture, label;
    };
    std::vector<Still> floorStill_;
    float floorPpu_ = 0;
    Color floorBg_;
    bool floorMade_ = false;

    uint64_t seenVersion_ = ~uint64_t(0);
    bool firstFrame_ = true;
    std::vector<SpriteSlot> sprites_;  // by sorting order, then creation order
    std::vector<const Camera*> cameras_;
    std::vector<WorldCanvas> worldCanvases_;
    // The sprites and world canvases whose entity is on, in the same order.
    std::vector<SpriteSlot*> shownSprites_;
    std::vector<const WorldCanvas*> shownCanvases_;
    uint64_t seenActivity_ = ~uint64_t(0);
    std::unordered_map<const Entity*, const Rigidbody2D*> bodies_;
    std::unordered_map<const Entity*, Controls> controls_;
    std::vector<std::pair<int, const Entity*>> rootCanvases_;
    std::vector<SDL_FPoint> points_;  // scratch for shapes
    std::vector<Item> items_;         // this frame's interface
    std::vector<Rect> occluders_;
    double now_ = 0;
    float fraction_ = 0;
    float fadeSeconds_ = 0;
    double fadeStart_ = -1e9;
};
