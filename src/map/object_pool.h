#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "combat/monster_pools.h"
#include "core/singleton.h"
#include "engine/component_link.h"

class FightUnit;
class MonsterUnit;
class ShowMonsterUI;
class Tile;

// Tiles and monsters are never created during play: every kind has a pool of
// inactive entities made once at start.
class MonsterPoolItem : public Component {
    COMPONENT(MonsterPoolItem)
public:
    Entity* monsterPrefab = nullptr;
    int poolSize = 0;
    // The template's fighter, looked up once: a floor asks for pools by id hundreds of times.
    ComponentLink<FightUnit> prefabUnit;
    // A copy is in either the live list or the dead queue, and its active flag follows that.
    std::vector<Entity*> liveMonsters;
    std::deque<Entity*> deadMonsters;
    void Awake() override;
    void Reflect(FieldVisitor& v) override;
};

class TilePoolItem : public Component {
    COMPONENT(TilePoolItem)
public:
    Entity* tilePrefab = nullptr;
    int poolSize = 0;
    ComponentLink<Tile> prefabTile;  // as for the monsters
    bool boxed = false;              // its kind has a contact box
    std::vector<Entity*> liveTiles;
    std::deque<Entity*> deadTiles;
    void Awake() override;
    void Reflect(FieldVisitor& v) override;
};

// The place in a list of pools where an id was last found, tried first: a load asks
// for the same few kinds hundreds of times. A hint only, checked at every use.
struct PoolHint {
    std::array<uint32_t, 128> at{};  // place + 1, by id; 0: not known
    // The first of `items` that `isOf`, the hinted place tried first; null for none.
    template <class Item, class IsOf>
    Item* find(int id, const std::vector<Item*>& items, IsOf isOf) {
        uint32_t& hint = at[uint32_t(id) % at.size()];
        if (hint != 0 && hint <= items.size() && isOf(items[hint - 1])) return items[hint - 1];
        for (size_t i = 0; i < items.size(); ++i)
            if (isOf(items[i])) {
                hint = uint32_t(i + 1);
                return items[i];
            }
        return nullptr;
    }
};

// Declared and not used.
struct PoolBase {
    int MonId = 0;
    Entity* monster = nullptr;
};

class MonsterPool final : public MonsterPools {
public:
    std::vector<MonsterPoolItem*> monsterPoolItems;
    void CreateAllMonsterPool(Scene& scene);
    Entity* SpawnMonster(int monsterID) override;
    void KillMonster(int monsterID, Entity* monster) override;
    bool KeepOut(FightUnit& unit) override;
    MonsterPoolItem* FindPoolByMonId(int monsterID);
    void 初始化杀死的对象池(Entity* monster);
    bool IsDead(int id, Entity* monster);

private:
    MonsterPoolItem* poolOf(int monsterID);  // FindPoolByMonId without the error
    PoolHint hint_;
    // What going back to the pool and coming out again resets, but the lists.
    void resetOut(FightUnit& unit, MonsterUnit* mu, ShowMonsterUI* info);
};

class TilePool {
public:
    std::vector<TilePoolItem*> tilePoolItems;
    void CreateAllTilePool(Scene& scene);
    Entity* SpawnTile(int tileID);
    void KillTile(int tileID, Entity* tile);
    TilePoolItem* FindPoolByTileId(int tileID);
    // A tile out of its pool that the floor keeps: what going back and coming out again
    // would do to it, without the lists. False for one its pool does not have out.
    bool KeepOut(Tile& tile);
    void 初始化杀死的对象池(Entity* tile);
    bool IsDead(int id, Entity* tile);

private:
    TilePoolItem* poolOf(int tileID);  // FindPoolByTileId without the error
    PoolHint hint_;
    void resetMines(Tile& tile);
};

class ObjectPoolManager : public Manager<ObjectPoolManager> {
    COMPONENT(ObjectPoolManager)
public:
    MonsterPool monsterPool;
    TilePool tilePool;
    void Awake() override { RegisterSingleton(); }
    void Reflect(FieldVisitor& v) override;
};
