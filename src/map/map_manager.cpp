#include "map/map_manager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "map/event_manager.h"
#include "map/object_pool.h"
#include "map/tile.h"
#include "map/tiles.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "relics/relics_manager.h"
#include "skills/skill_manager.h"
#include "talents/talent_manager.h"
#include "ui/audio_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"
#include "meta/dream_manager.h"
#include "ui/cheat_manager.h"

namespace {
const bool idleMapInstalled = (IdleMap::liveMap = []() -> IdleMap* { return MapManager::instance; }, true);

constexpr int kLastFloor = 25;

Tile* tileOf(const Entity* e) { return e ? e->GetComponent<Tile>() : nullptr; }
FightUnit* unitOf(const Entity* e) { return e ? e->GetComponent<FightUnit>() : nullptr; }

void post(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}

void addLiveMonster(Entity* m) {
    if (m && MonsterManager::instance) MonsterManager::instance->live_mon_List.push_back(m);
}

Entity* spawnMonster(int kind) {
    return ObjectPoolManager::instance ? ObjectPoolManager::instance->monsterPool.SpawnMonster(kind) : nullptr;
}

void releaseTile(Entity* t) {
    auto* tile = tileOf(t);
    if (tile && ObjectPoolManager::instance) ObjectPoolManager::instance->tilePool.KillTile(tile->tileID, t);
}

bool isCentre(int x, int y) { return x == 0 && y == 0; }

// A demon king of `kind` at a cell with the given level; nothing for other kinds.
Entity* placeDemonKing(int kind, Vec2 pos, int lv) {
    Entity* m = spawnMonster(kind);
    if (!m) return nullptr;
    m->SetPosition({pos.x, pos.y, 0});
    auto* u = unitOf(m);
    u->LV = lv;
    u->monsterGetData(kind);
    addLiveMonster(m);
    return m;
}
}  // namespace

// ---- game start ----

void MapManager::Start() {
    if (auto* pools = ObjectPoolManager::instance) {
        pools->monsterPool.CreateAllMonsterPool(scene());
        pools->tilePool.CreateAllTilePool(scene());
    }
    if (LoginManager::gameType == "开始游戏") NewGameSequence();
    if (LoginManager::gameType == "读取游戏") LoadedGameSequence();
}

void MapManager::NewGameSequence() {
    map_layers = 1;
    CreateMapMonster(9, 9);
    if (EventManager::instance) EventManager::instance->放置事件地砖();
    // One at a time, in the order they read: how hard, which dreams, which king,
    // then how to play (on the first game only).
    if (auto* ui = UIManager::instance) {
        std::vector<Entity*> panels{ui->难度选择界面};
        if (当前难度 != 6) panels.push_back(ui->梦境模式界面);
        panels.push_back(ui->地城石柱界面);
        if (!SettingsStore::HasKey(UIManager::kTutorialSeenKey)) panels.push_back(ui->新手指引界面);
        ui->依次打开新游戏面板(panels);
    }
    if (TalentManager::instance) TalentManager::instance->loadTalentSpace();
    if (auto* rm = ReincarnationManager::instance) rm->LoadReincarnation();
    if (CheatManager::instance) CheatManager::instance->LoadCheat();
    if (auto* rm = ReincarnationManager::instance) rm->LoadReincarnation();
}

void MapManager::LoadedGameSequence() {
    // The run counters outlive runs and load-all does not read them: left at
    // zero, a victory in this game would write zeros over them.
    if (CheatManager::instance) CheatManager::instance->LoadCheat();
    auto* slm = SaveLoadManager::instance;
    auto* player = playerTransform ? playerTransform->GetComponent<PlayerUnit>() : nullptr;
    if (slm) slm->BeginLoad();
    // No player file, no run (a won run deletes it and leaves the map): said, as the
    // title screen says it. A saved run whose player or floor cannot be read is not
    // loaded by load-all either: the parts that stand alone are, on a fresh first floor,
    // since without its map load-all would leave an empty floor that the next save keeps.
    bool saved = PersistentFiles::Present(PlayerUnit::PLAYER_DATA);
    if (!saved) {
        post(SaveLoadManager::kNoSave);
    } else if (slm && ReadSavedMap() && (!player || player->ReadSave())) {
        slm->读取所有数据();
        return;
    }
    if (player && saved) player->load_Player_Data();
    if (GameManager::instance) GameManager::instance->LoadTalentSkill();
    if (TalentManager::instance) TalentManager::instance->loadTalentSpace();
    if (SkillManager::instance) SkillManager::instance->loadSkillSpace();
    // Likewise the reincarnation data: the next save-all writes it.
    if (auto* rm = ReincarnationManager::instance) rm->LoadReincarnation();
    if (playerTransform) playerTransform->SetPosition({0, 0, 0});
    map_layers = 1;
    CreateMapMonster(9, 9);
    if (EventManager::instance) EventManager::instance->放置事件地砖();
    if (saved && slm) {
        slm->NotLoaded(MAP_TILE_DATE);
        post(slm->LoadAnswer("，从第 1 层重新开始"));
    }
}

// ---- per frame ----

void MapManager::Update() {
    // Contact boxes of tiles above id 6 are on only within 2 of the player.
    if (!playerTransform) return;
    nearTiles.Refresh(*playerTransform, tile_List, 2.0f, [](Entity* t) -> Collider2D* {
        auto* tile = t->GetComponent<Tile>();
        return tile && tile->tileID > 6 ? t->GetComponent<Collider2D>() : nullptr;
    });
}

// ---- shared pieces of the builders ----

lock_X_Y MapManager::create_is_lock() {
    lock_X_Y cell;
    cell.x = Random::Range(-4, 4);
    cell.y = Random::Range(-4, 4);
    return cell;
}

Entity* MapManager::CreateTileById(int tileId, Vec2 pos) {
    Entity* t = ObjectPoolManager::instance ? ObjectPoolManager::instance->tilePool.SpawnTile(tileId) : nullptr;
    if (!t) {
        Log::Debug("***************错误无相关地砖对象池预制体");
        return nullptr;
    }
    t->SetPosition({pos.x, pos.y, 0});
    return t;
}

namespace {
// The floor tile of a cell, then what stands on it.
void addFloorTile(MapManager& map, Vec2 pos) {
    if (Entity* t = map.CreateTileById(Random::Range(0, 6), pos)) map.tile_List.push_back(t);
}

void addContentTile(MapManager& map, int id, Vec2 pos) {
    if (Entity* t = map.CreateTileById(id, pos)) map.tile_List.push_back(t);
}

// The content of an ordinary cell: fountain, nothing, hole, chest or ore, or a monster.
void rollCellContent(MapManager& map, Vec2 pos, const std::function<void(Vec2)>& placeMonster) {
    float r = Random::Range(0.0f, 100.0f);
    if (r <= 3) addContentTile(map, 13, pos);
    else if (r <= 6) return;
    else if (r <= 9) addContentTile(map, 99, pos);
    else if (r <= 30) addContentTile(map, Random::Range(9, 13), pos);
    else placeMonster(pos);
}
}  // namespace

int MapManager::RadomMonsterLv(float laysers) {
    float L = laysers;
    int lo = 0, hi = 0;
    if (L <= 3) {
        lo = int(4 * L - 5);
        hi = int(5 * L) + 5;
    } else if (L <= 25) {
        lo = int(4 * L - 3);
        hi = int(4 * L + 3);
    } else {
        return 0;
    }
    int v = Random::Range(lo, hi);
    if (v < 2) v = 1;
    if (v > 100) v = 100;
    return v;
}

int MapManager::GetSkillCountByLv(int mon_lv) {
    if (mon_lv < 10) return 1;
    if (mon_lv >= 90) return 10;
    return mon_lv / 10 + 1;
}

int MapManager::RadomMonsterSkillLv(int mon_lv) { return std::clamp(mon_lv + Random::Range(-5, 6), 1, 100); }

Entity* MapManager::生成怪物(Vec2 pos, int lv) {
    // Kind 3 (the greedy chest a hunter's quest asks for) is rare: kept one draw in
    // three, else drawn again without 17 and 18.
    int kind = Random::Range(1, 19);
    while (kind == 3 && Random::Range(0, 3) != 0) kind = Random::Range(1, 17);
    Entity* m = spawnMonster(kind);
    if (!m) return nullptr;
    m->SetPosition({pos.x, pos.y, 0});
    auto* u = unitOf(m);
    u->LV = lv;
    u->monsterGetData(kind);
    if (auto* mu = m->GetComponent<MonsterUnit>()) mu->initTalent();
    // GetSkillCountByLv(lv) distinct skills; a repeated id costs one more draw.
    if (auto* skills = SkillManager::instance; skills && !skills->skill_Prefab_List.empty()) {
        int templates = int(skills->skill_Prefab_List.size());
        for (int i = 0, n = GetSkillCountByLv(lv); i < n; ++i) {
            int id = Random::Range(0, templates);
            if (skills->FindSameSkillById(id, m)) ++n;
            else skills->AddSkill(m, id, std::clamp(lv + Random::Range(-5, 6), 1, 100), u->skillGird);
        }
    }
    addLiveMonster(m);
    return m;
}

void MapManager::根据难度赋予怪物遗物(Entity* monster) {
    auto* u = unitOf(monster);
    if (!u) return;
    int L = map_layers;
    int added = 0, hornLv = 0;
    std::vector<int> more;
    switch (当前难度) {
        case 1:
            Log::Debug("当前难度 == 1");
            hornLv = 1, added = 2 * L;
            break;
        case 2: hornLv = 6, added = 4 * L; break;
        case 3: hornLv = 9, added = 12 * L, more = {2}; break;
        case 4: hornLv = 12, added = 20 * L, more = {2, 8}; break;
        case 5: hornLv = 15, added = 28 * L, more = {2, 8, 0}; break;
        default: return;  // novice, endless: no bonus
    }
    if (auto* relics = RelicsManager::instance) {
        relics->AddRelicsAndLv(10, monster, hornLv);
        for (int id : more) relics->AddRelics(id, monster);
    }
    AddSaturating(u->LV, added);
    u->monsterGetData(u->ID);
}

void MapManager::无尽模式赋予怪物遗物(Entity* monster) {
    if (auto* relics = RelicsManager::instance) relics->AddRelicsAndLv(10, monster, map_layers);
}

int MapManager::根据当前难度赋予BOSS等级() {
    static constexpr int levels[] = {70, 150, 200, 400, 600, 800};
    return 当前难度 >= 0 && 当前难度 <= 5 ? levels[当前难度] : 0;
}

int MapManager::无尽模式赋予BOSS等级() {
    int L = map_layers;
    int E = 0;
    // Floors have no top in endless mode: the level stops where a tenth more still loads back.
    constexpr int64_t kTopLevel = kMaxSavedLevel / 11 * 10;
    if (当前难度 == 6) E = int(std::min<int64_t>(L < 40 ? int64_t(35) * L : int64_t(L / 20) * L * 35, kTopLevel));
    Log::Debug("无尽模式赋予BOSS等级 " + std::to_string(E));
    return E;
}

// ---- the builders ----

void MapManager::CreateMapMonster(int, int) {
    // The grid is always 9 x 9, whatever the caller asks for.
    lock_X_Y lord = create_is_lock();
    lock_X_Y second = create_is_lock();
    while (second == lord) second = create_is_lock();
    Log::Debug("lock_x " + std::to_string(lord.x));
    Log::Debug("lock_y " + std::to_string(lord.y));
    for (int x = -4; x <= 4; ++x)
        for (int y = 4; y >= -4; --y) {
            Vec2 pos{float(x), float(y)};
            addFloorTile(*this, pos);
            lock_X_Y cell{x, y};
            // The lord test comes first: a lord on (0, 0) stands where the player starts.
            if (cell == lord) {
                if (Entity* m = 生成怪物(pos, RadomMonsterLv(float(map_layers)) + 3)) unitOf(m)->isLock = "yes";
            } else if (!isCentre(x, y)) {
                if (cell == second) {
                    addContentTile(*this, 20, pos);
                } else {
                    bool nearCentre = std::max(std::abs(x), std::abs(y)) <= 2;
                    rollCellContent(*this, pos, [&](Vec2 p) {
                        生成怪物(p, nearCentre ? 1 : RadomMonsterLv(float(map_layers)));
                    });
                }
            }
        }
    创造迷雾区域();
}

void MapManager::GoToNextLayers() {
    int L = map_layers;
    auto* monsters = MonsterManager::instance;
    bool endless = 当前难度 == 6;
    // Leaving would take the fought monster off the floor in the middle of its battle.
    if (FightManager::instance && FightManager::instance->BattleRuns()) {
        post("<color=red>战斗中无法前往下一层！！！</color>");
        return;
    }
    if (!endless) {
        // Floors past the last can only come from a changed difficulty; they are refused too.
        if (L >= kLastFloor) {
            post("<color=red>当前为最后一层！！！</color>");
            return;
        }
        if (monsters && monsters->lock_live()) {
            post("<color=red>请击杀区域领主！！！</color>");
            return;
        }
    }
    清理所有地砖();
    if (monsters) monsters->清理全部怪物();
    if (endless) CreateEndlessNextLayers();
    else CreateNextLayers();
    if (playerTransform) playerTransform->SetPosition({0, 0, 0});
    if (auto* gm = GameManager::instance) {
        AddSaturating(gm->refreshChooseTimes, 1);
        Entity* player = playerTransform;
        if (RelicsManager::Holds(player ? player->GetComponent<FightUnit>() : nullptr, "炼金药剂"))
            AddSaturating(gm->refreshChooseTimes, 1);
    }
    // Dream floor options act here (not in endless mode).
    if (!endless)
        if (auto* dream = DreamManager::instance) dream->tiggerDreamGoToNextLayaers();
}

void MapManager::CreateNextLayers() {
    if (!is_begin) {
        is_begin = true;
        int L = map_layers;
        lock_X_Y lord = create_is_lock();
        lock_X_Y boss = create_is_lock();
        while (boss == lord) boss = create_is_lock();
        Log::Debug("is_lock_x " + std::to_string(lord.x));
        Log::Debug("is_lock_y " + std::to_string(lord.y));
        Log::Debug("boss_lock_x " + std::to_string(boss.x));
        Log::Debug("boss_lock_y " + std::to_string(boss.y));
        for (int x = -4; x <= 4; ++x)
            for (int y = 4; y >= -4; --y) {
                Vec2 pos{float(x), float(y)};
                addFloorTile(*this, pos);
                lock_X_Y cell{x, y};
                if (cell == lord) {
                    if (Entity* m = 生成怪物(pos, RadomMonsterLv(float(L)) + 5)) {
                        if (auto* relics = RelicsManager::instance) relics->AddRelics(7, m);
                        根据难度赋予怪物遗物(m);
                        unitOf(m)->isLock = "yes";
                    }
                } else if (!isCentre(x, y)) {
                    if (L == kLastFloor - 1 && cell == boss) {
                        // The demon king; its talent and skills come with its own set-up.
                        if (魔王ID >= 99 && 魔王ID <= 105) placeDemonKing(魔王ID, pos, 根据当前难度赋予BOSS等级());
                    } else {
                        rollCellContent(*this, pos, [&](Vec2 p) {
                            if (Entity* m = 生成怪物(p, RadomMonsterLv(float(L)))) 根据难度赋予怪物遗物(m);
                        });
                    }
                }
            }
        if (L <= kLastFloor - 1) {
            map_layers = L + 1;
            post("新的地下城区域出现了！");
            PlayEffect(2);
            is_begin = false;
        }
    }
    创造迷雾区域();
    if (auto* rewards = FloorRewardsManager::instance) rewards->showFloorRerwards();
}

void MapManager::CreateEndlessNextLayers() {
    if (!is_begin) {
        is_begin = true;
        int L = map_layers;
        // No separate lord: the demon king is the lock monster, and never on the centre.
        lock_X_Y boss = create_is_lock();
        while (boss == lock_X_Y{0, 0}) boss = create_is_lock();
        int E = 无尽模式赋予BOSS等级();
        // Leaving the first floor starts the kings' round at 99; once, so the round goes on.
        if (L == 1) 魔王ID = 99;
        for (int x = -4; x <= 4; ++x)
            for (int y = 4; y >= -4; --y) {
                Vec2 pos{float(x), float(y)};
                addFloorTile(*this, pos);
                if (isCentre(x, y)) continue;
                if (lock_X_Y{x, y} == boss) {
                    if (Entity* king = placeDemonKing(魔王ID, pos, E)) unitOf(king)->isLock = "yes";
                    // Kings come round 99 … 104; 105 only when it was already chosen.
                    魔王ID = 魔王ID + 1 >= 105 ? 99 : 魔王ID + 1;
                } else {
                    rollCellContent(*this, pos, [&](Vec2 p) {
                        int e = E;
                        int lv = e + Random::Range(int(-0.1f * float(e)), int(0.1f * float(e)));
                        if (Entity* m = 生成怪物(p, lv)) 无尽模式赋予怪物遗物(m);
                    });
                }
            }
        map_layers = L + 1;
        post("新的地下城区域出现了！");
        PlayEffect(2);
        is_begin = false;
    }
    创造迷雾区域();
}

void MapManager::清理所有地砖() {
    // Event tiles travel with the player, parked on the row above the floor.
    // 22 takes the cell after 21: on one cell only the first page would ever open.
    static constexpr int parkX[] = {-4, -3, -2, -1, 0, 1, 2, 3, 4};  // ids 14 … 22
    std::vector<Entity*> kept;
    for (Entity* t : tile_List) {
        auto* tile = tileOf(t);
        if (!tile) continue;
        if (tile->tileType == TileType::事件) {
            if (tile->tileID >= 14 && tile->tileID <= 22) t->SetPosition({float(parkX[tile->tileID - 14]), 5, 0});
            kept.push_back(t);
        } else {
            releaseTile(t);  // the pool takes a tile back once only
        }
    }
    tile_List = std::move(kept);
    迷雾列表.clear();
}

void MapManager::创造迷雾区域() {
    // Old fog leaves the floor list too, so a released tile is never listed twice.
    for (Entity* t : 迷雾列表) {
        releaseTile(t);
        std::erase(tile_List, t);
    }
    迷雾列表.clear();
    for (int R : {6, 8, 10})
        for (int x = -R; x <= R; ++x)
            for (int y = R; y >= -R; --y) {
                if (std::abs(x) != R && std::abs(y) != R) continue;
                int id = Random::Range(-1, -7);  // -6 … -1
                if (Entity* t = CreateTileById(id, {float(x), float(y)})) {
                    tile_List.push_back(t);
                    迷雾列表.push_back(t);
                }
            }
}

void MapManager::延迟创造BOSS() {
    if (map_layers != kLastFloor) {
        // A button that does nothing must say why.
        post("<color=red>魔王只在第25层出现，到了第25层才能召唤魔王！</color>");
        return;
    }
    if (auto* monsters = MonsterManager::instance)
        for (Entity* m : monsters->live_mon_List)
            if (auto* u = unitOf(m); u && u->ID >= 99) {
                m->SetPosition({0, 0, 0});
                Log::Debug("当前等级是 " + std::to_string(u->LV));
                return;
            }
    if (Entity* king = placeDemonKing(魔王ID, {0, 0}, 根据当前难度赋予BOSS等级()))
        Log::Debug("当前等级是 " + std::to_string(unitOf(king)->LV));
}

Entity* MapManager::findTilePrefabById(int tileID) {
    for (Entity* p : tile_Prefab)
        if (auto* t = tileOf(p); t && t->tileID == tileID) return p;
    return nullptr;
}

Entity* MapManager::findTileById(int tileId) {
    for (Entity* e : tile_List)
        if (auto* t = tileOf(e); t && t->tileID == tileId) return e;
    return nullptr;
}

void MapManager::自动挖矿和开启宝箱() {
    // A separate list: using a tile takes it out of tile_List.
    std::vector<Entity*> picked;
    for (Entity* e : tile_List)
        if (auto* t = tileOf(e); t && t->tileID >= 9 && t->tileID <= 12) picked.push_back(e);
    auto onFloor = [this](Entity* e) { return std::find(tile_List.begin(), tile_List.end(), e) != tile_List.end(); };
    for (Entity* e : picked) {
        if (auto* chest = e->GetComponent<宝箱>()) {
            chest->自动开启宝箱();
        } else if (auto* ore = e->GetComponent<矿石>()) {
            ore->显示矿石面板();
            // 2, 3 or 4 mines by id; an ore already mined stops when it is used up,
            // since the pool has given it back its full count.
            int times = ore->tileID - 8;
            for (int i = 0; i < times && onFloor(e); ++i) ore->开采矿石();
        }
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
    METHOD(GoToNextLayers);
    METHOD(延迟创造BOSS);
    METHOD(自动挖矿和开启宝箱);
}

// ---- difficulty panel ----

namespace {
void chooseDifficulty(int d) {
    if (MapManager::instance) MapManager::instance->当前难度 = d;
    if (UIManager::instance) UIManager::instance->关闭难度选择界面();
}
}  // namespace

void 难度选择::选择难度_0() { chooseDifficulty(0); }
void 难度选择::选择难度_1() { chooseDifficulty(1); }
void 难度选择::选择难度_2() { chooseDifficulty(2); }
void 难度选择::选择难度_3() { chooseDifficulty(3); }
void 难度选择::选择难度_4() { chooseDifficulty(4); }
void 难度选择::选择难度_5() { chooseDifficulty(5); }
void 难度选择::选择难度_6() { chooseDifficulty(6); }

void 难度选择::Reflect(FieldVisitor& v) {
    METHOD(选择难度_0);
    METHOD(选择难度_1);
    METHOD(选择难度_2);
    METHOD(选择难度_3);
    METHOD(选择难度_4);
    METHOD(选择难度_5);
    METHOD(选择难度_6);
}
