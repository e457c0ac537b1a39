// An installed game: one version number everywhere, and the data found from
// wherever the tree was put.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/version.h"
#include "engine/engine.h"
#include "program_run.h"
#include "scenes/scenes.h"
#include "test_support.h"

namespace fs = std::filesystem;

// The program's whole output must be this one line, newline included, so any extra text on it
// fails the test. The title screen is then built in this process, and its label must carry the
// same kGameVersion.
TEST(Install, VersionIsPrintedAndShownOnTheTitle) {
    ProgramRun run = RunProgram("--version", true);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, std::string("slime-dungeon ") + kGameVersion + "\n");

    GameFolders folders;
    Application app;
    RegisterGameScenes(app);
    OpenTitle(app);
    Entity* label = app.scene()->FindEntity("Canvas/版本");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, std::string("版本 ") + kGameVersion);
}

// In the first three cases two places hold tables and the expected one must win, so the cases pin
// an order of search.
TEST(Install, DataIsFoundBesideTheBuildThenTheInstalledTree) {
    struct Case {
        const char* name;
        std::vector<std::string> tables;  // folders given a Json/
        std::string expected;             // relative to the temp folder; "data" alone: not found
    };
    const std::vector<Case> cases = {
        {"build folder", {"usr/bin/data", "usr/share/slime-dungeon"}, "usr/bin/data"},
        {"parent of the build", {"usr/data", "usr/share/slime-dungeon"}, "usr/data"},
        {"installed tree, moved",
         {"usr/share/slime-dungeon", "configured"},
         "usr/share/slime-dungeon"},
        {"configured place", {"configured"}, "configured"},
        {"nowhere", {}, "data"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The program is an empty file here: the search is given only its path.
        dir.Write("usr/bin/slime-dungeon", "");
        for (const std::string& t : c.tables) dir.Write(t + "/Json/MonsterJson", "[]");
        std::string found = Resources::FindDefaultRoot(
            (dir.path / "usr/bin/slime-dungeon").string(), "../share/slime-dungeon",
            (dir.path / "configured").string());
        // The paths are compared as text, so for the moved tree the answer must be
        // usr/share/slime-dungeon under the temp folder; the same place spelled through
        // usr/bin/../share would fail.
        std::string expected = c.expected == "data" ? "data" : (dir.path / c.expected).string();
        EXPECT_EQ(found, expected) << c.name;
    }
}
