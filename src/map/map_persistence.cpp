// The floor in "map_Tile.dat" and three stored settings; load-all keeps the tiles the file holds
// and takes the rest from the tile pool.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/player_unit.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/saturate.h"
#include "engine/settings_store.h"
#include "map/event_manager.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "map/tile.h"

namespace {
// Endless floors go on; the kings' level stops growing by itself (无尽模式赋予BOSS等级),
// so the bound is the one the highest endless floor of reincarnation.dat has.
constexpr int kMaxSavedFloor = 1000000;

bool isOre(int id) { return id >= 10 && id <= 12; }

// What a tile of that id can hold: an ore keeps at least one mine (at none it
// could never be used up), at most what it starts with.
int savedMines(int id, int mines) {
    if (isOre(id)) return std::clamp(mines, 1, id - 8);
    return std::clamp(mines, 0, 4);
}
}  // namespace

TileList MapManager::SaveTileDate() {
    TileList list;
    list.tile_list.reserve(tile_List.size());
    tileLinks.resize(tile_List.size());
    for (size_t i = 0; i < tile_List.size(); ++i) {
        Entity* e = tile_List[i];
        auto* tile = !e ? nullptr : e->destroyed ? e->GetComponent<Tile>() : tileLinks[i].get(e);
        if (!tile) continue;
        TileDate d;
        d.tileID = tile->tileID;
        d.mineTimes = tile->mineTimes;
        d.tilePostion = e->position();
        list.tile_list.push_back(d);
        if (EventManager::instance) EventManager::instance->保存所有事件属性(tile->tileID, e);
    }
    return list;
}

void MapManager::SaveMapTile() {
    // A floor always has its tiles; an empty one (its map could not be read) saved over
    // the map file would leave every later load an empty floor. The save fails instead.
    if (tile_List.empty()) {
        Log::Error(std::string("楼层没有地砖，不保存空的地图: ") + MAP_TILE_DATE);
        if (SaveLoadManager::instance) ++SaveLoadManager::instance->failedSaves;
        return;
    }
    SettingsStore::SetInt("map_layers", map_layers);
    SettingsStore::SetInt("魔王ID", 魔王ID);
    SettingsStore::SetInt("当前难度", 当前难度);
    SettingsStore::Save();
    TileList list = SaveTileDate();
    auto* slm = SaveLoadManager::instance;
    if (!slm) return;
    auto same = [](const TileList& a, const TileList& b) {
        return a.tile_list.size() == b.tile_list.size() &&
               std::equal(a.tile_list.begin(), a.tile_list.end(), b.tile_list.begin(),
                          [](const TileDate& x, const TileDate& y) { return x.SameAs(y); });
    };
    if (!savedTilesText || !same(list, savedTiles)) {
        savedTilesText = RecordToText(list);
        savedTiles = std::move(list);
    }
    slm->SaveText(MAP_TILE_DATE, *savedTilesText);
}

void MapManager::LoadMapTile() {
    // Missing or damaged: the floor on screen stays as it is, its number and difficulty too.
    if (auto list = ReadSavedMap()) ApplySavedMap(*list);
}

std::optional<TileList> MapManager::ReadSavedMap() {
    auto* slm = SaveLoadManager::instance;
    if (!slm) return std::nullopt;
    // The floor's number and difficulty live in the settings: without them the tiles
    // would land on another floor.
    if (std::string why; SettingsStore::Damaged(&why)) {
        slm->ReportDamaged(SettingsStore::kFileName, why);
        return std::nullopt;
    }
    if (!SettingsStore::HasKey("map_layers")) {
        Log::Error(std::string("存档没有记录楼层，地图没有读取: ") + MAP_TILE_DATE);
        slm->NotLoaded(MAP_TILE_DATE);
        return std::nullopt;
    }
    auto list = slm->LoadFromJson<TileList>(MAP_TILE_DATE);
    if (list && list->tile_list.empty()) {
        slm->ReportDamaged(MAP_TILE_DATE, "地图没有地砖");
        return std::nullopt;
    }
    if (!list) slm->NotLoaded(MAP_TILE_DATE);
    return list;
}

void MapManager::ApplySavedMap(const TileList& tileList) {
    // Settings can be edited by hand: each comes back within what play reaches.
    current_pos_x_y = SettingsStore::GetInt("current_pos_x_y");
    map_layers = std::clamp(SettingsStore::GetInt("map_layers"), 1, kMaxSavedFloor);
    魔王ID = std::clamp(SettingsStore::GetInt("魔王ID"), 99, 105);
    当前难度 = std::clamp(SettingsStore::GetInt("当前难度"), 0, 6);
    dateToTile(tileList);
}

void MapManager::dateToTile(const TileList& tileList) {
    auto* pools = ObjectPoolManager::instance;
    const auto& saved = tileList.tile_list;
    const size_t count = std::min(saved.size(), kMaxSavedTiles);
    auto coord = [](float v) { return ClampFinite(v, -kMaxSavedCoord, kMaxSavedCoord); };
    auto place = [&](const TileDate& d) -> Vec3 {
        return {coord(d.tilePostion.x), coord(d.tilePostion.y), coord(d.tilePostion.z)};
    };
    tileLinks.resize(tile_List.size());
    auto liveTile = [&](size_t i) -> Tile* {
        Entity* e = tile_List[i];
        return !e ? nullptr : e->destroyed ? e->GetComponent<Tile>() : tileLinks[i].get(e);
    };
    // A tile on the floor that the save holds in its turn, of its kind, stays out and takes the
    // record's values: the floor just saved comes back without a tile leaving its pool. The
    // lists are walked side by side; a tile gone or added on one side (an ore used up, a chest
    // opened) is stepped over by looking one ahead for the same kind at the same place.
    auto samePlace = [&](size_t i, size_t j) {
        if (i >= tile_List.size() || j >= count) return false;
        Tile* t = liveTile(i);
        if (!t || t->tileID != saved[j].tileID) return false;
        Vec3 a = t->entity->position(), b = place(saved[j]);
        auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
        return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
    };
    std::vector<Tile*> kept(count, nullptr);
    std::vector<char> stays(tile_List.size(), 0);
    size_t keptCount = 0;
    for (size_t i = 0, j = 0; pools && i < tile_List.size() && j < count;) {
        Tile* t = liveTile(i);
        bool sameKind = t && t->tileID == saved[j].tileID;
        if (sameKind && (samePlace(i, j) || (!samePlace(i + 1, j) && !samePlace(i, j + 1))) &&
            pools->tilePool.KeepOut(*t)) {
            stays[i] = 1;
            kept[j] = t;
            ++keptCount;
            ++i, ++j;
        } else if (samePlace(i + 1, j)) {
            ++i;
        } else if (samePlace(i, j + 1)) {
            ++j;
        } else {
            ++i, ++j;
        }
    }
    for (size_t i = 0; i < tile_List.size(); ++i)
        if (Tile* t = stays[i] ? nullptr : liveTile(i); t && pools) pools->tilePool.KillTile(t->tileID, t->entity);
    // The boxes it switched may belong to released tiles.
    if (keptCount != tile_List.size() || keptCount != count) nearTiles.Forget();
    tile_List.clear();
    迷雾列表.clear();
    if (!pools) return;
    for (size_t j = 0; j < count; ++j) {
        const TileDate& d = saved[j];
        Tile* tile = kept[j];
        if (!tile) {
            // An id without a pool, or a pool handed out in full, is reported by the pool.
            Entity* e = pools->tilePool.SpawnTile(d.tileID);
            tile = e ? e->GetComponent<Tile>() : nullptr;
            if (!tile) continue;
        }
        tile->tileID = d.tileID;
        tile->mineTimes = savedMines(d.tileID, d.mineTimes);
        tile->entity->SetPosition(place(d));
        tile_List.push_back(tile->entity);
        if (EventManager::instance) EventManager::instance->读取所有事件属性(d.tileID, tile->entity);
    }
    if (saved.size() > kMaxSavedTiles)
        Log::Error("地图存档超过 " + std::to_string(kMaxSavedTiles) + " 块地砖，多余的没有读取");
}
