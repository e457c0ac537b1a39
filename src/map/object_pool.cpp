#include "map/object_pool.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_unit.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/scene.h"
#include "map/tile.h"
#include "map/tiles.h"

namespace {
void clearChildren(Entity* grid) {
    if (!grid) return;
    for (Entity* c : grid->children)
        if (!c->destroyed) c->scene->Destroy(c);
}
// The unit is most often the monster unit itself: one cast instead of a walk.
MonsterUnit* monsterUnitOf(FightUnit& unit) {
    if (auto* mu = ComponentCast<MonsterUnit>(&unit)) return mu;
    return unit.entity->GetComponent<MonsterUnit>();
}
int tileIdOf(const Entity* e) {
    auto* t = e ? e->GetComponent<Tile>() : nullptr;
    return t ? t->tileID : 0;
}
}  // namespace

void MonsterPoolItem::Awake() {
    monsterPrefab = entity;
    auto* unit = entity->GetComponent<FightUnit>();
    // IDs from 99 up, the range of 魔王ID, get 5 copies; other monsters, or a template without a
    // FightUnit, get 30.
    poolSize = unit && unit->ID >= 99 ? 5 : 30;
}

void MonsterPoolItem::Reflect(FieldVisitor& v) {
    FIELD(poolSize);
    int live = int(liveMonsters.size()), dead = int(deadMonsters.size());
    v.Int("live", live);
    v.Int("dead", dead);
}

void TilePoolItem::Awake() {
    tilePrefab = entity;
    boxed = entity->GetComponent<Collider2D>() != nullptr;
    int id = tileIdOf(entity);
    if (id <= 5) poolSize = 81;
    else if (id > 6) poolSize = 30;
}

void TilePoolItem::Reflect(FieldVisitor& v) {
    FIELD(poolSize);
    int live = int(liveTiles.size()), dead = int(deadTiles.size());
    v.Int("live", live);
    v.Int("dead", dead);
}

// Templates are kept outside the live tree, so the pool items run their
// set-up when the pools are filled rather than with the scene.
namespace {
// Awake sets the template pointer and poolSize, so this must run before either is read; the awoken
// flag keeps it to one run per item.
template <class Item>
void prepare(Item* item) {
    if (!item->awoken) {
        item->awoken = true;
        item->Awake();
    }
}
}  // namespace

void MonsterPool::CreateAllMonsterPool(Scene& scene) {
    for (auto* item : monsterPoolItems) {
        prepare(item);
        // Live monsters come only from the dead queue, so this capacity covers every copy and
        // handing one out doesn't reallocate the list.
        item->liveMonsters.reserve(size_t(item->poolSize));
        for (int i = 0; i < item->poolSize; ++i) {
            Entity* m = scene.Instantiate(item->monsterPrefab, item->monsterPrefab->localPosition);
            // Templates cannot point into their own tree: each copy gets its own grids.
            if (auto* unit = m->GetComponent<FightUnit>()) {
                unit->talentGird = m->Find("天赋栏");
                unit->skillGird = m->Find("技能栏");
                unit->relicsGird = m->Find("遗物栏");
            }
            m->SetActive(false);
            item->deadMonsters.push_back(m);
        }
    }
}

MonsterPoolItem* MonsterPool::FindPoolByMonId(int monsterID) {
    if (auto* item = poolOf(monsterID)) return item;
    Log::Error("找不到ID名为 " + std::to_string(monsterID) + " 的怪物池！");
    return nullptr;
}

MonsterPoolItem* MonsterPool::poolOf(int monsterID) {
    return hint_.find(monsterID, monsterPoolItems, [monsterID](MonsterPoolItem* item) {
        auto* unit = item->prefabUnit.get(item->monsterPrefab);
        if (!unit && item->monsterPrefab) unit = item->monsterPrefab->GetComponent<FightUnit>();  // one on its way out
        return unit && unit->ID == monsterID;
    });
}

Entity* MonsterPool::SpawnMonster(int monsterID) {
    auto* pool = FindPoolByMonId(monsterID);
    Log::Debug(std::string("基础对象是否为空 ") + (pool ? "否" : "是"));
    if (!pool) return nullptr;
    Log::Debug("死亡游戏对象的数量 " + std::to_string(pool->deadMonsters.size()));
    if (pool->deadMonsters.empty()) {
        // Every monster of this kind is out: refuse rather than hand out one twice.
        Log::Error("怪物池已空，无法再取出ID为 " + std::to_string(monsterID) + " 的怪物");
        return nullptr;
    }
    // Taken from the front and returned at the back, so the copy that has rested longest goes out
    // next.
    Entity* m = pool->deadMonsters.front();
    pool->deadMonsters.pop_front();
    // KillMonster resets too, but a copy's first hand-out has had no kill before it and would
    // still carry the template's Hp and lists.
    初始化杀死的对象池(m);
    m->SetActive(true);
    // Back from the pool: its panel takes a set of contents again (a first
    // hand-out makes its own when it starts).
    if (auto* info = m->GetComponent<ShowMonsterUI>(); info && info->started) info->TakePanelContents();
    pool->liveMonsters.push_back(m);
    return m;
}

// The iterator found here is used again for the erase at the end, so nothing called in between may
// add to or remove from liveMonsters.
void MonsterPool::KillMonster(int monsterID, Entity* monster) {
    auto* pool = FindPoolByMonId(monsterID);
    if (!pool || !monster) return;
    auto it = std::find(pool->liveMonsters.begin(), pool->liveMonsters.end(), monster);
    if (it == pool->liveMonsters.end()) return;  // not out, or already back
    // A monster taken off the floor in the middle of its battle ends that battle.
    if (auto* fm = FightManager::instance; fm && fm->Monster == monster) fm->EndBattleAgainstGoneMonster();
    // The battle is ended before this, while Hp and the skill lists still hold the fight's values.
    初始化杀死的对象池(monster);
    monster->SetActive(false);
    if (auto* info = monster->GetComponent<ShowMonsterUI>()) info->LendPanelContents();
    pool->liveMonsters.erase(it);
    pool->deadMonsters.push_back(monster);
}

bool MonsterPool::KeepOut(FightUnit& unit) {
    Entity* monster = unit.entity;
    auto* pool = poolOf(unit.ID);  // without one, putting it back says so
    // One switched off stays for the pool: taken out anew it would be on.
    if (!pool || !monster || monster->destroyed || !monster->activeSelf) return false;
    if (std::find(pool->liveMonsters.begin(), pool->liveMonsters.end(), monster) == pool->liveMonsters.end())
        return false;
    if (auto* fm = FightManager::instance; fm && fm->Monster == monster) fm->EndBattleAgainstGoneMonster();
    auto* mu = monsterUnitOf(unit);
    auto* info = mu ? mu->ownPanel.get(monster) : monster->GetComponent<ShowMonsterUI>();
    resetOut(unit, mu, info);
    if (info) info->LendAndTakeBack();
    // A monster from the pool touches nothing yet: one the slime stands on is met again.
    if (auto* box = mu ? mu->ownBox.get(monster) : monster->GetComponent<Collider2D>())
        monster->scene->physics.Retouch(box);
    return true;
}

void MonsterPool::resetOut(FightUnit& unit, MonsterUnit* mu, ShowMonsterUI* info) {
    unit.Hp = 3000;
    unit.isLock = "no";
    if (mu) mu->is_target = false;
    // An info panel left open would start a battle against a pooled monster.
    if (info && info->怪物信息面板 && info->怪物信息面板->activeSelf) info->close_panel();
}

void MonsterPool::初始化杀死的对象池(Entity* monster) {
    auto* unit = monster->GetComponent<FightUnit>();
    if (!unit) return;
    resetOut(*unit, monsterUnitOf(*unit), monster->GetComponent<ShowMonsterUI>());
    clearChildren(unit->talentGird);
    clearChildren(unit->skillGird);
    clearChildren(unit->relicsGird);
    unit->mon_talent_list.clear();
    unit->mon_skill_list.clear();
    unit->mon_relics_list.clear();
}

// Goes by the active flag alone: the ID is ignored, null gives false, and an entity switched off
// elsewhere also counts as dead.
bool MonsterPool::IsDead(int, Entity* monster) { return monster && !monster->activeSelf; }

void TilePool::CreateAllTilePool(Scene& scene) {
    for (auto* item : tilePoolItems) {
        prepare(item);
        item->liveTiles.reserve(size_t(item->poolSize));
        for (int i = 0; i < item->poolSize; ++i) {
            Entity* t = scene.Instantiate(item->tilePrefab, item->tilePrefab->localPosition);
            t->SetActive(false);
            item->deadTiles.push_back(t);
        }
    }
}

TilePoolItem* TilePool::FindPoolByTileId(int tileID) {
    if (auto* item = poolOf(tileID)) return item;
    Log::Error("找不到地砖ID名为 " + std::to_string(tileID) + " 地砖怪物池！");
    return nullptr;
}

TilePoolItem* TilePool::poolOf(int tileID) {
    return hint_.find(tileID, tilePoolItems, [tileID](TilePoolItem* item) {
        auto* tile = item->prefabTile.get(item->tilePrefab);
        return tile ? tile->tileID == tileID : item->tilePrefab && tileIdOf(item->tilePrefab) == tileID;
    });
}

// Does no reset, and the tile appears where it last stood, so the caller sets position and mines
// as dateToTile does. With all 81 copies of a tile of ID 1 out, the next request gives null.
Entity* TilePool::SpawnTile(int tileID) {
    auto* pool = FindPoolByTileId(tileID);
    Log::Debug(std::string("基础地砖是否为空 ") + (pool ? "否" : "是"));
    if (!pool) return nullptr;
    Log::Debug("死亡地砖对象的数量 " + std::to_string(pool->deadTiles.size()));
    if (pool->deadTiles.empty()) {
        Log::Error("地砖池已空，无法再取出ID为 " + std::to_string(tileID) + " 的地砖");
        return nullptr;
    }
    Entity* t = pool->deadTiles.front();
    pool->deadTiles.pop_front();
    t->SetActive(true);
    pool->liveTiles.push_back(t);
    return t;
}

// The ID must be that of the pool the tile came from; with another one the tile isn't found in the
// live list and stays out.
void TilePool::KillTile(int tileID, Entity* tile) {
    auto* pool = FindPoolByTileId(tileID);
    if (!pool || !tile) return;
    auto it = std::find(pool->liveTiles.begin(), pool->liveTiles.end(), tile);
    if (it == pool->liveTiles.end()) return;  // a tile goes back once per hand-out
    初始化杀死的对象池(tile);
    tile->SetActive(false);
    pool->liveTiles.erase(it);
    pool->deadTiles.push_back(tile);
}

bool TilePool::KeepOut(Tile& tile) {
    Entity* e = tile.entity;
    auto* pool = poolOf(tile.tileID);
    // One switched off stays for the pool: taken out anew it would be on.
    if (!pool || !e || e->destroyed || !e->activeSelf) return false;
    if (std::find(pool->liveTiles.begin(), pool->liveTiles.end(), e) == pool->liveTiles.end()) return false;
    resetMines(tile);
    ReleaseTilePanel(&tile);
    // Its box stays as the map switched it; the slime standing on it meets it again,
    // as it would a tile just out of the pool.
    if (auto* box = pool->boxed ? e->GetComponent<Collider2D>() : nullptr) e->scene->physics.Retouch(box);
    return true;
}

void TilePool::resetMines(Tile& t) {
    if (t.tileID == 10) t.mineTimes = 2;
    if (t.tileID == 11) t.mineTimes = 3;
    if (t.tileID == 12) t.mineTimes = 4;
}

void TilePool::初始化杀死的对象池(Entity* tile) {
    if (auto* t = tile->GetComponent<Tile>()) {
        resetMines(*t);
        ReleaseTilePanel(t);
    }
    if (auto* box = tile->GetComponent<Collider2D>()) box->enabled = false;
}

bool TilePool::IsDead(int, Entity* tile) { return tile && !tile->activeSelf; }

namespace {
const bool poolsInstalled = (MonsterPools::live = []() -> MonsterPools* {
    auto* pools = ObjectPoolManager::instance;
    return pools ? &pools->monsterPool : nullptr;
}, true);
}  // namespace

void ObjectPoolManager::Reflect(FieldVisitor& v) {
    int monsterPools = int(monsterPool.monsterPoolItems.size());
    int tilePools = int(tilePool.tilePoolItems.size());
    FIELD(monsterPools);
    FIELD(tilePools);
}
