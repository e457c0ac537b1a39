#pragma once

// Where the run is: its floor, its difficulty and the demon king it ends with.
// The map manager holds them (it derives from this) and is the one live place;
// the subsystems below the map read them here instead of reaching up to it.
struct RunPlace {
    int map_layers = 1;
    int 魔王ID = 99;
    int 当前难度 = 0;

    static inline RunPlace* live = nullptr;
    // 0 while no map manager lives, as the game reads it without one.
    static int Difficulty() { return live ? live->当前难度 : 0; }
};
