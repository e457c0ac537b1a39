#pragma once
#include "app/options.h"

// Runs the game in an SDL2 window until it quits; returns the exit code.
int RunDesktop(const Options& options);

// The game cannot start (its data is damaged): says why in a message box and
// in the log, and opens no game. Returns the exit code.
int RefuseToStartDesktop(const std::string& why);

// Another game holds the data folder: says so in a message box (stderr has the
// log line already), without touching the other game's log. Returns the exit code.
int RefuseSharedFolderDesktop(const std::string& why);

struct SDL_Window;
struct SDL_Renderer;
// The renderer of the game's window (the benchmarks open theirs the same way).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync);
