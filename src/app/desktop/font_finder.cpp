/*
 * Chooses a font file for Chinese text and hands out opened faces and character widths from it.
 * The search yields a path and a face index, with an empty path when nothing fits. FontCache takes
 * that result, starts SDL_ttf, maps the file at the first request and opens further sizes over the
 * same memory. A failure to start, read or open marks the cache as broken, after which Get returns
 * null at once and widths not yet cached come out as 0.
 */
#include "app/desktop/font_finder.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/log.h"

namespace {
constexpr const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool readable(const std::string& path) {
    std::error_code ec;
    // The error_code form gives false for a missing or forbidden path instead of throwing. Whether
    // the file can be opened shows later, in FontCache::Get.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

FontFace fromFontconfig() {
    FontFace out;
    if (!FcInit()) return out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // Fontconfig needs the configured rules and the defaults filled into the pattern before it can
    // match properly.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        FcLangSet* langs = nullptr;
        // A best match without Chinese (DejaVu on a bare system) is no match.
        bool chinese = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                       FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) !=
                           FcLangDifferentLang;
        if (chinese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The file string belongs to the match, so it is copied into the result before the
            // match is destroyed. The index stays 0 if the match has none.
            out = {reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
}
}  // namespace

FontFace FaceForFile(const std::string& file) {
    FontFace face{file, 0};
    // "a.ttc#3" gives path "a.ttc" and face 3. With nothing or a non-digit after the last '#', as
    // in "a#b.ttc", the '#' stays part of the file name.
    if (auto hash = file.rfind('#');
        hash != std::string::npos && hash + 1 < file.size() &&
        std::all_of(file.begin() + long(hash) + 1, file.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; })) {
        face.path = file.substr(0, hash);
        face.index = std::stoi(file.substr(hash + 1));
        return face;
    }
    // Only the file name is searched, so a folder with such a name does not pick face 2. Files
    // that are not .ttc keep face 0.
    std::string name = std::filesystem::path(file).filename().string();
    if (name.find("NotoSansCJK") != std::string::npos ||
        name.find("NotoSerifCJK") != std::string::npos)
        if (name.ends_with(".ttc")) face.index = 2;
    return face;
}

FontFace FindChineseFont(const std::string& override) {
    if (!override.empty()) {
        FontFace face = FaceForFile(override);
        // Checked after the split, because the "#N" suffix is not part of the path on disk. A
        // failed override is logged and the search goes on.
        if (readable(face.path)) return face;
        Log::Error("找不到字体文件: " + override);
    }
    if (readable(kMicroHei)) return {kMicroHei, 0};
    FontFace face = fromFontconfig();
    if (!face.found()) Log::Error("找不到中文字体，文字将不会显示");
    return face;
}

FontCache::FontCache(FontFace face) : face_(std::move(face)) {
    if (!face_.found()) return;
    if (TTF_Init() != 0) {
        Log::Error(std::string("字体库无法启动: ") + TTF_GetError());
        broken_ = true;
        return;
    }
    ttfStarted_ = true;
}

FontCache::~FontCache() {
    // The faces read from the mapped file, so they are closed first, then the library, and the
    // mapping goes last.
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
    if (mapped_) ::munmap(mapped_, mappedSize_);
}

TTF_Font* FontCache::Get(int pixelSize) {
    if (!usable()) return nullptr;
    // Sizes outside the range share the entry at its edge: 1000 and 400 return the same face.
    pixelSize = std::clamp(pixelSize, 4, 400);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (!mapped_) {
        // Mapped, not read: the font engine touches only the tables and glyphs it needs.
        ++fileReads_;
        int fd = ::open(face_.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // An empty file is refused here, as a mapping of length zero fails.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                mapped_ = p;
                mappedSize_ = size_t(st.st_size);
            }
        }
        // The mapping stays valid after its descriptor is closed.
        if (fd >= 0) ::close(fd);
        if (!mapped_) {
            Log::Error("无法读取字体 " + face_.path);
            broken_ = true;
            return nullptr;
        }
    }
    // The stream reads straight from the mapping without copying it. The 1 in the open call hands
    // the stream to SDL_ttf, which closes it along with the font.
    SDL_RWops* rw = SDL_RWFromConstMem(mapped_, int(mappedSize_));
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, face_.index) : nullptr;
    if (!font) {
        Log::Error("无法打开字体 " + face_.path + ": " + TTF_GetError());
        // From here on Get returns null for sizes already open too, so the error is logged once.
        broken_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

namespace {
// The code point of one UTF-8 character (bad bytes keep their value).
uint32_t codePoint(std::string_view ch) {
    auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(ch[i])); };
    if (ch.empty()) return 0;
    if (ch.size() >= 4 && (b(0) >> 3) == 0x1E)
        return (b(0) & 7) << 18 | (b(1) & 63) << 12 | (b(2) & 63) << 6 | (b(3) & 63);
    // The size is tested before the later bytes are read, so a cut-off character falls through to
    // its first byte. E4 B8 AD gives 4 << 12 | 0x38 << 6 | 0x2D = 0x4E2D.
    if (ch.size() >= 3 && (b(0) >> 4) == 0xE) return (b(0) & 15) << 12 | (b(1) & 63) << 6 | (b(2) & 63);
    if (ch.size() >= 2 && (b(0) >> 5) == 0x6) return (b(0) & 31) << 6 | (b(1) & 63);
    return b(0);
}
}  // namespace

int FontCache::CharWidth(int pixelSize, std::string_view ch) {
    // Size in the high half, code point in the low half: size 20 and 0x4E2D make 0x1400004E2D.
    uint64_t key = uint64_t(uint32_t(pixelSize)) << 32 | codePoint(ch);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_Font* font = Get(pixelSize)) {
        // The glyph's advance is what layout needs, and it costs no shaping.
        int minx, maxx, miny, maxy, advance = 0;
        uint32_t cp = codePoint(ch);
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
            w = advance;
        else
            TTF_SizeUTF8(font, std::string(ch).c_str(), &w, &h);
    }
    // Dropping everything costs no more than measuring again, since the widths can be recomputed
    // from the font.
    if (widths_.size() > 20000) widths_.clear();  // bounded: a log can show many characters
    widths_[key] = w;
    return w;
}
