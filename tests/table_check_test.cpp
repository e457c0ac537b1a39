// The start-up check of the shipped tables: one clear message, or nothing.
#include "core/table_check.h"
#include "core/version.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/json_record.h"
#include "test_support.h"

namespace {
namespace fs = std::filesystem;

// Parses one shipped table by name, or returns a default-constructed value when its text cannot be
// loaded. As a side effect it points the process-wide resource root at the shipped data, so a test
// that needs another root has to set it after this call.
OrderedJson shipped(const std::string& table) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    auto text = Resources::LoadText("Json/" + table);
    return text ? OrderedJson::parse(*text) : OrderedJson();
}

// Removes the row whose first field (its id) is `id`.
std::function<void(OrderedJson&)> dropRow(const char* list, int id) {
    // The closure keeps `list` as a bare pointer, so the caller must pass text that outlives it,
    // such as a string literal. An id that no row carries leaves the table unchanged.
    return [list, id](OrderedJson& j) {
        auto& rows = j[list];
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].begin().value() == id) {
                // Erasing shifts the later rows down, so the loop stops here; a second row with
                // the same id would stay.
                rows.erase(i);
                return;
            }
    };
}
// `row` counts from 0 while the messages count from 1: row 2 here is 第 3 行 in the expected text. A
// field the row lacks is added.
std::function<void(OrderedJson&)> setField(const char* list, size_t row, const char* field,
                                           OrderedJson value) {
    return [=](OrderedJson& j) { j[list][row][field] = value; };
}
}  // namespace

TEST(TableCheck, ShippedTablesPass) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    EXPECT_EQ(CheckGameTables(), "");
}

TEST(TableCheck, EachDamageIsNamedByFileRowAndField) {
    // One damage to one table and the pieces its message must hold. The value 4294967296 is 2 to
    // the 32nd and would wrap to 0 in a 32-bit integer, so the range has to be tested before any
    // narrowing; 1e30 still fits a float, so the limit for growHp is tighter than the type.
    struct Case {
        const char* table;
        std::function<void(OrderedJson&)> damage;
        std::vector<std::string> said;  // parts of the one message
    } cases[] = {
        {"MonsterJson",
         [](OrderedJson& j) { j.erase("data_list"); },
         {"Json/MonsterJson", "缺少字段 data_list"}},
        {"MonsterJson",
         [](OrderedJson& j) { j["data_list"] = OrderedJson::object(); },
         {"data_list", "应为数组"}},
        {"SkillJson",
         [](OrderedJson& j) { j["skill_list"][3] = 7; },
         {"Json/SkillJson", "第 4 行", "不是对象"}},
        {"MonsterJson",
         [](OrderedJson& j) { j["data_list"][0].erase("MaxHp"); },
         {"Json/MonsterJson", "第 1 行", "monID 0", "缺少字段 MaxHp"}},
        {"MonsterJson",
         setField("data_list", 2, "MaxHp", "276.0"),
         {"第 3 行", "MaxHp", "应为数字"}},
        {"MonsterJson", setField("data_list", 0, "MaxHp", 0), {"第 1 行", "MaxHp", "必须大于 0"}},
        {"MonsterJson",
         setField("data_list", 1, "monPhysicalAtk", -4),
         {"第 2 行", "monPhysicalAtk", "超出范围"}},
        {"MonsterJson", setField("data_list", 1, "growHp", 1e30), {"growHp", "超出范围"}},
        {"MonsterJson", setField("data_list", 1, "monID", 2.5), {"第 2 行", "monID", "应为整数"}},
        {"MonsterJson", setField("data_list", 1, "monID", 4294967296LL), {"monID", "超出范围"}},
        {"MonsterJson", setField("data_list", 4, "isLock", "yes"), {"第 5 行", "isLock"}},
        {"MonsterJson",
         setField("data_list", 4, "monName", std::string(5000, 'x')),
         {"第 5 行", "monName", "过长"}},
        {"MonsterJson", dropRow("data_list", 0), {"Json/MonsterJson", "缺少 monID 为 0 的行"}},
        {"MonsterJson", dropRow("data_list", 102), {"缺少 monID 为 102 的行"}},
        {"SkillJson",
         setField("skill_list", 6, "skillName", "火球"),
         {"skillID 为 6", "skillName", "火球术"}},
        {"SkillJson", setField("skill_list", 6, "skillType", "毒"), {"skillType"}},
        {"BuffJson",
         setField("buff_list", 0, "buffTime", nullptr),
         {"Json/BuffJson", "buffTime", "应为数字"}},
        {"RelicsJson", dropRow("relics_list", 19), {"Json/RelicsJson", "炼金药剂"}},
        {"TalentJson", dropRow("talent_list", 105), {"Json/TalentJson", "105"}},
        {"FloorJson", dropRow("floor_list", 118), {"Json/FloorJson", "118"}},
        {"DreamJson",
         setField("dream_list", 3, "DreamValue", "3"),
         {"Json/DreamJson", "第 4 行", "DreamValue"}},
        {"PlayerLvJson", setField("lv_list", 0, "monHp", true), {"Json/PlayerLvJson", "monHp"}},
    };
    for (auto& c : cases) {
        // A fresh parse for each case keeps one damage from leaking into the next.
        OrderedJson j = shipped(c.table);
        c.damage(j);
        std::string message = CheckTableText(c.table, j.dump());
        SCOPED_TRACE(message);
        EXPECT_FALSE(message.empty());
        for (auto& part : c.said) EXPECT_NE(message.find(part), std::string::npos) << part;
    }
    // Not JSON at all, or nested past the reader's limit.
    for (std::string text :
         {std::string("{ not json"), std::string(""),
          "{\"data_list\":" + std::string(100000, '[') + std::string(100000, ']') + "}"})
        EXPECT_NE(CheckTableText("MonsterJson", text).find("不是有效的 JSON"), std::string::npos);
    // Extra keys and extra rows are fine.
    OrderedJson j = shipped("MonsterJson");
    j["data_list"][0]["新字段"] = "x";
    // The appended row repeats a monID already in the list, so a duplicate must pass too.
    j["data_list"].push_back(j["data_list"][1]);
    EXPECT_EQ(CheckTableText("MonsterJson", j.dump()), "");
}

// A table that is missing, a folder or a FIFO is named; nothing waits on the FIFO.
TEST(TableCheck, MissingOrNonFileTablesAreNamed) {
    TempDir res;
    fs::copy(SLIME_SOURCE_DATA, res.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Resources::SetRoot(res.str());
    fs::remove(res.path / "Json/SkillJson");
    EXPECT_NE(CheckGameTables().find("数据表 Json/SkillJson 缺失或无法读取"), std::string::npos);
    // On POSIX systems a directory can be opened for reading and fails at the read, so a
    // successful open proves nothing.
    fs::create_directories(res.path / "Json/SkillJson");
    EXPECT_NE(CheckGameTables().find("Json/SkillJson 缺失或无法读取"), std::string::npos);
    fs::remove(res.path / "Json/SkillJson");
    // mkfifo fails if the path exists, hence the removal just before. Opening a FIFO for reading
    // normally blocks until a writer comes, and there is none here, so a check that simply opened
    // it would hang the test.
    ASSERT_EQ(::mkfifo((res.path / "Json/SkillJson").c_str(), 0644), 0);
    EXPECT_NE(CheckGameTables().find("Json/SkillJson 缺失或无法读取"), std::string::npos);
    // The root outlives this test but the temporary folder does not.
    Resources::SetRoot(SLIME_SOURCE_DATA);
}

// The game refuses to start on a damaged table: one message, a non-zero exit, nothing written.
TEST(TableCheck, HeadlessGameRefusesToStartAndWritesNothing) {
    TempDir res, saves;
    fs::copy(SLIME_SOURCE_DATA, res.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    OrderedJson j = shipped("MonsterJson");
    j["data_list"][0]["MaxHp"] = "276.0";
    res.Write("Json/MonsterJson", j.dump());
    // TempDir has already made this folder; it is removed so that its existence afterwards would
    // prove the game created it.
    fs::remove_all(saves.path);
    std::string cmd = std::string(SLIME_EXE) + " --headless --plain --seconds 5 --resources " +
                      res.str() + " --data-dir " + saves.str() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    // Reads until end of file before pclose: closing the pipe early would lose output and could
    // end the child with SIGPIPE, which would spoil the exit status.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    int status = pclose(p);
    // An exit status exists only after a normal exit; death by a signal stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << out;
    EXPECT_NE(out.find("Json/MonsterJson 第 1 行（monID 0）: 字段 MaxHp 应为数字"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(saves.path));  // not even the folder

    // The window says it in a message box (none can show offscreen) and in its log.
    cmd = "SDL_VIDEODRIVER=offscreen " + std::string(SLIME_EXE) + " --screenshot " +
          (saves.path / "x.png").string() + " --resources " + res.str() + " --data-dir " +
          saves.str() + " >/dev/null 2>&1";
    status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // The folder was gone before this run, so finding the log shows that the game made the folder
    // itself this time.
    EXPECT_EQ(fs::directory_iterator(saves.path)->path().filename(), "game.log");  // the only file
    std::ifstream in(saves.path / "game.log");
    std::string first, line;
    std::getline(in, first);
    EXPECT_EQ(first, std::string("史莱姆地城 ") + kGameVersion);  // which game wrote the log
    std::getline(in, line);
    EXPECT_NE(line.find("字段 MaxHp 应为数字"), std::string::npos) << line;
}
