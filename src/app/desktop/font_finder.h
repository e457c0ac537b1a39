#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

// A font file and the face inside it (collections hold several).
struct FontFace {
    std::string path;
    int index = 0;
    bool found() const { return !path.empty(); }
};

// The font for Chinese text: the override if it names a readable file, else
// WenQuanYi Micro Hei, else whatever fontconfig offers for zh-cn. Empty when none.
FontFace FindChineseFont(const std::string& override);

// The face to use in a file given by name: Noto CJK collections keep
// Simplified Chinese in face 2; "file.ttc#N" picks face N.
FontFace FaceForFile(const std::string& file);

// Maps the font file once and keeps one face per pixel size on top of that
// memory: a CJK collection is large, and every size reading it again from disk
// (or one face switching sizes, which drops its glyph cache) is slow.
class FontCache {
  public:
    explicit FontCache(FontFace face);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    bool usable() const { return face_.found() && !broken_; }
    const FontFace& face() const { return face_; }
    // Null when the font cannot be opened (logged once).
    TTF_Font* Get(int pixelSize);
    // Advance of one character at a pixel size, cached.
    int CharWidth(int pixelSize, std::string_view ch);
    // Times the font file was read from disk (once, or zero while nothing was drawn).
    int fileReads() const { return fileReads_; }

  private:
    FontFace face_;
    bool broken_ = false;
    bool ttfStarted_ = false;
    void* mapped_ = nullptr;
    size_t mappedSize_ = 0;
    int fileReads_ = 0;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, int> widths_;
};
