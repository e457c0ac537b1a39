#include "map/map_manager.h"

#include "core/game_manager.h"
#include "core/login_state.h"
#include "engine/settings_store.h"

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
