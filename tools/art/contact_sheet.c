/* Rasterises SVG pictures with SDL2_image's own loader (the one the game
 * uses) and lays them out on one PNG so a person can look at them.
 * usage: contact_sheet OUT.png SIZE COLUMNS [--tight] [--under TILE.svg] FILE.svg...
 * With --under, every picture is drawn over that tile, as on the map;
 * --tight leaves no gaps, to see whether tiles meet without seams. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static SDL_Surface *load_svg(const char *path, int size) {
    SDL_RWops *rw = SDL_RWFromFile(path, "rb");
    if (!rw) return NULL;
    SDL_Surface *s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) return NULL;
    SDL_Surface *c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s OUT.png SIZE COLUMNS [--tight] [--under TILE.svg] FILE.svg...\n", argv[0]);
        return 2;
    }
    const char *out = argv[1];
    int size = atoi(argv[2]);
    int cols = atoi(argv[3]);
    int first = 4, tight = 0;
    const char *under = NULL;
    if (first < argc && strcmp(argv[first], "--tight") == 0) {
        tight = 1;
        ++first;
    }
    if (first + 1 < argc && strcmp(argv[first], "--under") == 0) {
        under = argv[first + 1];
        first += 2;
    }
    int n = argc - first;
    if (size <= 0 || cols <= 0 || n <= 0) return 2;
    if (SDL_Init(0) != 0) return 1;
    int pad = tight ? 0 : size / 8;
    int rows = (n + cols - 1) / cols;
    int W = cols * (size + pad) + pad, H = rows * (size + pad) + pad;
    SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(sheet, NULL, SDL_MapRGB(sheet->format, 0x50, 0x50, 0x58));
    SDL_Surface *tile = under ? load_svg(under, size) : NULL;
    if (tile) SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_NONE);
    int failed = 0;
    for (int i = 0; i < n; ++i) {
        SDL_Rect r = {pad + (i % cols) * (size + pad), pad + (i / cols) * (size + pad), size, size};
        if (tile) {
            SDL_BlitSurface(tile, NULL, sheet, &r);
        } else {
            /* checker so transparency shows */
            int q = size / 4;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    SDL_Rect c = {r.x + x * q, r.y + y * q, q, q};
                    Uint8 v = ((x + y) & 1) ? 0x3a : 0x46;
                    SDL_FillRect(sheet, &c, SDL_MapRGB(sheet->format, v, v, v + 6));
                }
        }
        SDL_Surface *s = load_svg(argv[first + i], size);
        if (!s) {
            fprintf(stderr, "cannot load %s: %s\n", argv[first + i], SDL_GetError());
            failed = 1;
            continue;
        }
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, NULL, sheet, &r);
        SDL_FreeSurface(s);
    }
    if (IMG_SavePNG(sheet, out) != 0) {
        fprintf(stderr, "cannot save %s: %s\n", out, SDL_GetError());
        failed = 1;
    }
    SDL_FreeSurface(sheet);
    if (tile) SDL_FreeSurface(tile);
    SDL_Quit();
    return failed;
}
