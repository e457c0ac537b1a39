#pragma once
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/idle_map.h"
#include "core/run_place.h"
#include "core/singleton.h"
#include "engine/component_link.h"
#include "engine/nearby_boxes.h"
#include "engine/vec.h"

class Tile;

struct lock_X_Y {
    int x = 0;
    int y = 0;
    bool operator==(const lock_X_Y&) const = default;
};

enum class Can_Move { 可移动 = 0, 不可移动 = 1 };

// One saved tile of "map_Tile.dat".
struct TileDate : Reflectable {
    int tileID = 0;
    int mineTimes = 0;
    Vec3 tilePostion;
    void Reflect(FieldVisitor& v) override {
        FIELD(tileID);
        FIELD(mineTimes);
        FIELD(tilePostion);
    }
    // Every field above, bit for bit: tiles the same this way save the same text.
    bool SameAs(const TileDate& o) const {
        return tileID == o.tileID && mineTimes == o.mineTimes && std::bit_cast<uint32_t>(tilePostion.x) ==
                   std::bit_cast<uint32_t>(o.tilePostion.x) &&
               std::bit_cast<uint32_t>(tilePostion.y) == std::bit_cast<uint32_t>(o.tilePostion.y) &&
               std::bit_cast<uint32_t>(tilePostion.z) == std::bit_cast<uint32_t>(o.tilePostion.z);
    }
};

// The saved floor: the tiles in the order of MapManager::tile_List.
struct TileList : Reflectable {
    std::vector<TileDate> tile_list;
    void Reflect(FieldVisitor& v) override { FIELD(tile_list); }
};

// Builds the floors, keeps the floor's tiles and holds the floor number,
// difficulty (its run place) and demon king.
class MapManager : public Manager<MapManager>, public RunPlace, public IdleMap {
    COMPONENT(MapManager)
public:
    RunPlace& Place() override { return *this; }
    Entity* playerTransform = nullptr;
    std::vector<Entity*> tile_Prefab;
    std::vector<Entity*> mine_Prefab;
    std::vector<Entity*> tile_List;
    // Each listed tile's component, found once per floor: save-all lists them before every fight.
    std::vector<ComponentLink<Tile>> tileLinks;
    // The tiles at the last save and their text: between fights a floor's tiles stay as they were.
    TileList savedTiles;
    std::optional<std::string> savedTilesText;
    std::vector<Entity*> 迷雾列表;
    static constexpr const char* MAP_TILE_DATE = "map_Tile.dat";
    static constexpr const char* MAP_DATA = "map_data.dat";
    int current_pos_x_y = 0;
    bool is_begin = false;
    NearbyBoxes nearTiles;  // the near-player switch, redone only on movement

    void Awake() override {
        if (RegisterSingleton()) live = this;
    }
    ~MapManager() override {
        if (live == this) live = nullptr;
    }
    // The game start: pools, then the new-game or loaded-game sequence.
    void Start() override;
    void Update() override;
    void NewGameSequence();
    void LoadedGameSequence();

    void CreateMapMonster(int mapWidth, int mapHeight);
    void GoToNextLayers() override;
    void CreateNextLayers();
    void CreateEndlessNextLayers();
    void 清理所有地砖();
    void 创造迷雾区域();
    lock_X_Y create_is_lock();
    Entity* CreateTileById(int tileId, Vec2 pos);
    Entity* 生成怪物(Vec2 pos, int lv);
    int RadomMonsterLv(float laysers);
    int GetSkillCountByLv(int mon_lv);
    int RadomMonsterSkillLv(int mon_lv);
    void 根据难度赋予怪物遗物(Entity* monster);
    void 无尽模式赋予怪物遗物(Entity* monster);
    int 根据当前难度赋予BOSS等级();
    int 无尽模式赋予BOSS等级();
    void 延迟创造BOSS() override;
    Entity* findTilePrefabById(int tileID);
    Entity* findTileById(int tileId);
    void 自动挖矿和开启宝箱() override;

    // Map persistence: the floor's tiles in "map_Tile.dat", floor, king and difficulty as settings.
    TileList SaveTileDate();
    void SaveMapTile();
    void LoadMapTile();
    // The saved floor, whole: the floor's settings readable and a map with tiles. Anything
    // less is named in the load's list of what was not loaded.
    std::optional<TileList> ReadSavedMap();
    void ApplySavedMap(const TileList& tileList);
    void dateToTile(const TileList& tileList);
    // A floor holds a few hundred tiles with its fog; a file may not ask for more.
    static constexpr size_t kMaxSavedTiles = 2000;

    void Reflect(FieldVisitor& v) override;
};

// The difficulty panel's buttons.
class 难度选择 : public Component {
    COMPONENT(难度选择)
public:
    void 选择难度_0();
    void 选择难度_1();
    void 选择难度_2();
    void 选择难度_3();
    void 选择难度_4();
    void 选择难度_5();
    void 选择难度_6();
    void Reflect(FieldVisitor& v) override;
};
