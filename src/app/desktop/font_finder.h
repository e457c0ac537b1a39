#pragma once
#include <map>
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

// Opens the face at each pixel size on first use and keeps it.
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

  private:
    FontFace face_;
    bool broken_ = false;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, int> widths_;
};
