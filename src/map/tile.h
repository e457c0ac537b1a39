#pragma once
#include "engine/component.h"

enum class TileType { 地砖 = 0, 事件 = 1 };

// Every object on the floor grid other than a monster.
class Tile : public Component {
    COMPONENT(Tile)
public:
    int tileID = 0;
    int mineTimes = 0;
    Entity* canvas = nullptr;
    TileType tileType = TileType::地砖;

    void Start() override;
    void Reflect(FieldVisitor& v) override;
    // The panel its kind shares, if it has one: a tile leaving the floor takes it down.
    virtual Entity* Panel() const { return nullptr; }
};
