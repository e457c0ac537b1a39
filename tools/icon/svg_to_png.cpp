// Rasterises an SVG into a square PNG with the loader the game draws with:
// the installed icons are the game's own slime at each size.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg_to_png FILE.svg SIZE OUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[2]);
    SDL_RWops* rw = size > 0 ? SDL_RWFromFile(argv[1], "rb") : nullptr;
    SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!picture || IMG_SavePNG(picture, argv[3]) != 0) {
        std::fprintf(stderr, "svg_to_png: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_FreeSurface(picture);
    return 0;
}
