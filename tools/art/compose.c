/* Draws SVG pictures at given places on one PNG, to see them together as
 * they will meet on the map (a floor, its fog, creatures on it).
 * usage: compose OUT.png WIDTH HEIGHT < layout
 * layout lines: FILE.svg X Y SIZE   (later lines draw on top) */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s OUT.png WIDTH HEIGHT < layout\n", argv[0]);
        return 2;
    }
    int W = atoi(argv[2]), H = atoi(argv[3]);
    if (W <= 0 || H <= 0 || SDL_Init(0) != 0) return 2;
    SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(out, NULL, SDL_MapRGB(out->format, 0, 0, 0));
    char file[512];
    int x, y, size, failed = 0;
    while (scanf("%511s %d %d %d", file, &x, &y, &size) == 4) {
        SDL_RWops *rw = SDL_RWFromFile(file, "rb");
        SDL_Surface *s = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : NULL;
        if (rw) SDL_RWclose(rw);
        if (!s) {
            fprintf(stderr, "cannot load %s\n", file);
            failed = 1;
            continue;
        }
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect r = {x, y, size, size};
        SDL_BlitSurface(s, NULL, out, &r);
        SDL_FreeSurface(s);
    }
    if (IMG_SavePNG(out, argv[1]) != 0) failed = 1;
    SDL_FreeSurface(out);
    SDL_Quit();
    return failed;
}
