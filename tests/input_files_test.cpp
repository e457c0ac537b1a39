// Damaged, hostile or odd files: records, stored settings and the data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_records.h"
#include "engine/engine.h"
#include "test_support.h"

namespace {
namespace fs = std::filesystem;

std::string nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

class InputFiles : public ::testing::Test {
  protected:
    GameFolders folders;
    LogCapture log;
    void TearDown() override { PersistentFiles::ResetFailedWrites(); }
};
}  // namespace

// The same deep text in a record, in a save read strictly and in settings.json:
// refused with the usual message, far above any real record, never a crash.
TEST_F(InputFiles, DeepNestingIsRefusedEverywhere) {
    struct Case {
        int depth;
        bool accepted;
    } cases[] = {
        {10, true}, {kMaxJsonDepth - 1, true}, {kMaxJsonDepth + 1, false}, {100000, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string text =
            "{\"data_list\":[{\"monName\":\"a\",\"x\":" + nested(c.depth - 2) + "}]}";
        std::string error;
        MonDataList rows;
        EXPECT_EQ(ParseRecord(text, rows, &error), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(error, "不是有效的 JSON");
        }
        EXPECT_EQ(ParseRecord(text, rows, &error, JsonReadMode::Strict), c.accepted);

        std::string settings =
            "{\"a\":{\"type\":\"int\",\"value\":3},\"b\":" + nested(c.depth - 1) + "}";
        PersistentFiles::WriteAllText(SettingsStore::kFileName, settings);
        SettingsStore::Reload();
        EXPECT_EQ(SettingsStore::GetInt("a", -1), c.accepted ? 3 : -1);
    }
    // Brackets inside strings are text, not nesting.
    EXPECT_EQ(JsonNestingDepth("{\"s\":\"[[[[{{{{\\\"]]\"}"), 1);
}

// Saves are read strictly: a value of the wrong type damages the record, numbers
// beyond the types saturate, missing and unknown keys are fine.
TEST_F(InputFiles, StrictReadingOfSaves) {
    struct Case {
        const char* text;
        bool ok;
        const char* errorPart;
    } cases[] = {
        {R"({"monLV":3,"MaxHp":276.5,"unknown":[1,2]})", true, ""},
        {R"({})", true, ""},
        {R"({"MaxHp":"276.0"})", false, "MaxHp"},
        {R"({"monLV":"5"})", false, "monLV"},
        {R"({"monName":5})", false, "monName"},
        {R"({"monName":null})", false, "monName"},
        {R"({"monPostion":[1,2,3]})", false, "monPostion"},
        {R"({"monPostion":{"x":"1"}})", false, "monPostion.x"},
        {R"({"talentList":{"talent_Id_Lv":{"0":1}}})", false, "talent_Id_Lv"},
        {R"({"skillList":{"skill_Id_Lv":[1,2]}})", false, "skill_Id_Lv"},
        {R"({"skillList":{"skill_Id_Lv":[{"skillLV":true}]}})", false, "skillLV"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto rec = ParseRecordAs<MonData>(c.text, &error, JsonReadMode::Strict);
        EXPECT_EQ(rec.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
        // The lenient reading (tables) skips the bad value instead.
        EXPECT_TRUE(ParseRecordAs<MonData>(c.text).has_value());
    }
    auto big = ParseRecordAs<MonData>(
        R"({"monLV":2147483648000,"monDropExp":-1e300,"MaxHp":1e300,"monHp":-1e39})", nullptr,
        JsonReadMode::Strict);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->monLV, INT_MAX);
    EXPECT_EQ(big->monDropExp, INT_MIN);
    EXPECT_EQ(big->MaxHp, std::numeric_limits<float>::max());
    EXPECT_EQ(big->monHp, -std::numeric_limits<float>::max());
}

// Text fields are cut at a character boundary; lists no file of ours could hold are refused.
TEST_F(InputFiles, TextAndListsAreBounded) {
    std::string name;
    for (int i = 0; i < 400000; ++i) name += "史";  // 1.2 MB
    auto rec =
        ParseRecordAs<MonData>("{\"monName\":\"" + name + "\"}", nullptr, JsonReadMode::Strict);
    ASSERT_TRUE(rec);
    EXPECT_LE(rec->monName.size(), kMaxTextBytes);
    EXPECT_GE(rec->monName.size(), kMaxTextBytes - 3);
    EXPECT_EQ(rec->monName.size() % 3, 0u);  // whole characters only
    EXPECT_EQ(CutText("ab史", 4), "ab");

    std::string rows = "{\"data_list\":[";
    for (size_t i = 0; i <= kMaxListItems; ++i) rows += i ? ",{}" : "{}";
    rows += "]}";
    std::string error;
    MonDataList list;
    EXPECT_FALSE(ParseRecord(rows, list, &error));
    EXPECT_NE(error.find("项数超过"), std::string::npos);

    SettingsStore::SetString("名字", name);
    EXPECT_LE(SettingsStore::GetString("名字").size(), kMaxTextBytes);
}

// Hand-edited settings beyond their types come back clamped, never as undefined conversions.
TEST_F(InputFiles, SettingsValuesAreBroughtIntoRange) {
    PersistentFiles::WriteAllText(
        SettingsStore::kFileName,
        R"({"f":{"type":"float","value":1e300},"g":{"type":"float","value":-1e39},)"
        R"("i":{"type":"int","value":99999999999999},"j":{"type":"int","value":-99999999999999},)"
        R"("u":{"type":"int","value":18446744073709551615}})");
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetFloat("f"), std::numeric_limits<float>::max());
    EXPECT_EQ(SettingsStore::GetFloat("g"), -std::numeric_limits<float>::max());
    EXPECT_EQ(SettingsStore::GetInt("i"), INT_MAX);
    EXPECT_EQ(SettingsStore::GetInt("j"), INT_MIN);
    EXPECT_EQ(SettingsStore::GetInt("u"), INT_MAX);
}

// What stands where a file should be: each gives its own reason, and none blocks.
TEST_F(InputFiles, ReadFailuresSayWhy) {
    fs::path dir = PersistentFiles::Folder();
    fs::create_directories(dir / "folder.dat");
    ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", dir / "device.dat");
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.dat", "文件不存在"},
        {"folder.dat", "不是普通文件"},
        {"fifo.dat", "不是普通文件"},
        {"device.dat", "不是普通文件"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(PersistentFiles::ReadAllText(c.name, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(PersistentFiles::Present(c.name), std::string(c.name) != "missing.dat");
    }
    // A settings file that is a folder gives the defaults and says so.
    fs::create_directories(dir / SettingsStore::kFileName);
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("x", 5), 5);
    EXPECT_TRUE(log.HasError(SettingsStore::kFileName));
}

// Load-all reads each save in one step with its presence: the same text, reason
// and log as asking Present() first and then ReadAllText(), whatever stands there.
TEST_F(InputFiles, ReadIfPresentIsPresentThenRead) {
    fs::path dir = PersistentFiles::Folder();
    fs::create_directories(dir / "folder.dat");
    ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", dir / "device.dat");
    fs::create_symlink(dir / "nowhere.dat", dir / "dangling.dat");
    PersistentFiles::WriteAllText("plain.dat", "{\"a\":1}");
    PersistentFiles::WriteAllText("empty.dat", "");
    PersistentFiles::BeginBatch();
    PersistentFiles::WriteAllText("staged.dat", "{}");
    PersistentFiles::Delete("plain.dat");
    for (const char* name : {"missing.dat", "folder.dat", "fifo.dat", "device.dat", "dangling.dat", "plain.dat",
                             "empty.dat", "staged.dat", "../escape.dat", ""}) {
        SCOPED_TRACE(name);
        log.errors.clear();
        std::string whyBefore = "unset";
        bool absentBefore = !PersistentFiles::Present(name);
        auto before = absentBefore ? std::nullopt : PersistentFiles::ReadAllText(name, &whyBefore);
        std::vector<std::string> logBefore = log.errors;
        log.errors.clear();
        std::string why = "unset";
        bool missing = true;
        auto now = PersistentFiles::ReadIfPresent(name, missing, &why);
        EXPECT_EQ(missing, absentBefore);
        EXPECT_EQ(now, before);
        EXPECT_EQ(why, whyBefore);
        EXPECT_EQ(log.errors, logBefore);
    }
    PersistentFiles::CommitBatch();
    bool missing = true;
    EXPECT_EQ(PersistentFiles::ReadIfPresent("plain.dat", missing).has_value(), false);
    EXPECT_TRUE(missing);
    EXPECT_EQ(PersistentFiles::ReadIfPresent("empty.dat", missing).value_or("x"), "");
    EXPECT_FALSE(missing);
}

// A file is read whole up to the limit, whatever its size says, and refused past it.
TEST_F(InputFiles, ReadsTakeWholeFilesUpToTheLimit) {
    fs::path dir = PersistentFiles::Folder();
    const size_t limit = PersistentFiles::kMaxFileBytes;
    for (size_t size : {size_t(0), size_t(1), size_t(70000), limit, limit + 1}) {
        SCOPED_TRACE(size);
        std::string bytes(size, 'x');
        if (size > 0) bytes.back() = 'y';
        {
            std::ofstream out(dir / "big.dat", std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
        log.errors.clear();
        std::string why;
        auto text = PersistentFiles::ReadAllText("big.dat", &why);
        if (size <= limit) {
            ASSERT_TRUE(text.has_value());
            EXPECT_TRUE(*text == bytes);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_EQ(why, "文件过大");
        }
    }
    // A file of the kernel's says it is empty and is not: it is read to its end.
    fs::create_symlink("/proc/self/status", dir / "kernel.dat");
    auto kernel = PersistentFiles::ReadAllText("kernel.dat");
    ASSERT_TRUE(kernel.has_value());
    EXPECT_NE(kernel->find("Name:"), std::string::npos);
}

// A damaged settings file gives the defaults; the first save keeps the old file aside.
TEST_F(InputFiles, DamagedSettingsAreKeptAsideAtTheFirstSave) {
    fs::path dir = PersistentFiles::Folder();
    PersistentFiles::WriteAllText(SettingsStore::kFileName, "{\"a\": {\"type\": \"int\", \"value\": 3}");
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("a", -1), -1);
    EXPECT_TRUE(fs::exists(dir / SettingsStore::kFileName));  // reading writes nothing
    SettingsStore::SetInt("b", 4);
    SettingsStore::Save();
    EXPECT_EQ(PersistentFiles::ReadAllText("settings.json.damaged").value_or(""),
              "{\"a\": {\"type\": \"int\", \"value\": 3}");
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("b"), 4);
    SettingsStore::Save();  // a good file is simply replaced
    EXPECT_TRUE(fs::exists(dir / "settings.json.damaged"));
}

// A write that cannot happen names the system's reason and is counted for the exit code.
TEST_F(InputFiles, WriteFailuresSayWhyAndAreCounted) {
    TempDir other;
    other.Write("plain-file", "x");
    PersistentFiles::SetFolder(
        (other.path / "plain-file" / "saves").string());  // a folder under a file
    PersistentFiles::ResetFailedWrites();
    std::string why;
    EXPECT_FALSE(PersistentFiles::WriteAllText("playerDate.dat", "{}", &why));
    EXPECT_EQ(why, std::strerror(ENOTDIR));
    SettingsStore::SetInt("a", 1);
    SettingsStore::Save();
    EXPECT_EQ(PersistentFiles::FailedWrites(), 2);
    EXPECT_TRUE(log.HasError(std::strerror(ENOTDIR)));
}

// The window's game.log is opened as the saves are: a link or a FIFO in its place is
// left as it is, the game does not wait on it, and the log goes to stderr instead.
TEST(GameLog, ALogThatIsNoPlainFileIsLeftAloneAndNeverBlocks) {
    enum class Kind { link, fifo, folder };
    for (Kind kind : {Kind::link, Kind::fifo, Kind::folder}) {
        SCOPED_TRACE(int(kind));
        TempDir data, outside, noTables;
        outside.Write("victim.txt", "keep me");
        auto log = data.path / "game.log";
        if (kind == Kind::link) fs::create_symlink(outside.path / "victim.txt", log);
        if (kind == Kind::fifo) {
            ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
        }
        if (kind == Kind::folder) fs::create_directories(log);
        // Without tables the window game stops at once (exit 3), after opening its log.
        std::string cmd = "SDL_VIDEODRIVER=offscreen timeout 20 " + std::string(SLIME_EXE) + " --resources " +
                          noTables.str() + " --data-dir " + data.str() + " 2>&1 >/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string err;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) err.append(buf, n);
        int status = pclose(p);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << err;  // 124: it hung on the FIFO
        std::ifstream in(outside.path / "victim.txt");
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, "keep me");
        EXPECT_NE(err.find("无法打开日志文件"), std::string::npos) << err;
        EXPECT_NE(err.find("数据表"), std::string::npos) << err;  // the log lines still reach stderr
    }
}
