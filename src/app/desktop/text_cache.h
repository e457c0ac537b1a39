#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui.h"

struct SDL_Renderer;
struct SDL_Texture;
class FontCache;

// A text block laid out and rasterised once, into one texture, and drawn as
// it is until something it depends on changes: the string, the pixel size, the
// colour or the box. Fading only changes the texture's alpha.
class TextCache {
  public:
    TextCache(SDL_Renderer* sdl, FontCache* fonts) : sdl_(sdl), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Block {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float x = 0, y = 0;  // top-left, from the box's top-left
    };
    // `owner` identifies the caller's control (a Text, a label); one block each.
    // `color` is the text's own colour (its alpha is left to the caller); `box`
    // in window pixels. Without `rich`, tags show as typed. With `fit`, the
    // text is one line, drawn smaller when it is wider than the box.
    const Block* Get(const void* owner, const std::string& text, int pixelSize, const Color& color,
                     const Rect& box, TextAnchor anchor, bool wrap, bool rich = true, bool fit = false);
    // The block last drawn for a control, or null (tests).
    const Block* Find(const void* owner) const {
        auto it = blocks_.find(owner);
        return it != blocks_.end() && it->second.shared ? &it->second.shared->block : nullptr;
    }
    // Call once a frame: blocks of controls not drawn for a while are freed.
    void EndFrame();

    size_t size() const { return blocks_.size(); }
    // Layouts made so far (a test sees that an unchanged text is not laid out again).
    uint64_t layouts() const { return layouts_; }
    static constexpr size_t kMaxBlocks = 512;

  private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        Color color;
        int boxW = 0, boxH = 0;
        TextAnchor anchor = TextAnchor::MiddleCenter;
        bool wrap = false;
        bool rich = true;  // colour tags apply
        bool fit = false;  // one line, shrunk to the box's width
        bool operator==(const Key&) const = default;
    };
    // A block may serve several controls showing the same (the monsters' "LV.1").
    struct Shared {
        Block block;
        ~Shared();
    };
    struct Entry {
        Key key;
        std::shared_ptr<Shared> shared;
        uint64_t lastUse = 0;
    };
    Block build(const Key& key);
    static std::string contentKey(const Key& key);
    void evictOldest();

    SDL_Renderer* sdl_;
    FontCache* fonts_;
    std::unordered_map<const void*, Entry> blocks_;
    std::unordered_map<std::string, std::weak_ptr<Shared>> byContent_;
    uint64_t frame_ = 0;
    uint64_t layouts_ = 0;
};
