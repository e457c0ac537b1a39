#pragma once
#include <string>
#include <vector>

#include "core/singleton.h"

// Builds the floors and holds the floor number, difficulty and demon king.
class MapManager : public Manager<MapManager> {
    COMPONENT(MapManager)
public:
    static constexpr const char* MAP_TILE_DATE = "map_Tile.dat";
    static constexpr const char* MAP_DATA = "map_data.dat";
    int current_pos_x_y = 0;
    int map_layers = 1;
    bool is_begin = false;
    int 魔王ID = 99;
    int 当前难度 = 0;

    void Awake() override { RegisterSingleton(); }
    // The game start: pools, then the new-game or loaded-game sequence.
    void Start() override;
    void NewGameSequence();
    void LoadedGameSequence();
    void Reflect(FieldVisitor& v) override {
        FIELD(current_pos_x_y);
        FIELD(map_layers);
        FIELD(is_begin);
        FIELD(魔王ID);
        FIELD(当前难度);
    }
};
