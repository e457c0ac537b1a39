/*
 * Builds the real main scene as a new game for each test and gives short access to its managers,
 * pools and player. SetUp seeds the random generator, hooks the message post, builds and starts
 * the scene, and only then copies the manager singletons into the fields. The helpers work on the
 * lists those managers keep, so a tile placed or a lord beaten here is so for the game as well.
 * Input is imitated by running a scene operation by name, and time moves by running frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/fight_unit.h"
#include "combat/monster_manager.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "map/tile.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/ui_manager.h"

// A new game in the real main scene, with the messages it posts.
class MapFixture : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    Scene scene;
    MapManager* map = nullptr;
    MonsterManager* monsters = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    TilePool* tiles = nullptr;
    Entity* player = nullptr;
    std::vector<std::string> posted;

    // SetUp reads this before the scene is built, so an override changes the whole new game.
    virtual uint64_t seed() const { return 7; }

    void SetUp() override {
        LoginManager::gameType = "开始游戏";
        Random::Seed(seed());
        // Hooked before the build, so messages posted while the scene starts are kept too.
        scene.services().onPost = [this](const std::string&, const std::string& t) { posted.push_back(t); };
        BuildMainScene(scene);
        scene.Start();
        scene.Frame(0.001f);  // the player's first frame makes it level 1
        map = MapManager::instance;
        monsters = MonsterManager::instance;
        gm = GameManager::instance;
        ui = UIManager::instance;
        ASSERT_TRUE(map && monsters && gm && ui && ObjectPoolManager::instance);
        PutAwayNewGamePanels(ui);
        tiles = &ObjectPoolManager::instance->tilePool;
        player = map->playerTransform;
        ASSERT_NE(player, nullptr);
    }

    static int idOf(const Entity* e) { return e->GetComponent<Tile>()->tileID; }
    static FightUnit* unit(const Entity* e) { return e->GetComponent<FightUnit>(); }
    static int cx(const Entity* e) { return int(std::lround(e->position().x)); }
    static int cy(const Entity* e) { return int(std::lround(e->position().y)); }

    std::vector<Entity*> tilesWhere(bool (*pred)(int id)) const {
        std::vector<Entity*> out;
        for (Entity* t : map->tile_List)
            if (pred(idOf(t))) out.push_back(t);
        return out;
    }
    std::vector<Entity*> lords() const {
        std::vector<Entity*> out;
        for (Entity* m : monsters->live_mon_List)
            if (unit(m)->isLock == "yes") out.push_back(m);
        return out;
    }
    std::vector<Entity*> kings() const {
        std::vector<Entity*> out;
        for (Entity* m : monsters->live_mon_List)
            if (unit(m)->ID >= 99) out.push_back(m);
        return out;
    }
    // The lord beaten, as far as the descent check is concerned.
    void beatLord() {
        // Only the lock flag changes: the monsters stay alive and listed, but lords() comes back
        // empty.
        for (Entity* m : monsters->live_mon_List) unit(m)->isLock = "no";
    }
    // An empty floor: every tile and monster back in its pool.
    void emptyFloor() {
        map->清理所有地砖();
        // Returns what the map's own clearing left listed; the list is emptied after the loop
        // because the loop walks it.
        for (Entity* t : map->tile_List) tiles->KillTile(idOf(t), t);
        map->tile_List.clear();
        monsters->清理全部怪物();
    }
    Entity* place(int id, int x, int y) {
        Entity* t = map->CreateTileById(id, {float(x), float(y)});
        // A null tile is returned but not listed, so loops over the list can read each entry.
        if (t) map->tile_List.push_back(t);
        return t;
    }
    void press(const std::string& op) {
        auto it = scene.operations.find(op);
        // Stops here on an unknown name, before the end iterator could be called.
        ASSERT_NE(it, scene.operations.end()) << op;
        it->second();
    }
    void step(float seconds, float dt = 0.1f) {
        // The small slack keeps rounding in the sum from adding a frame: step(1) runs ten frames
        // of 0.1 s.
        for (float t = 0; t < seconds - 1e-4f; t += dt) scene.Frame(dt);
    }
};
