/*
 * Prepares a floor tile on start: its first child becomes the scaled canvas, and a negative tileID
 * gives it a random rotation.
 */
#include "map/tile.h"

#include "engine/entity.h"
#include "engine/random.h"
#include "ui/ui_manager.h"

void Tile::Start() {
    if (!entity->children.empty()) {
        canvas = entity->children.front();
        if (UIManager::instance) UIManager::instance->SetCanvasScale(canvas);
    }
    if (tileID < 0) entity->rotation = float(Random::Range(-180, 180));
}

void Tile::Reflect(FieldVisitor& v) {
    FIELD(tileID);
    FIELD(mineTimes);
    FIELD(tileType);
}
