// Stored settings and files in the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh, empty data folder per test; the old folder comes back afterwards.
class EngineStorage : public ::testing::Test {
protected:
    std::string dir;
    std::string oldFolder;
    Log::Sink oldSink;
    std::vector<std::string> errors;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "slime-engine-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        oldFolder = PersistentFiles::Folder();
        PersistentFiles::SetFolder(dir);
        SettingsStore::Reload();
        oldSink = Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        PersistentFiles::SimulateCrashBeforeRename(false);
        Log::SetSink(oldSink);
        PersistentFiles::SetFolder(oldFolder);
        SettingsStore::Reload();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void writeRaw(const std::string& name, const std::string& text) {
        std::ofstream(fs::path(dir) / name, std::ios::binary) << text;
    }
};

TEST_F(EngineStorage, SettingsSurviveARestart) {
    EXPECT_FALSE(SettingsStore::HasKey("音乐音量"));
    SettingsStore::SetInt("层数", 12);
    SettingsStore::SetInt("负数", -7);
    SettingsStore::SetFloat("音乐音量", 0.35f);
    SettingsStore::SetFloat("整数音量", 1.0f);
    SettingsStore::SetString("名字", "史莱姆");
    SettingsStore::SetString("要删掉", "x");
    EXPECT_TRUE(SettingsStore::HasKey("层数"));
    EXPECT_TRUE(SettingsStore::HasKey("音乐音量"));
    EXPECT_TRUE(SettingsStore::HasKey("名字"));
    SettingsStore::DeleteKey("要删掉");
    EXPECT_FALSE(SettingsStore::HasKey("要删掉"));
    SettingsStore::DeleteKey("从来没有");  // deleting a missing key is harmless
    SettingsStore::Save();
    EXPECT_TRUE(PersistentFiles::Exists(SettingsStore::kFileName));

    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("层数"), 12);
    EXPECT_EQ(SettingsStore::GetInt("负数"), -7);
    EXPECT_EQ(SettingsStore::GetFloat("音乐音量"), 0.35f);
    EXPECT_EQ(SettingsStore::GetFloat("整数音量"), 1.0f);
    EXPECT_EQ(SettingsStore::GetString("名字"), "史莱姆");
    EXPECT_FALSE(SettingsStore::HasKey("要删掉"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(EngineStorage, SettingsFallBackWhenMissingOrOfAnotherKind) {
    SettingsStore::SetFloat("f", 2.5f);
    SettingsStore::SetInt("i", 3);
    EXPECT_EQ(SettingsStore::GetInt("none", 5), 5);
    EXPECT_EQ(SettingsStore::GetFloat("none", 0.5f), 0.5f);
    EXPECT_EQ(SettingsStore::GetString("none", "默认"), "默认");
    EXPECT_EQ(SettingsStore::GetInt("f", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("i", "?"), "?");
    // Overwriting with another kind replaces the value.
    SettingsStore::SetString("i", "三");
    EXPECT_EQ(SettingsStore::GetString("i"), "三");
    EXPECT_EQ(SettingsStore::GetInt("i", -1), -1);
}

TEST_F(EngineStorage, UnsavedSettingsAreLostOnRestart) {
    SettingsStore::SetInt("kept", 1);
    SettingsStore::Save();
    SettingsStore::SetInt("lost", 2);
    SettingsStore::DeleteKey("kept");
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("kept"), 1);
    EXPECT_FALSE(SettingsStore::HasKey("lost"));

    SettingsStore::DeleteAll();
    SettingsStore::Save();
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("kept"));
}

TEST_F(EngineStorage, DamagedSettingsFileGivesDefaults) {
    for (const char* text : {"{ not json", "[1,2,3]", "", "{\"a\": {\"type\": \"int\"}}"}) {
        SCOPED_TRACE(text);
        writeRaw(SettingsStore::kFileName, text);
        SettingsStore::Reload();
        EXPECT_EQ(SettingsStore::GetInt("a", 9), 9);
        SettingsStore::SetInt("a", 4);
        EXPECT_EQ(SettingsStore::GetInt("a"), 4);
    }
}

TEST_F(EngineStorage, SettingsSaveOfBrokenTextDoesNotThrow) {
    SettingsStore::SetString("半个字", std::string("史莱姆").substr(0, 4));  // cut inside a character
    SettingsStore::SetInt("n", 1);
    EXPECT_NO_THROW(SettingsStore::Save());
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("n"), 1);
}

TEST_F(EngineStorage, FilesWriteReadExistDelete) {
    const std::string name = "playerDate.dat";
    EXPECT_FALSE(PersistentFiles::Exists(name));
    const std::string text = "{\"名字\":\"史莱姆\"}\n第二行\0末尾"s;
    ASSERT_TRUE(PersistentFiles::WriteAllText(name, text));
    EXPECT_TRUE(PersistentFiles::Exists(name));
    EXPECT_EQ(PersistentFiles::ReadAllText(name), text);
    EXPECT_TRUE(fs::exists(fs::path(dir) / name));

    ASSERT_TRUE(PersistentFiles::WriteAllText(name, "短"));
    EXPECT_EQ(PersistentFiles::ReadAllText(name), "短");
    ASSERT_TRUE(PersistentFiles::WriteAllText("empty.dat", ""));
    EXPECT_EQ(PersistentFiles::ReadAllText("empty.dat"), "");

    EXPECT_TRUE(PersistentFiles::Delete(name));
    EXPECT_FALSE(PersistentFiles::Exists(name));
    EXPECT_FALSE(PersistentFiles::Delete(name));
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(PersistentFiles::ReadAllText(name), std::nullopt);
    EXPECT_EQ(errors.size(), 1u);  // a missing file is logged, not thrown
}

TEST_F(EngineStorage, WriteCreatesTheFolder) {
    PersistentFiles::SetFolder(dir + "/nested/data");
    ASSERT_TRUE(PersistentFiles::WriteAllText("a.dat", "x"));
    EXPECT_EQ(PersistentFiles::ReadAllText("a.dat"), "x");
}

TEST_F(EngineStorage, WriteInterruptedBeforeTheRenameKeepsTheOldFile) {
    ASSERT_TRUE(PersistentFiles::WriteAllText("map_Tile.dat", "old"));
    PersistentFiles::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(PersistentFiles::WriteAllText("map_Tile.dat", "new and longer"));
    EXPECT_FALSE(PersistentFiles::WriteAllText("fresh.dat", "never there"));
    PersistentFiles::SimulateCrashBeforeRename(false);

    EXPECT_EQ(PersistentFiles::ReadAllText("map_Tile.dat"), "old");
    EXPECT_FALSE(PersistentFiles::Exists("fresh.dat"));
    // The next good write replaces it as usual.
    ASSERT_TRUE(PersistentFiles::WriteAllText("map_Tile.dat", "newer"));
    EXPECT_EQ(PersistentFiles::ReadAllText("map_Tile.dat"), "newer");
    ASSERT_TRUE(PersistentFiles::WriteAllText("fresh.dat", "here"));
    EXPECT_EQ(PersistentFiles::ReadAllText("fresh.dat"), "here");
}

TEST_F(EngineStorage, NamesWithPathsAreRefused) {
    writeRaw("victim.dat", "keep");
    fs::create_directories(fs::path(dir) / "sub");
    PersistentFiles::SetFolder((fs::path(dir) / "sub").string());
    for (const char* name : {"../victim.dat", "..", ".", "", "a/b.dat", "/etc/passwd", "sub\\x.dat", "x/../y",
                             "..victim.dat", "a..b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PersistentFiles::WriteAllText(name, "bad"));
        EXPECT_EQ(PersistentFiles::ReadAllText(name), std::nullopt);
        EXPECT_FALSE(PersistentFiles::Exists(name));
        EXPECT_FALSE(PersistentFiles::Delete(name));
    }
    std::ifstream in(fs::path(dir) / "victim.dat");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    EXPECT_TRUE(fs::is_empty(fs::path(dir) / "sub"));
    // Plain names with dots are fine.
    EXPECT_TRUE(PersistentFiles::WriteAllText("cdk_0.cs", "ok"));
    EXPECT_TRUE(PersistentFiles::WriteAllText(".hidden", "ok"));
}

}  // namespace
