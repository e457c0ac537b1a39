// Save-all and load-all across a restart, map persistence, the save and load
// panels, and idle hunting's automatic save.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sys/wait.h>

#include "app/desktop/input.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_pools.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "engine/state_probe.h"
#include "map/event_manager.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"
#include "meta/dream_manager.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "map/object_pool.h"
#include "map/tile.h"
#include "map/tiles.h"
#include "relics/relics_catalogue.h"
#include "relics/relics_manager.h"
#include "scenes/scenes.h"
#include "skills/skill_base.h"
#include "skills/skill_manager.h"
#include "talents/talent_base.h"
#include "talents/talent_catalogue.h"
#include "talents/talent_manager.h"
#include "test_support.h"
#include "ui/cheat_manager.h"
#include "ui/ui_manager.h"

namespace {
namespace fs = std::filesystem;

// One game in the real main scene, started as the title screen would.
struct Game {
    // Declared before scene and so destroyed after it, because the scene's post callback writes
    // into this list.
    std::vector<std::string> posted;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();

    explicit Game(const char* type) {
        // Has to be set before the scene is built and started, as it decides between a new game
        // and a loaded one.
        LoginManager::gameType = type;
        scene->services().onPost = [this](const std::string&, const std::string& t) { posted.push_back(t); };
        BuildMainScene(*scene);
        scene->Start();
        // gameType is static and outlives this game; setting it back keeps a load from leaking
        // into whatever scene starts next.
        LoginManager::gameType = "开始游戏";
        // Less than one frame's time, which Run turns into exactly one frame.
        Run(0.001f);
    }
    void Run(float seconds) {
        // The test comes before the step, so any positive time gives at least one frame: for 0.001
        // s, t goes from 0 to about 0.0167 and the loop ends.
        for (float t = 0; t < seconds; t += 1.0f / 60) scene->Frame(1.0f / 60);
    }
    int Count(const std::string& text) const { return int(std::count(posted.begin(), posted.end(), text)); }
    PlayerUnit* player() const { return FightManager::instance->Player->GetComponent<PlayerUnit>(); }
    void CloseStartPanels() {
        auto* ui = UIManager::instance;
        ui->关闭新手指引界面();
        ui->关闭地城石柱界面();
        ui->关闭难度选择界面();
        ui->关闭梦境模式界面();
    }
    // The state dump of the headless runner: every manager, then the player.
    OrderedJson Dump() const {
        OrderedJson j = OrderedJson::object();
        for (auto* c : scene->components()) {
            if (c->removed) continue;
            std::string type = c->TypeName();
            // Compares the last seven letters with "Manager". The length test comes first, since
            // size() - 7 would wrap around for a shorter name.
            if (type.size() > 7 && type.compare(type.size() - 7, 7, "Manager") == 0) j[type] = probe::DumpComponent(c);
            if (type == "PlayerUnit") j["PlayerUnit"] = probe::DumpComponent(c);
        }
        return j;
    }
};

// What a save does not hold: timers (they restart), the message log, the
// dream panel's line (a new game's panel, never opened in a loaded one), and
// two values of the player's record that only monsters use.
bool unsaved(const std::string& path, const std::string& key) {
    // Matches the timer words anywhere in the key, whatever the path, so timers nested inside
    // skills or tiles are left out too.
    if (key.find("计时器") != std::string::npos || key.find("释放器") != std::string::npos) return true;
    if (path == "/MesManager") return true;
    if (path == "/DreamManager" && key == "梦境等级文本") return true;
    // Looks for the name anywhere in the path, so the two keys are also passed over in objects
    // nested below the player.
    bool player = path.find("PlayerUnit") != std::string::npos;
    return player && (key == "DropExp" || key == "isLock");
}

void diff(const OrderedJson& a, const OrderedJson& b, const std::string& path, std::vector<std::string>& out) {
    // Walks both trees together and collects every difference instead of stopping at the first.
    // Values of different types cannot be compared further, so the first 80 characters of each are
    // shown.
    if (a.type() != b.type()) {
        out.push_back(path + ": " + a.dump().substr(0, 80) + " != " + b.dump().substr(0, 80));
    } else if (a.is_object()) {
        // This pass finds missing and changed keys; the second, over b, finds keys that exist only
        // after loading. Both ask unsaved with the parent's path and the bare key.
        for (auto& [k, v] : a.items()) {
            if (unsaved(path, k)) continue;
            if (!b.contains(k)) out.push_back(path + "/" + k + ": missing after loading");
            else diff(v, b[k], path + "/" + k, out);
        }
        for (auto& [k, v] : b.items())
            if (!a.contains(k) && !unsaved(path, k)) out.push_back(path + "/" + k + ": new after loading");
    } else if (a.is_array()) {
        // A different length is reported once, and the shared front part is still compared: with 3
        // and 5 entries, indexes 0 to 2 are.
        if (a.size() != b.size()) out.push_back(path + ": " + std::to_string(a.size()) + " entries, then " +
                                                std::to_string(b.size()));
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) diff(a[i], b[i], path + "/" + std::to_string(i), out);
    } else if (a != b) {
        out.push_back(path + ": " + a.dump() + " != " + b.dump());
    }
}

Entity* firstTile(int id) {
    for (Entity* e : MapManager::instance->tile_List)
        if (e->GetComponent<Tile>()->tileID == id) return e;
    // Null when the floor has no such tile; callers check this before they use the result.
    return nullptr;
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // The directory iterator gives no fixed order, so the names are sorted before two listings are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// What a monster's info panel shows once open for a second: every text and bar in it.
std::vector<std::string> panelShown(Game& g, Entity* m) {
    std::vector<std::string> out;
    auto* info = m->GetComponent<ShowMonsterUI>();
    if (!info || !info->怪物信息面板) return out;
    info->怪物信息面板->SetActive(true);
    g.Run(1);
    std::function<void(const Entity*)> walk = [&](const Entity* e) {
        std::string at = e->name + (e->activeSelf ? ": " : " (hidden): ");
        if (auto* t = e->GetComponent<Text>()) out.push_back(at + t->text);
        if (auto* i = e->GetComponent<Image>()) out.push_back(at + std::to_string(i->fillAmount) + " " + i->sprite);
        for (const Entity* c : e->children)
            if (!c->destroyed) walk(c);
    };
    walk(info->怪物信息面板);
    info->close_panel();
    g.Run(0.1f);
    return out;
}

// The player's relics as the row at the top of the screen shows them.
std::vector<std::string> topRow() {
    std::vector<std::string> out;
    for (const Entity* c : RelicsManager::instance->屏幕上方遗物显示网格->children)
        if (auto* r = c->destroyed ? nullptr : c->GetComponent<RelicsBase>()) {
            Vec3 at = c->position();
            out.push_back(r->relicsName + " LV" + std::to_string(r->relicsLv) + " " + r->relicsInfo + " at " +
                          std::to_string(at.x) + "," + std::to_string(at.y) + (c->activeSelf ? "" : " hidden"));
        }
    return out;
}

// The folders belong to the fixture and not to a Game, so ending one Game and making another
// within a test acts as a restart over the same files.
class SaveAll : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;

    // A game with something of every kind to keep.
    std::unique_ptr<Game> played() {
        // The fixed seed gives the same floor each time. The fixed monster, tile and space
        // positions used below rely on that.
        Random::Seed(7);
        auto g = std::make_unique<Game>("开始游戏");
        g->CloseStartPanels();
        auto* map = MapManager::instance;
        map->当前难度 = 3;
        map->魔王ID = 102;
        map->map_layers = 4;
        PlayerUnit* p = g->player();
        p->LV = 12;
        p->Exp = 3;
        p->entity->SetPosition({1, -2, 0});
        SkillManager::instance->AddSkill(p->entity, 17, 6, p->skillGird);
        // 42.5 has an exact binary form, so the test can ask for equality after the value has gone
        // through the file.
        p->mon_skill_list.back()->baseDamage = 42.5f;
        TalentManager::instance->AddTalent(p->entity, 4, 7, p->talentGird);
        // One relic with a level of its own and one at its template's level; the restored player
        // must hold exactly these two.
        RelicsManager::instance->AddRelicsAndLv(10, p->entity, 3);
        RelicsManager::instance->AddRelics(7, p->entity);
        // Uses at(), so a floor with fewer than three monsters throws here instead of reading past
        // the list.
        Entity* m = MonsterManager::instance->live_mon_List.at(2);
        RelicsManager::instance->AddRelics(2, m);
        TalentManager::instance->AddTalent(m, 6, 9, m->GetComponent<FightUnit>()->talentGird);
        // Mined once, which leaves mineTimes at 3: a tile in mid-use, whose count cannot be had
        // back from a fresh tile. The test that needs the ore checks again that it is there.
        if (Entity* ore = firstTile(12)) ore->GetComponent<矿石>()->开采矿石();
        auto* gm = GameManager::instance;
        gm->gemstone = 77;
        gm->skillPonit = 123;
        gm->studySkillTimes = 4;
        gm->forgetTalentTimes = 2;
        gm->refreshChooseTimes = 5;
        FloorRewardsManager::instance->世界强化_5 = 2.5f;
        FloorRewardsManager::instance->牛头人之心_109 = 3;
        ReincarnationManager::instance->reincarnationPiece = 33;
        ReincarnationManager::instance->善战徽章等级上限 = 4;
        DreamManager::instance->dreamChooseList = {2, 5};
        // Event progress rides with the map's tiles.
        map->findTileById(14)->GetComponent<事件问号14>()->addUpHp = 3000;
        // Relies on this event tile standing on the seeded floor. The changed robot_Lv belongs to
        // the tile's own component, so restoring tile ids and positions alone would lose it.
        map->findTileById(20)->GetComponent<事件问号20>()->robot_Lv = 12;
        auto* space = SkillManager::instance->skill_Space_List.at(2)->GetComponent<SkillBase>();
        space->skillLV = 9;
        space->skillExp = 5;
        auto* mimic = TalentManager::instance->talent_Space_List.at(3)->GetComponent<TalentBase>();
        mimic->talentLV = 6;
        mimic->talentPiece = 40;
        // Lets the running game work through the edits for a second before anything is saved or
        // dumped.
        g->Run(1);
        return g;
    }
};

TEST_F(SaveAll, AQuitGameComesBackWholeAfterLoading) {
    OrderedJson before;
    {
        auto g = played();
        ASSERT_NE(firstTile(12), nullptr);
        // Shows before the save that the ore is partly mined; otherwise the same check after
        // loading would prove little.
        EXPECT_EQ(firstTile(12)->GetComponent<Tile>()->mineTimes, 3);
        EXPECT_TRUE(SaveLoadManager::instance->保存所有数据());
        EXPECT_EQ(g->Count(SaveLoadManager::kSaveDone), 1);
        // Taken while the scene is alive and after the save, so it describes the state that went
        // into the files.
        before = g->Dump();
    }  // quit: the scene and every manager go
    // Random::Seed is not called again, so an equal floor has to come from the files and not from
    // a repeated seed.
    Game loaded("读取游戏");
    EXPECT_EQ(loaded.Count(SaveLoadManager::kLoadDone), 1);
    // Gives the loaded game the same second of play that played() ran before saving; the timers
    // that move meanwhile are left out by unsaved.
    loaded.Run(1);
    OrderedJson after = loaded.Dump();
    std::vector<std::string> out;
    diff(before, after, "", out);
    // Prints at most 20 differences to keep a broken load readable; the line below still gives the
    // full number.
    for (size_t i = 0; i < std::min<size_t>(out.size(), 20); ++i) ADD_FAILURE() << out[i];
    EXPECT_TRUE(out.empty()) << out.size() << " differences";
    // The dump walks these; a few named so a failure is easy to read.
    auto* map = MapManager::instance;
    EXPECT_EQ(map->map_layers, 4);
    EXPECT_EQ(map->魔王ID, 102);
    EXPECT_EQ(map->当前难度, 3);
    EXPECT_EQ(firstTile(12)->GetComponent<Tile>()->mineTimes, 3);
    PlayerUnit* p = loaded.player();
    EXPECT_EQ(p->LV, 12);
    ASSERT_FALSE(p->mon_skill_list.empty());
    EXPECT_EQ(p->mon_skill_list.back()->baseDamage, 42.5f);
    EXPECT_EQ(p->mon_relics_list.size(), 2u);
    EXPECT_EQ(GameManager::instance->gemstone, 77);
    EXPECT_FALSE(UIManager::instance->难度选择界面->activeSelf);  // a loaded game opens no start panel
}

// Loading into a game that played on gives what loading the same files into a
// new game gives, whatever the lists held before: the same monsters, skills,
// talents and relics with the same values, labels and table numbers.
TEST_F(SaveAll, LoadingIntoAPlayedGameGivesWhatANewGameLoads) {
    // Twice in one frame as well: the second load keeps what the first made before it ever ran.
    for (int loads : {1, 2}) {
        SCOPED_TRACE(loads);
        OrderedJson intoPlayed;
        std::vector<std::vector<std::string>> panels;
        std::vector<std::string> shownRelics;
        {
            auto g = played();
            PlayerUnit* p = g->player();
            auto* skills = SkillManager::instance;
            auto* relics = RelicsManager::instance;
            auto& live = MonsterManager::instance->live_mon_List;
            ASSERT_GE(live.size(), 4u);
            skills->AddSkill(p->entity, 3, 2, p->skillGird);
            g->Run(0.1f);
            p->mon_skill_list.back()->baseDamage = 55;  // saved, and still not what a loaded one has
            skills->AddSkill(live[0], 5, 4, live[0]->GetComponent<FightUnit>()->skillGird);
            relics->AddRelicsAndLv(12, live[0], 3);
            g->Run(0.1f);
            ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
            // Play on: every list changes, in its values, its length and its order.
            SkillBase* devourer = p->mon_skill_list.at(p->mon_skill_list.size() - 2);
            SkillBase* kept = p->mon_skill_list.back();
            devourer->baseDamage = 7;
            kept->baseDamage = 999;  // not the devourer's: the table's number comes back
            kept->skillLV = 8;
            kept->ShowLevel();
            skills->AddSkill(p->entity, 6, 1, p->skillGird);
            p->mon_talent_list.back()->talentLV = 2;
            // A talent's own count goes back to what a new one holds.
            auto* acid = dynamic_cast<蓝沼蛙_酸液*>(p->mon_talent_list.front());
            ASSERT_NE(acid, nullptr);
            acid->酸液层数 = 5;
            TalentManager::instance->AddTalent(p->entity, 9, 2, p->talentGird);
            relics->RaiseLevel(p, p->mon_relics_list.front()->GetComponent<RelicsBase>(), 2);
            relics->AddRelics(3, p->entity);
            auto* first = live[0]->GetComponent<FightUnit>();
            first->Hp -= 10;
            first->LV += 2;
            first->mon_skill_list.back()->skillLV = 1;
            first->mon_skill_list.back()->baseDamage = 1;
            first->mon_relics_list.back()->GetComponent<RelicsBase>()->relicsLv = 9;
            skills->AddSkill(live[1], 7, 2, live[1]->GetComponent<FightUnit>()->skillGird);
            // One monster leaves the floor and another kind comes: the later ones no longer match.
            Entity* gone = live[1];
            MonsterPools::Live()->KillMonster(gone->GetComponent<FightUnit>()->ID, gone);
            live.erase(live.begin() + 1);
            g->Run(0.5f);
            for (int k = 0; k < loads; ++k) ASSERT_TRUE(SaveLoadManager::instance->读取所有数据());
            g->Run(1);
            intoPlayed = g->Dump();
            shownRelics = topRow();
            for (size_t i : {size_t(0), size_t(2), live.size() - 1}) panels.push_back(panelShown(*g, live.at(i)));
        }
        Game fresh("读取游戏");
        EXPECT_EQ(fresh.Count(SaveLoadManager::kLoadDone), 1);
        fresh.Run(1);
        std::vector<std::string> out;
        diff(intoPlayed, fresh.Dump(), "", out);
        auto& live = MonsterManager::instance->live_mon_List;
        size_t k = 0;
        for (size_t i : {size_t(0), size_t(2), live.size() - 1})
            EXPECT_EQ(panels.at(k++), panelShown(fresh, live.at(i))) << i;
        EXPECT_GT(panels[0].size(), 8u);
        EXPECT_EQ(shownRelics, topRow());
        EXPECT_EQ(shownRelics.size(), 2u);
       
        // How many of a kind wait in its pool depends on what was out before, not on the save.
        std::erase_if(out, [](const std::string& d) {
            return d.find("PoolItem/dead:") != std::string::npos || d.find("PoolItem/live:") != std::string::npos;
        });
        for (size_t i = 0; i < std::min<size_t>(out.size(), 40); ++i) ADD_FAILURE() << out[i];
        EXPECT_TRUE(out.empty()) << out.size() << " differences";
    }
}

// A relic's restore pending from before a load never acts on the loaded game:
// the loaded relic is as a new one, with no snapshot and only its own restores.
TEST_F(SaveAll, ARestorePendingBeforeALoadNeverActs) {
    auto g = played();
    PlayerUnit* p = g->player();
    RelicsManager::instance->AddRelics(1, p->entity);
    g->Run(0.1f);
    ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
    float maxHp = p->MaxHp;
    Entity* foe = MonsterManager::instance->live_mon_List.front();
    auto crimson = [p] {
        return dynamic_cast<R1_绯红之王*>(p->mon_relics_list.back()->GetComponent<RelicsBase>());
    };
    ASSERT_NE(crimson(), nullptr);
    p->Hp = p->MaxHp = maxHp * 10;
    crimson()->释放遗物_绯红之王(p->entity, foe);  // its restore comes in 8 s
    ASSERT_TRUE(SaveLoadManager::instance->读取所有数据());
    g->Run(0.5f);
    ASSERT_NE(crimson(), nullptr);
    EXPECT_EQ(crimson()->startMaxHp, 0);
    EXPECT_EQ(crimson()->A_haveRelicsMonster, nullptr);
    g->Run(1.5f);
    // Released again 2 s after the load: its restore comes 8 s later, not before.
    p->Hp = p->MaxHp;
    crimson()->释放遗物_绯红之王(p->entity, foe);
    p->Hp = maxHp / 2;
    g->Run(6.5f);
    EXPECT_EQ(p->MaxHp, maxHp);
    EXPECT_LT(p->Hp, maxHp * 0.9f);
    g->Run(2);
    EXPECT_EQ(p->Hp, maxHp);
}

TEST_F(SaveAll, IsRefusedWhileAFloorIsBuilt) {
    Random::Seed(7);
    Game g("开始游戏");
    // Listed after the game has started, so files made by starting up are not blamed on the
    // refused save.
    auto before = filesIn(PersistentFiles::Folder());
    // Sets the flag by hand to stand for a floor under construction, so no real build has to be
    // caught midway.
    MapManager::instance->is_begin = true;
    EXPECT_FALSE(SaveLoadManager::instance->保存所有数据());
    // A single refused call posts its message three times.
    EXPECT_EQ(g.Count(SaveLoadManager::kSaveRefused), 3);
    EXPECT_EQ(g.Count(SaveLoadManager::kSaveDone), 0);
    EXPECT_EQ(filesIn(PersistentFiles::Folder()), before);
    // The file listing compares names only. After the reload, a map_layers value stored by the
    // refused save would show up here.
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("map_layers"));
}

TEST_F(SaveAll, LoadingWithoutTheMonsterFileRestoresTheRest) {
    size_t tiles = 0;
    {
        auto g = played();
        SaveLoadManager::instance->保存所有数据();
        // Read while the first game still lives, since its managers go with it at the end of the
        // block.
        tiles = MapManager::instance->tile_List.size();
    }
    // Deleted between the two games, so the save is complete except for the monsters. Player,
    // tiles and gems must still come back.
    ASSERT_TRUE(PersistentFiles::Delete(MonsterManager::LIVE_MONSTER));
    Game loaded("读取游戏");
    EXPECT_EQ(loaded.Count(SaveLoadManager::kLoadDone), 1);
    EXPECT_EQ(loaded.player()->LV, 12);
    EXPECT_EQ(MapManager::instance->tile_List.size(), tiles);
    EXPECT_EQ(GameManager::instance->gemstone, 77);
    EXPECT_TRUE(MonsterManager::instance->live_mon_List.empty());  // as the scene gave them
    EXPECT_TRUE(log.HasError(MonsterManager::LIVE_MONSTER));
}

// What outlives runs comes back in a loaded game too, with or without a saved
// map: the next save or victory writes it, and must not write zeros over it.
TEST_F(SaveAll, ALoadedGameReadsTheRunCountersAndTheReincarnationData) {
    // Both rounds share the same folders, so the second played game saves over the first one's
    // files before its map key is removed.
    for (bool withMap : {true, false}) {
        SCOPED_TRACE(withMap);
        {
            auto g = played();
            SaveLoadManager::instance->保存所有数据();
            // Set after the save-all and written by SaveCheat, so the loaded game has to read the
            // run counter from what SaveCheat stored.
            CheatManager::instance->gamePass = 6;
            CheatManager::instance->SaveCheat();
        }
        if (!withMap) {
            // Without map_layers the settings hold no saved map, while the player and the
            // reincarnation data remain and must still be read.
            SettingsStore::DeleteKey("map_layers");
            SettingsStore::Save();
        }
        Game loaded("读取游戏");
        EXPECT_EQ(loaded.player()->LV, 12);
        EXPECT_EQ(CheatManager::instance->gamePass, 6);
        EXPECT_EQ(ReincarnationManager::instance->reincarnationPiece, 33);
        EXPECT_EQ(ReincarnationManager::instance->善战徽章等级上限, 4);
    }
}

TEST_F(SaveAll, AFailedWriteSaysSoAndKeepsTheLastSave) {
    auto g = played();
    // There must be one whole save first, or there would be nothing for the failed one to keep.
    ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
    const std::array<const char*, 6> files = {PlayerUnit::PLAYER_DATA, MonsterManager::LIVE_MONSTER,
                                              MapManager::MAP_TILE_DATE, GameManager::TALENT_SKILL_DATE,
                                              "talent_space.dat", "skill_space.dat"};
    std::vector<std::string> saved;
    // A file that cannot be read becomes an empty text, both here and in the comparison below, so
    // its absence is compared as well.
    for (const char* file : files) saved.push_back(PersistentFiles::ReadAllText(file).value_or(""));
    // Level 30 and 1 gem differ from the saved 12 and 77, so a write that got through would change
    // the file's text.
    g->player()->LV = 30;
    GameManager::instance->gemstone = 1;
    // Drops the messages of the first save; the counts below then cover the failed save and the
    // one after it.
    g->posted.clear();
    log.errors.clear();
    PersistentFiles::SimulateCrashBeforeRename(true);
    bool ok = SaveLoadManager::instance->保存所有数据();
    // Switched off at once, because the setting is static and would otherwise also stop the last
    // save of this test.
    PersistentFiles::SimulateCrashBeforeRename(false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(g->Count(SaveLoadManager::kSaveFailed), 1);
    EXPECT_EQ(g->Count(SaveLoadManager::kSaveDone), 0);
    EXPECT_TRUE(log.HasError("存档没有全部写入"));
    // The set that failed left no file of it behind: the last save stays whole.
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(PersistentFiles::ReadAllText(files[i]).value_or(""), saved[i]) << files[i];
    // The next save that lands says so again.
    EXPECT_TRUE(SaveLoadManager::instance->保存所有数据());
    // Still 1, not 2: the list was cleared after the first save, and the failed one posted no
    // success.
    EXPECT_EQ(g->Count(SaveLoadManager::kSaveDone), 1);
}

// A link or a folder where the lock file belongs blocks every save: the message names
// it and its path, not the disk; once it is gone the next save lands.
TEST_F(SaveAll, ALockFileThatIsNoFileIsNamedWhenASaveFails) {
    enum class Kind { danglingLink, linkToAFile, folder };
    for (Kind kind : {Kind::danglingLink, Kind::linkToAFile, Kind::folder}) {
        SCOPED_TRACE(int(kind));
        PersistentFiles::ReleaseFolder();
        fs::path lock = folders.saves.path / PersistentFiles::kLockName;
        fs::remove_all(lock);
        fs::remove(folders.saves.path / PlayerUnit::PLAYER_DATA);
        if (kind == Kind::danglingLink) fs::create_symlink(folders.saves.path / "nowhere", lock);
        if (kind == Kind::linkToAFile) {
            folders.saves.Write("elsewhere.txt", "x");
            fs::create_symlink(folders.saves.path / "elsewhere.txt", lock);
        }
        if (kind == Kind::folder) fs::create_directories(lock);
        auto g = played();
        g->posted.clear();
        EXPECT_FALSE(SaveLoadManager::instance->保存所有数据());
        ASSERT_EQ(g->posted.size(), 1u);
        EXPECT_NE(g->posted[0].find("锁文件不是普通文件"), std::string::npos) << g->posted[0];
        EXPECT_NE(g->posted[0].find(lock.string()), std::string::npos) << g->posted[0];
        EXPECT_EQ(g->posted[0].find("磁盘空间"), std::string::npos) << g->posted[0];
        EXPECT_FALSE(PersistentFiles::Exists(PlayerUnit::PLAYER_DATA));
        fs::remove_all(lock);
        EXPECT_TRUE(SaveLoadManager::instance->保存所有数据());
        PersistentFiles::ResetFailedWrites();
    }
}

TEST_F(SaveAll, LoadingDuringABattleEndsItWithNoWinner) {
    auto g = played();
    ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
    // Kept to show that the broken-off battle pays no experience.
    float exp = g->player()->Exp;
    Entity* m = MonsterManager::instance->live_mon_List.front();
    m->GetComponent<MonsterUnit>()->StartFihgt();
    g->Run(0.2f);
    // Without a battle really running, the checks after the load would pass for nothing.
    ASSERT_TRUE(FightManager::instance->BattleRuns());
    // Loads into the running scene without a restart, so the battle in progress has to be ended by
    // the load itself.
    SaveLoadManager::instance->读取所有数据();
    EXPECT_FALSE(FightManager::instance->BattleRuns());
    EXPECT_EQ(FightManager::instance->fightType, FightType::fightEnd);
    // Gives anything left over from the battle a second in which it could start it again or hand
    // out a reward.
    g->Run(1);
    EXPECT_FALSE(FightManager::instance->BattleRuns());
    EXPECT_EQ(g->player()->Exp, exp);
    // Compared with the file and not with a number, since the load must bring back just the
    // monsters that were saved.
    EXPECT_EQ(MonsterManager::instance->live_mon_List.size(),
              ParseRecordAs<LiveMon>(*PersistentFiles::ReadAllText(MonsterManager::LIVE_MONSTER))->live_mon.size());
}

// ---- map persistence ----

class MapPersistence : public SaveAll {};

TEST_F(MapPersistence, TheFileHoldsEveryTileInOrder) {
    Random::Seed(7);
    Game g("开始游戏");
    auto* map = MapManager::instance;
    map->SaveMapTile();
    auto text = PersistentFiles::ReadAllText(MapManager::MAP_TILE_DATE);
    ASSERT_TRUE(text);
    // rfind with start 0 can match only at the beginning, so this asks whether the text starts
    // with the given words. It also fixes tileID as the first field of a tile.
    EXPECT_EQ(text->rfind("{\"tile_list\":[{\"tileID\":", 0), 0u) << text->substr(0, 60);
    EXPECT_NE(text->find("\"mineTimes\":"), std::string::npos);
    EXPECT_NE(text->find("\"tilePostion\":{\"x\":"), std::string::npos);
    auto back = ParseRecordAs<TileList>(*text, nullptr, JsonReadMode::Strict);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->tile_list.size(), map->tile_List.size());
    // Goes by index, so tiles that were saved completely but in another order would fail too.
    for (size_t i = 0; i < map->tile_List.size(); ++i) {
        EXPECT_EQ(back->tile_list[i].tileID, map->tile_List[i]->GetComponent<Tile>()->tileID);
        EXPECT_EQ(back->tile_list[i].tilePostion.x, map->tile_List[i]->position().x);
    }
    SettingsStore::Reload();
    // SaveMapTile keeps the layer and the 魔王ID in the settings, beside the tile file, so both
    // places are checked.
    EXPECT_EQ(SettingsStore::GetInt("map_layers"), map->map_layers);
    EXPECT_EQ(SettingsStore::GetInt("魔王ID"), map->魔王ID);
}

// Between fights the text of the last save is written again: only while every
// tile is as it was, bit for bit.
TEST_F(MapPersistence, TheFileIsTheTextOfTheTilesAsTheyAreAfterEveryChange) {
    Random::Seed(7);
    Game g("开始游戏");
    auto* map = MapManager::instance;
    auto tile = [map](size_t i) { return map->tile_List.at(i)->GetComponent<Tile>(); };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"mined", [&] { ++tile(3)->mineTimes; }},
        {"another kind", [&] { tile(5)->tileID = 12; }},
        {"moved", [&] { map->tile_List.at(7)->SetPosition({2, 3, 0}); }},
        {"-0 for 0", [&] { map->tile_List.at(7)->SetPosition({2, 3, -0.0f}); }},
        {"one less", [&] { map->tile_List.pop_back(); }},
        {"nothing again", [] {}},
    };
    for (const Case& c : cases) {
        c.change();
        map->SaveMapTile();
        TileList fresh = map->SaveTileDate();
        EXPECT_EQ(PersistentFiles::ReadAllText(MapManager::MAP_TILE_DATE).value_or(""), RecordToText(fresh)) << c.what;
    }
}

// Loading into a floor that played on gives the floor a new game loads from the same
// files: every tile of its kind, place and mines, the fog, the events' progress, the
// shared panels and the contact boxes. A floor loaded as it was saved keeps its tiles out.
TEST_F(MapPersistence, LoadingIntoAPlayedFloorGivesWhatANewGameLoads) {
    auto map = [] { return MapManager::instance; };
    // Onto a tile, from the monster it stands on (gone, so its panel leaves the way free).
    auto standOn = [](Game& g, int id) {
        auto& live = MonsterManager::instance->live_mon_List;
        for (size_t i = 0; i < live.size(); ++i)
            if (auto* info = live[i]->GetComponent<ShowMonsterUI>(); info->怪物信息面板->activeSelf) {
                MonsterPools::Live()->KillMonster(live[i]->GetComponent<FightUnit>()->ID, live[i]);
                live.erase(live.begin() + std::ptrdiff_t(i));
                break;
            }
        ASSERT_FALSE(UIManager::instance->is_open);
        Entity* t = firstTile(id);
        ASSERT_NE(t, nullptr) << id;
        g.player()->entity->SetPosition(t->position());
        g.Run(0.2f);
    };
    auto panelOf = [](int id) { return firstTile(id)->GetComponent<矿石>()->矿石面板; };
    struct Case {
        const char* what;
        std::function<void(Game&)> beforeSave, playOn;
        bool kept;  // every tile of the save stays out
    };
    const Case cases[] = {
        {"as saved", {}, {}, true},
        {"an ore used up",
         {},
         [](Game&) {
             auto* ore = firstTile(11)->GetComponent<矿石>();
             while (firstTile(11) == ore->entity) ore->开采矿石();
         },
         false},
        {"mined, opened, drunk",
         {},
         [](Game&) {
             firstTile(12)->GetComponent<矿石>()->开采矿石();
             firstTile(9)->GetComponent<宝箱>()->自动开启宝箱();
             firstTile(13)->GetComponent<祝福之泉>()->饮用祝福之泉();
         },
         false},
        {"another kind at a place",
         {},
         [&](Game&) {
             auto& list = map()->tile_List;
             auto* pools = ObjectPoolManager::instance;
             size_t at = 0;
             while (list[at]->GetComponent<Tile>()->tileID != 3) ++at;
             Entity* old = list[at];
             Entity* other = pools->tilePool.SpawnTile(4);
             other->SetPosition(old->position());
             pools->tilePool.KillTile(3, old);
             list[at] = other;
         },
         false},
        {"fog made again", {}, [&](Game&) { map()->创造迷雾区域(); }, false},
        {"the next floor",
         {},
         [&](Game&) {
             map()->清理所有地砖();
             MonsterManager::instance->清理全部怪物();
             map()->CreateMapMonster(9, 9);
         },
         false},
        {"events",
         {},
         [](Game&) {
             firstTile(14)->GetComponent<事件问号14>()->addUpHp = 7;
             firstTile(20)->GetComponent<事件问号20>()->robot_Lv = 3;
             GameManager::instance->gemstone = 99999;
             firstTile(17)->GetComponent<事件问号17>()->购买黄金矿镐();
             ASSERT_EQ(firstTile(17), nullptr);
         },
         false},
        {"saved standing on an ore, its panel open",
         [&](Game& g) {
             standOn(g, 12);
             ASSERT_TRUE(panelOf(12)->activeSelf);
         },
         {},
         true},
        {"walked onto an ore after the save", {}, [&](Game& g) { standOn(g, 10); }, true},
        {"an ore's panel left open", {}, [](Game&) { firstTile(11)->GetComponent<矿石>()->显示矿石面板(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderedJson intoPlayed;
        bool panelShown = false;
        {
            auto g = played();
            if (c.beforeSave) c.beforeSave(*g);
            ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
            std::vector<Entity*> saved = map()->tile_List;
            if (c.playOn) c.playOn(*g);
            g->Run(0.5f);
            ASSERT_TRUE(SaveLoadManager::instance->读取所有数据());
            if (c.kept) {
                EXPECT_EQ(map()->tile_List, saved);
            }
            g->Run(1);
            intoPlayed = g->Dump();
            panelShown = panelOf(12)->activeSelf;
        }
        Game fresh("读取游戏");
        EXPECT_EQ(fresh.Count(SaveLoadManager::kLoadDone), 1);
        fresh.Run(1);
        EXPECT_EQ(panelShown, panelOf(12)->activeSelf);
        std::vector<std::string> out;
        diff(intoPlayed, fresh.Dump(), "", out);
        // How many of a kind wait in its pool depends on what was out before, not on the save.
        std::erase_if(out, [](const std::string& d) {
            return d.find("PoolItem/dead:") != std::string::npos || d.find("PoolItem/live:") != std::string::npos;
        });
        for (size_t i = 0; i < std::min<size_t>(out.size(), 20); ++i) ADD_FAILURE() << out[i];
        EXPECT_TRUE(out.empty()) << out.size() << " differences";
    }
}

// What a file may hold, and what the floor takes from it.
TEST_F(MapPersistence, ValuesFromTheFileAreBroughtIntoRange) {
    Random::Seed(7);
    Game g("开始游戏");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first three fields go into the record; the last three say whether a tile appears, how
    // many mines it keeps and where it stands.
    struct Case {
        int id, mines;
        Vec3 at;
        bool placed;
        int keptMines;
        Vec3 placedAt;
    } cases[] = {
        {12, 1, {2, 3, 0}, true, 1, {2, 3, 0}},          // one more mine to go
        {12, 0, {2, 3, 0}, true, 1, {2, 3, 0}},          // an ore with none left could never go
        {11, 99, {0, 0, 0}, true, 3, {0, 0, 0}},         // never more than it starts with
        {3, -5, {1e30f, -1e30f, nan}, true, 0, {kMaxSavedCoord, -kMaxSavedCoord, -kMaxSavedCoord}},
        {55, 0, {0, 0, 0}, false, 0, {}},                // no pool of that id: reported, skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TileList list;
        TileDate d;
        d.tileID = c.id;
        d.mineTimes = c.mines;
        d.tilePostion = c.at;
        list.tile_list = {d};
        // Replaces the whole floor with this list, which is why one record leaves one tile however
        // many stood there before.
        MapManager::instance->dateToTile(list);
        auto& tiles = MapManager::instance->tile_List;
        // This has to hold before tiles[0] is read: the unknown id 55 leaves the list empty.
        ASSERT_EQ(tiles.size(), c.placed ? 1u : 0u);
        if (!c.placed) {
            EXPECT_TRUE(log.HasError("55"));
            continue;
        }
        // Worked through the cases: 0 becomes 1 for tile 12, 99 becomes 3 for tile 11, and -5
        // becomes 0 for tile 3.
        EXPECT_EQ(tiles[0]->GetComponent<Tile>()->mineTimes, c.keptMines);
        Vec3 p = tiles[0]->position();
        // Ordinary coordinates come through unchanged, while 1e30 and -1e30 end at plus and minus
        // kMaxSavedCoord.
        EXPECT_EQ(p.x, c.placedAt.x);
        EXPECT_EQ(p.y, c.placedAt.y);
        // Asks only for a finite z, the point of the case that puts a NaN there.
        EXPECT_TRUE(std::isfinite(p.z));
    }
    // The pool took every earlier tile back: a whole floor fits again.
    TileList many;
    for (int i = 0; i < 81; ++i) many.tile_list.push_back(TileDate{});
    MapManager::instance->dateToTile(many);
    EXPECT_EQ(MapManager::instance->tile_List.size(), 81u);
}

TEST_F(MapPersistence, ADamagedFileKeepsTheFloorAndIsNotOverwrittenByIdleHunting) {
    Random::Seed(7);
    Game g("开始游戏");
    g.CloseStartPanels();
    auto* map = MapManager::instance;
    auto shown = map->tile_List;
    SettingsStore::SetInt("map_layers", 6);
    SettingsStore::SetInt("当前难度", 99);  // hand-edited: brought back into range
    SettingsStore::Save();
    PersistentFiles::WriteAllText(MapManager::MAP_TILE_DATE, R"({"tile_list":[{"tileID":)");
    map->LoadMapTile();
    // The floor's number and difficulty belong to its tiles: both stay as they were.
    EXPECT_EQ(map->tile_List, shown);
    EXPECT_EQ(map->map_layers, 1);
    EXPECT_EQ(map->当前难度, 0);
    EXPECT_EQ(map->current_pos_x_y, 0);  // never stored
    EXPECT_TRUE(log.HasError(MapManager::MAP_TILE_DATE));
    // Idle hunting saves before its first fight, the damaged file stays for the player.
    MonsterManager::instance->开始挂机();
    g.Run(0.1f);
    EXPECT_GE(g.Count(SaveLoadManager::kSaveDone), 1);
    EXPECT_FALSE(SaveLoadManager::instance->autoSaving);
    EXPECT_EQ(PersistentFiles::ReadAllText(MapManager::MAP_TILE_DATE).value_or(""), R"({"tile_list":[{"tileID":)");
    EXPECT_TRUE(PersistentFiles::Exists(PlayerUnit::PLAYER_DATA));
    // A whole map brings its settings with it, each within range.
    SettingsStore::SetInt("map_layers", 6);
    SettingsStore::SetInt("当前难度", 99);
    PersistentFiles::WriteAllText(MapManager::MAP_TILE_DATE, R"({"tile_list":[{"tileID":1}]})");
    map->LoadMapTile();
    EXPECT_EQ(map->map_layers, 6);
    EXPECT_EQ(map->当前难度, 6);
}

TEST_F(SaveAll, IdleHuntingSavesBeforeEachFight) {
    Random::Seed(7);
    Game g("开始游戏");
    g.CloseStartPanels();
    auto* monsters = MonsterManager::instance;
    monsters->开始挂机();
    g.Run(0.1f);
    // Exactly one save in this short time, made before the first fight that the next line finds
    // running.
    EXPECT_EQ(g.Count(SaveLoadManager::kSaveDone), 1);
    EXPECT_EQ(FightManager::instance->fightType, FightType::fighting);
    // The save holds the floor as it was just before the fight.
    auto saved = ParseRecordAs<LiveMon>(PersistentFiles::ReadAllText(MonsterManager::LIVE_MONSTER).value_or(""),
                                        nullptr, JsonReadMode::Strict);
    ASSERT_TRUE(saved);
    // The fight has begun but no monster has died yet, so the live list still has the length that
    // was saved.
    EXPECT_EQ(saved->live_mon.size(), monsters->live_mon_List.size());
    // Full health in the file shows that the save came before the first blow.
    EXPECT_EQ(saved->live_mon[0].monHp, monsters->live_mon_List[0]->GetComponent<FightUnit>()->MaxHp);
}

TEST_F(SaveAll, IdleHuntingThatCannotSaveSaysSoOnceUntilASaveLands) {
    Random::Seed(7);
    Game g("开始游戏");
    g.CloseStartPanels();
    PlayerUnit* p = g.player();
    p->PhysicalAtk = 1e6f;  // every fight over at the first blow
    // Enough health to outlast many fights, since a dead player would end the hunt before a second
    // save was tried.
    p->MaxHp = p->Hp = 1e6f;
    PersistentFiles::SimulateCrashBeforeRename(true);
    MonsterManager::instance->开始挂机();
    // Long enough for several fights, each with its own attempt to save.
    g.Run(20);
    PersistentFiles::SimulateCrashBeforeRename(false);
    // A save was tried before each fight: each logged its failed set.
    auto tried = std::count_if(log.errors.begin(), log.errors.end(), [](const std::string& e) {
        return e.find("存档没有全部写入") != std::string::npos;
    });
    // At least two failures are needed; with one, a single message on screen would not show that
    // repeats are held back.
    ASSERT_GE(tried, 2);
    EXPECT_EQ(g.Count(SaveLoadManager::kSaveFailed), 1);
    EXPECT_EQ(g.Count(SaveLoadManager::kSaveDone), 0);
    // With writing possible again, the next fight's save has to land and say so.
    g.Run(4);
    EXPECT_GE(g.Count(SaveLoadManager::kSaveDone), 1);
}

// ---- the panels, through the window's own input path ----

class SavePanels : public SaveAll {
protected:
    InputRouter input;
    // Held by pointer so that a test can close the game and open another while the fixture stays.
    std::unique_ptr<Game> game;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input goes first, so a click is already known to the frame that follows it.
            input.Update(*game->scene);
            game->scene->Frame(1.0f / 60);
        }
    }
    // The shown button bound to this operation, clicked at its centre on a 1920-wide canvas.
    bool Click(const std::string& operation) {
        for (auto* c : game->scene->components()) {
            auto* b = dynamic_cast<Button*>(c);
            // Hidden or disabled buttons are passed over, so a test has to open the panels in the
            // order a player would.
            if (!b || b->operation != operation || !b->IsActiveAndEnabled()) continue;
            // The same canvas width, 1920, goes into the layout and the pointer calls; with
            // different widths the point could miss the button.
            Rect r = ui::RectOf(b->entity, 1920);
            float x = r.x + r.w / 2, y = r.y + r.h / 2;
            input.PointerDown(*game->scene, 1920, InputRouter::kMouse, x, y);
            // Released where it was pressed. The router finds the target from the point, so the
            // true below says that the button was found, not that its operation ran.
            input.PointerUp(*game->scene, 1920, InputRouter::kMouse, x, y);
            Frames(1);
            return true;
        }
        return false;
    }
};

TEST_F(SavePanels, ANewUserSavesFromTheSettingsPanelAndLoadsAfterARestart) {
    Random::Seed(21);
    game = std::make_unique<Game>("开始游戏");
    game->CloseStartPanels();
    Frames(2);
    game->player()->LV = 15;
    game->player()->entity->SetPosition({3, 1, 0});
    auto* ui = UIManager::instance;
    ASSERT_TRUE(Click("打开设置页面"));
    ASSERT_TRUE(Click("打开确认保存游戏界面"));
    EXPECT_TRUE(ui->确认保存游戏界面->activeSelf);
    ASSERT_TRUE(Click("关闭确认保存游戏界面"));  // cancel: nothing written
    EXPECT_FALSE(ui->确认保存游戏界面->activeSelf);
    // Opening and cancelling the panel must leave no player file, so the one found after the
    // restart comes from the confirmed save.
    EXPECT_FALSE(PersistentFiles::Exists(PlayerUnit::PLAYER_DATA));
    ASSERT_TRUE(Click("打开确认保存游戏界面"));
    ASSERT_TRUE(Click("保存所有数据"));
    EXPECT_FALSE(ui->确认保存游戏界面->activeSelf);
    EXPECT_EQ(game->Count(SaveLoadManager::kSaveDone), 1);
    ASSERT_TRUE(Click("关闭设置页面"));
    // Counted before the game closes, because the manager that holds the list goes with it.
    size_t monsters = MonsterManager::instance->live_mon_List.size();
    // Must come before the next Game is made: a plain assignment would build the new scene while
    // the old one and its managers still lived.
    game.reset();  // the window closes

    game = std::make_unique<Game>("读取游戏");  // what --load starts
    Frames(2);
    EXPECT_EQ(game->player()->LV, 15);
    EXPECT_EQ(game->player()->entity->position().x, 3);
    EXPECT_EQ(MonsterManager::instance->live_mon_List.size(), monsters);
    // And the settings panel's load brings the save back over later play.
    game->player()->LV = 40;
    ASSERT_TRUE(Click("打开设置页面"));
    ASSERT_TRUE(Click("打开确认读取游戏界面"));
    ASSERT_TRUE(Click("读取所有数据"));
    EXPECT_FALSE(UIManager::instance->确认读取游戏界面->activeSelf);
    EXPECT_EQ(game->player()->LV, 15);
    // One load came from starting with a save, the second from the panel.
    EXPECT_EQ(game->Count(SaveLoadManager::kLoadDone), 2);
}

TEST_F(SavePanels, LoadingWithNoSaveSaysSoAndChangesNothing) {
    Random::Seed(21);
    game = std::make_unique<Game>("开始游戏");
    game->CloseStartPanels();
    Frames(2);
    // A level that a new game would not have, so a load that reset the player would be noticed.
    game->player()->LV = 9;
    ASSERT_TRUE(Click("打开设置页面"));
    ASSERT_TRUE(Click("打开确认读取游戏界面"));
    ASSERT_TRUE(Click("读取所有数据"));
    EXPECT_EQ(game->player()->LV, 9);
    EXPECT_EQ(game->Count(SaveLoadManager::kLoadDone), 0);
    EXPECT_EQ(game->Count("<color=red>没有找到存档，无法读取！</color>"), 1);
    EXPECT_FALSE(UIManager::instance->确认读取游戏界面->activeSelf);
}

TEST_F(SavePanels, TheGameOverPanelLeadsToTheLastSave) {
    Random::Seed(21);
    game = std::make_unique<Game>("开始游戏");
    game->CloseStartPanels();
    Frames(2);
    ASSERT_TRUE(SaveLoadManager::instance->保存所有数据());
    // Set directly; the next frame turns it into a game over and opens the panel.
    game->player()->Hp = 0;
    Frames(1);
    ASSERT_TRUE(UIManager::instance->游戏结束界面->activeSelf);
    ASSERT_EQ(FightManager::instance->fightType, FightType::gameOver);
    // Works without the settings page, because Click needs a shown button with this operation and
    // the game-over panel has one.
    ASSERT_TRUE(Click("打开确认读取游戏界面"));
    ASSERT_TRUE(Click("读取所有数据"));
    Frames(2);
    EXPECT_FALSE(UIManager::instance->游戏结束界面->activeSelf);
    EXPECT_EQ(game->Count(SaveLoadManager::kLoadDone), 1);
    EXPECT_GT(game->player()->Hp, 0);
    // Alive again: idle hunting starts its fights.
    EXPECT_EQ(FightManager::instance->fightType, FightType::fightEnd);
    // A real fight is the proof that the load has cleared the game-over state and not merely
    // closed the panel.
    MonsterManager::instance->开始挂机();
    Frames(2);
    EXPECT_EQ(FightManager::instance->fightType, FightType::fighting);
}

// ---- the automation script and --load ----

std::string run(const std::string& cmdline) {
    // Runs a shell command and returns what it printed, with the error output mixed in. If the
    // command cannot be started the text is empty, so a caller's search for words in it fails.
    std::string out;
    FILE* p = popen((cmdline + " 2>&1").c_str(), "r");
    if (!p) return out;
    std::array<char, 8192> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // The exit status is dropped; the tests judge a run by its text.
    pclose(p);
    return out;
}

TEST(SaveAllScript, ScriptsSaveAndTheLoadedStartRestores) {
    TempDir dir;
    // Every run gets the same data folder, which is how the second process finds what the first
    // one saved.
    std::string exe = std::string(SLIME_EXE) + " --plain --seed 11 --resources " + SLIME_SOURCE_DATA + " --data-dir " +
                      dir.str();
    // Level 17 and difficulty 2 are chosen here so that the dump of the second run can be checked
    // for them.
    dir.Write("save.txt", "new-game\nstep 0.1\npress 选择难度_2\nset PlayerUnit.LV 17\nstep 0.5\nsave-all\n");
    std::string saved = run(exe + " --script " + (dir.path / "save.txt").string());
    EXPECT_NE(saved.find("保存成功！"), std::string::npos) << saved;
    dir.Write("load.txt", "load-game\nstep 0.1\ndump\n");
    std::string loaded = run(exe + " --script " + (dir.path / "load.txt").string());
    EXPECT_NE(loaded.find("读取成功！"), std::string::npos) << loaded.substr(0, 400);
    // The dump begins at a line holding nothing but an opening brace; the messages printed before
    // it are skipped.
    auto start = loaded.find("\n{\n");
    ASSERT_NE(start, std::string::npos);
    // Adding 1 steps over the line break to the brace. With exceptions turned off, broken text
    // gives an unusable value instead of a throw. The dump is the script's last command, as the
    // rest of the output must be its JSON alone.
    auto dump = OrderedJson::parse(loaded.substr(start + 1), nullptr, false);
    EXPECT_EQ(dump["PlayerUnit"]["LV"], 17);
    EXPECT_EQ(dump["MapManager"]["当前难度"], 2);
    // --load takes the same path.
    std::string plain = run(exe + " --headless --load --seconds 0.1");
    EXPECT_NE(plain.find("读取成功！"), std::string::npos) << plain.substr(0, 400);
    // A command that needs a game says so.
    dir.Write("early.txt", "load-all\n");
    // No game has been started in this script, so load-all has no scene to work on and must answer
    // with the message.
    EXPECT_NE(run(exe + " --script " + (dir.path / "early.txt").string()).find("还没有开始游戏"), std::string::npos);
}
}  // namespace
