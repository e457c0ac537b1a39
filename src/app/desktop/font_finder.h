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

// Opens the face once and switches its pixel size as needed (opening a CJK
// collection is slow, and every size would otherwise open it again).
class FontCache {
  public:
    explicit FontCache(FontFace face);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    bool usable() const { return face_.found() && !broken_; }
    const FontFace& face() const { return face_; }
    // The font set to a pixel size; null when it cannot be opened (logged once).
    // The pointer stays the same: the size holds until the next Get.
    TTF_Font* Get(int pixelSize);
    // Advance of one character at a pixel size, cached.
    int CharWidth(int pixelSize, std::string_view ch);
    // Times the font file was opened (once, or zero while nothing was drawn).
    int opens() const { return opens_; }

  private:
    FontFace face_;
    bool broken_ = false;
    bool ttfStarted_ = false;
    TTF_Font* font_ = nullptr;
    int size_ = 0;
    int opens_ = 0;
    std::unordered_map<uint64_t, int> widths_;
};
