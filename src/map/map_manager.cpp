#include "map/map_manager.h"

#include "core/game_manager.h"
#include "core/login_state.h"
#include "engine/entity.h"
#include "engine/physics2d.h"
#include "engine/settings_store.h"
#include "map/tile.h"

void MapManager::Start() {
    if (LoginManager::gameType == "开始游戏") NewGameSequence();
    if (LoginManager::gameType == "读取游戏") LoadedGameSequence();
}

void MapManager::NewGameSequence() {
    map_layers = 1;
}

void MapManager::LoadedGameSequence() {
    if (SettingsStore::HasKey("map_layers")) return;
    if (GameManager::instance) GameManager::instance->LoadTalentSkill();
    map_layers = 1;
}

void MapManager::Update() {
    // Contact boxes of tiles above id 6 are on only within 2 of the player.
    if (!playerTransform) return;
    Vec3 p = playerTransform->position();
    for (Entity* t : tile_List) {
        auto* tile = t ? t->GetComponent<Tile>() : nullptr;
        if (!tile || tile->tileID <= 6) continue;
        if (auto* box = t->GetComponent<Collider2D>()) box->enabled = Distance(p, t->position()) <= 2.0f;
    }
}

void MapManager::Reflect(FieldVisitor& v) {
    FIELD(playerTransform);
    FIELD(tile_List);
    FIELD(current_pos_x_y);
    FIELD(map_layers);
    FIELD(is_begin);
    FIELD(魔王ID);
    FIELD(当前难度);
}
