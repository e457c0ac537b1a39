#pragma once
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/canvas_mapping.h"
#include "engine/rich_text.h"
#include "engine/ui.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FPoint;
class FontCache;
class Scene;

// Draws a scene with an SDL renderer: the world through its camera, then the UI.
// Reads the scene only; works with a window's renderer or a software one.
class Renderer {
  public:
    // `fonts` may be null or unusable: then no text is drawn.
    Renderer(SDL_Renderer* sdl, FontCache* fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One whole frame into an output of w x h pixels (no present).
    // `focused` gets a caret when `caretOn`.
    void Render(const Scene& scene, int w, int h, const InputField* focused = nullptr,
                bool caretOn = true);

    size_t cachedTextures() const { return textures_.size(); }
    static constexpr size_t kMaxCachedTextures = 512;

  private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::list<std::string>::iterator use;
    };

    void drawWorld(const Scene& scene, int w, int h);
    void drawControl(const Entity* e, const CanvasMapping& map, const InputField* focused,
                     bool caretOn);
    void drawImage(const Image& img, const Rect& screen, float alpha);
    void drawSlider(const Slider& s, const Rect& screen, float alpha);
    void drawInputField(const InputField& f, const Rect& screen, float scale, float alpha,
                        bool caret);
    void drawJoystick(const Joystick& j, const Rect& screen, float alpha);
    // Runs carry their final colours, alpha included.
    void drawText(const std::vector<TextRun>& runs, const Rect& screen, int pixelSize,
                  TextAnchor anchor, bool wrap);
    // One character centred in a box (labels of pictures and sprites).
    void drawLabel(const std::string& label, const Rect& screen, const Color& color);

    void fillRect(const Rect& screen, const Color& c);
    void fillPolygon(const std::vector<SDL_FPoint>& points, const Color& c);
    void fillEllipse(float cx, float cy, float rx, float ry, const Color& c);
    // White text rendered once per string and size; tinted when drawn.
    const CachedText* textTexture(const std::string& text, int pixelSize);

    SDL_Renderer* sdl_;
    FontCache* fonts_;
    std::unordered_map<std::string, CachedText> textures_;
    std::list<std::string> lru_;  // most recently used first
};
