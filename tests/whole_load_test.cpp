// A load says "读取成功！" only when it loaded the whole run. A damaged floor,
// settings file or player, or no player at all, is named in the game, and a
// floor that could not be read is never saved back as an empty one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "program_run.h"
#include "test_support.h"

namespace {
namespace fs = std::filesystem;

const char* const kLoaded = "读取成功！";
const char* const kNoSave = "没有找到存档，无法读取！";

// A run saved on floor 2 of difficulty 1 (简单), with a level-17 slime.
struct SavedRun {
    TempDir data, scripts;
    SavedRun() {
        ProgramRun r = PlayScript(data, scripts,
                                  "new-game\nstep 0.1\npress 选择难度_1\nstep 0.1\nset PlayerUnit.LV 17\n"
                                  "set MapManager.map_layers 2\nstep 0.1\nsave-all\n");
        EXPECT_NE(r.out.find("保存成功！"), std::string::npos) << r.out.substr(0, 400);
    }
    // The saved folder copied, so each case damages its own.
    void CopyTo(const TempDir& to) const {
        fs::copy(data.path, to.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// How often the game said it (the dump, which repeats the messages, left out).
size_t count(const std::string& out, const std::string& part) {
    std::string text = out.substr(0, out.find("\n{\n"));
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(WholeLoad, OnlyAWholeLoadSaysItLoaded) {
    SavedRun saved;
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> damage;
        const char* said;      // in the messages; nullptr: the load is whole
        const char* named;     // the file the answer names
        int floor;             // where the loaded game stands
    };
    auto write = [](const char* name, const std::string& text) {
        return [name, text](const TempDir& d) { d.Write(name, text); };
    };
    auto playerWith = [](const std::string& life) {
        return [life](const TempDir& d) {
            auto j = OrderedJson::parse(readFile(d.path / "playerDate.dat"));
            j.erase("monHp");
            j.erase("MaxHp");
            std::string text = j.dump();
            text.insert(1, life + (life.empty() ? "" : ","));
            d.Write("playerDate.dat", text);
        };
    };
    const Case cases[] = {
        {"whole", [](const TempDir&) {}, nullptr, "", 2},
        {"damaged settings", write("settings.json", "{\"map_layers\":"), "存档已损坏", "settings.json", 1},
        {"damaged map", write("map_Tile.dat", "{\"tile_list\":[{\"tileID\":"), "存档已损坏", "map_Tile.dat", 1},
        {"empty map", write("map_Tile.dat", "{\"tile_list\":[]}"), "存档已损坏", "map_Tile.dat", 1},
        // The run stands: it loads, and the answer names what did not.
        {"damaged mimic space", write("talent_space.dat", "{\"talent_list\":"), "读取不完整", "talent_space.dat", 2},
        {"won run",
         [](const TempDir& d) {
             for (const char* f : {"liveMonster.dat", "skill_space.dat", "playerDate.dat", "loucengdata.dat", "dream.css"})
                 fs::remove(d.path / f);
         },
         kNoSave, "", 1},
        {"no life", playerWith(""), "存档已损坏", "playerDate.dat", 1},
        {"no maximum life", playerWith("\"monHp\":50,\"MaxHp\":0"), "存档已损坏", "playerDate.dat", 1},
        {"tiny life", playerWith("\"monHp\":1e-320,\"MaxHp\":1e-320"), "存档已损坏", "playerDate.dat", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data, scripts;
        saved.CopyTo(data);
        c.damage(data);
        for (const char* how : {"load-game\nstep 0.1\ndump\n", "--load"}) {
            SCOPED_TRACE(how);
            ProgramRun r = std::string(how) == "--load"
                               ? RunProgram("--headless --seed 11 --load --seconds 0.1 --data-dir " + data.str(), false)
                               : PlayScript(data, scripts, how);
            EXPECT_EQ(r.code, 0) << r.out.substr(0, 400);
            EXPECT_EQ(count(r.out, kLoaded), c.said ? 0u : 1u) << r.out.substr(0, 600);
            if (c.said) {
                EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out.substr(0, 600);
            }
            if (*c.named) {
                EXPECT_NE(r.out.find(std::string("没有读取：") + c.named), std::string::npos) << r.out.substr(0, 600);
            }
            if (!r.dump.is_object()) continue;
            EXPECT_EQ(r.dump["MapManager"]["map_layers"], c.floor);
            EXPECT_FALSE(r.dump["MapManager"]["tile_List"].empty());
            EXPECT_NE(r.dump["FightManager"]["fightType"], 3) << "straight into the game over";
            if (!c.said) {
                EXPECT_EQ(r.dump["MapManager"]["当前难度"], 1);
                EXPECT_EQ(r.dump["PlayerUnit"]["LV"], 17);
            }
        }
    }
}

// Load-all in a game (the settings panel, a script's load-all) needs the player and the
// floor: without either it changes nothing and says why.
TEST(WholeLoad, LoadAllWithoutTheRunChangesNothing) {
    SavedRun saved;
    struct Case {
        const char* what;
        const char* file;
        const char* text;  // nullptr: removed
        const char* said;
    } cases[] = {
        {"damaged settings", "settings.json", "[", "存档已损坏，无法读取：settings.json"},
        {"damaged map", "map_Tile.dat", "{", "存档已损坏，无法读取：map_Tile.dat"},
        {"dead player", "playerDate.dat", "{\"monLV\":30}", "存档已损坏，无法读取：playerDate.dat"},
        {"no player", "playerDate.dat", nullptr, kNoSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data, scripts;
        saved.CopyTo(data);
        if (c.text) data.Write(c.file, c.text);
        else fs::remove(data.path / c.file);
        ProgramRun r = PlayScript(data, scripts,
                                  "new-game\nstep 0.1\npress 选择难度_0\nset PlayerUnit.LV 5\nstep 0.1\nload-all\n"
                                  "step 0.1\ndump\n");
        EXPECT_EQ(count(r.out, kLoaded), 0u) << r.out.substr(0, 600);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out.substr(0, 600);
        ASSERT_TRUE(r.dump.is_object()) << r.out.substr(0, 600);
        EXPECT_EQ(r.dump["PlayerUnit"]["LV"], 5);
        EXPECT_EQ(r.dump["MapManager"]["map_layers"], 1);
        EXPECT_FALSE(r.dump["MapManager"]["tile_List"].empty());
    }
}

// A damaged map is never followed by a save of an empty floor over it.
TEST(WholeLoad, AFloorThatCouldNotBeReadIsNotSavedEmpty) {
    SavedRun saved;
    TempDir data, scripts;
    saved.CopyTo(data);
    data.Write("map_Tile.dat", "{\"tile_list\":[{\"tileID\":");
    ProgramRun r = PlayScript(data, scripts, "load-game\nstep 0.1\nsave-all\nload-game\nstep 0.1\ndump\n");
    EXPECT_NE(r.out.find("保存成功！"), std::string::npos) << r.out.substr(0, 600);
    auto map = OrderedJson::parse(readFile(data.path / "map_Tile.dat"), nullptr, false);
    ASSERT_TRUE(map.is_object());
    EXPECT_FALSE(map["tile_list"].empty());
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_FALSE(r.dump["MapManager"]["tile_List"].empty());
}

// A script's save-all after the slime died is refused, as the save of a dead run is anywhere.
TEST(WholeLoad, ADeadRunIsNotSaved) {
    TempDir data, scripts;
    ProgramRun r = PlayScript(data, scripts,
                              "new-game\nstep 0.1\npress 选择难度_0\nstep 0.1\nset PlayerUnit.Hp 0\nstep 0.1\n"
                              "save-all\n");
    EXPECT_NE(r.out.find("你的史莱姆已经倒下，无法保存！"), std::string::npos) << r.out.substr(0, 600);
    EXPECT_EQ(r.out.find("保存成功！"), std::string::npos);
    EXPECT_FALSE(fs::exists(data.path / "playerDate.dat"));
}
