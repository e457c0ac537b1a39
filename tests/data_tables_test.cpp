/*
 * Parses the shipped JSON tables with SaveLoadManager's own parsers and compares their ids and
 * names with lists kept here, then feeds damaged copies of the monster table to ParseRecord. Both
 * tests set the resource root first, since the tables are found through it. In the first, each
 * table's rows go to expectRows together with two small lambdas that pick out id and name, and one
 * LogCapture gathers the errors of all the tables for a single check at the end. The second draws
 * its damage from a seeded generator, so the same inputs come back on each run.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/save_load_manager.h"
#include "engine/json_record.h"
#include "engine/random.h"
#include "test_support.h"

// The shipped tables must carry every id and name the game looks up.
namespace {
using Names = std::vector<std::pair<int, std::string>>;

// Checks that the wanted rows are present; rows beyond them are ignored. The ASSERT macros return
// from this function only, so the first mismatch ends the check of this table and the caller goes
// on to the next one.
template <class Row, class IdOf, class NameOf>
void expectRows(const char* table, const std::vector<Row>& rows, const Names& wanted, IdOf id, NameOf name) {
    std::map<int, std::string> have;
    // emplace keeps the first row of an id, so a later duplicate neither replaces it nor is
    // reported.
    for (auto& r : rows) have.emplace(id(r), name(r));
    for (auto& [wantId, wantName] : wanted) {
        auto it = have.find(wantId);
        ASSERT_NE(it, have.end()) << table << " lacks id " << wantId << " (" << wantName << ")";
        ASSERT_EQ(it->second, wantName) << table << " id " << wantId;
    }
}

// Ids from from to to, both included, with empty names: range(0, 6) gives seven entries. It suits
// tables checked by id alone, whose name lambda returns an empty string to match.
Names range(int from, int to) {
    Names n;
    for (int i = from; i <= to; ++i) n.push_back({i, ""});
    return n;
}
}  // namespace

TEST(DataTables, ShippedTablesCarryEveryLookedUpRow) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    LogCapture log;
    SaveLoadManager tables;  // the parsers need no scene

    auto monsters = tables.ParesMonText("MonsterJson").data_list;
    expectRows("MonsterJson", monsters,
               {{0, "史莱姆"},     {1, "水史莱姆"},   {2, "迷城幽灵"},   {3, "贪婪宝箱"},   {4, "蓝沼蛙"},
                {5, "木乃伊"},     {6, "迷城骷髅"},   {7, "剧毒丧尸"},   {8, "金刚猪"},     {9, "牛头人"},
                {10, "血眼狼人"},  {11, "蜥蜴战士"},  {12, "鱼人"},      {13, "触须蘑菇"},  {14, "洞穴蜘蛛"},
                {15, "红尾蜂"},    {16, "石巨人"},    {17, "石像鬼"},    {18, "魔王护卫"},  {99, "深渊之眼"},
                {100, "地城死神"}, {101, "征服者"},   {102, "地狱三头犬"}, {103, "倒吊恶魔"}, {104, "灭世巨龙"},
                {105, "远古魔像"}},
               [](auto& r) { return r.monID; }, [](auto& r) { return r.monName; });
    // Every monster row has to ship with isLock set to "no", including rows whose ids are not in
    // the list above.
    for (auto& m : monsters) EXPECT_EQ(m.isLock, "no") << m.monName;

    expectRows("SkillJson", tables.ParesSkillText("SkillJson").skill_list,
               {{0, "灵魂烈焰"}, {1, "禁魔"},       {2, "腐败之种"}, {3, "复苏之光"},     {4, "碎盾重击"},
                {5, "圣盾守护"}, {6, "火球术"},     {7, "圣光剑气"}, {8, "贯穿死棘之枪"}, {9, "血爆"},
                {10, "防护屏障"}, {11, "吸星大法"}, {12, "冥想"},    {13, "救赎之光"},     {14, "爆裂魔法"},
                {15, "时光之术"}, {16, "精神干扰"}, {17, "吞噬者"},  {18, "蓝霸服"},       {19, "绝对防御"}},
               [](auto& r) { return r.skillID; }, [](auto& r) { return r.skillName; });

    expectRows("TalentJson", tables.ParesTalentText("TalentJson").talent_list,
               {{1, "分裂"},   {2, "虚无"},   {3, "贪婪"},   {4, "酸液"},   {5, "生机"},   {6, "震慑"},
                {7, "毒雾"},   {8, "猪皮"},   {9, "纯爱"},   {10, "猩红"},  {11, "撕咬"},  {12, "气泡"},
                {13, "寄生"},  {14, "捕食"},  {15, "蜂刺"},  {16, "石肤"},  {17, "免疫"},  {18, "粉碎"},
                {99, "权能"},  {100, "收割"}, {101, "善战"}, {102, "重生"}, {103, "魔眼"}, {104, "龙焰"},
                {105, "霸气"}},
               [](auto& r) { return r.talentID; }, [](auto& r) { return r.talentName; });

    expectRows("RelicsJson", tables.ParesRelicsText("RelicsJson").relics_list,
               {{0, "世界"},     {1, "绯红之王"},   {2, "纯爱砍刀"}, {3, "黄金矿镐"},   {4, "秘术宝典"},
                {5, "神奇宝珠"}, {6, "未来机器"},   {7, "兽角"},     {8, "黄金圣杯"},   {9, "蓝零王的项链"},
                {10, "断裂的兽角"}, {11, "烈焰宝典"}, {12, "荣耀水晶"}, {13, "倚天剑"},  {14, "爆裂手机"},
                {15, "专属充电器"}, {16, "窃贼手套"}, {17, "金戒指"},   {18, "骨棒"},    {19, "炼金药剂"}},
               [](auto& r) { return r.relicsId; }, [](auto& r) { return r.relicsName; });

    // Buff templates find their rows by these ids.
    auto buffs = tables.ParesBuffText("BuffJson").buff_list;
    expectRows("BuffJson", buffs,
               {{0, "燃烧"}, {1, "震慑"}, {2, "时间暂停"}, {3, "沉默"}, {4, "复苏"}, {5, "腐败"},
                {6, "坚盾"}, {7, "碎盾"}, {8, "冥想"},     {9, "回溯"}, {10, "寄生"}},
               [](auto& r) { return r.buffID; }, [](auto& r) { return r.buffName; });
    std::map<std::string, bool> harmful = {{"燃烧", true}, {"震慑", true}, {"时间暂停", true}, {"沉默", true},
                                           {"腐败", true}, {"碎盾", true}, {"寄生", true},     {"复苏", false},
                                           {"坚盾", false}, {"冥想", false}, {"回溯", false}};
    // The test works both ways: 燃烧 must have the type 减益 and 复苏 must not. Looking up a name
    // missing from the map inserts false, so a new harmful buff fails here until it is added to
    // the map.
    for (auto& b : buffs) EXPECT_EQ(b.buffType == "减益", harmful[b.buffName]) << b.buffName;

    // Seventeen ids in all: 0 to 6 in a row, then ten single ones with gaps between them.
    Names floors = range(0, 6);
    for (int id : {101, 103, 104, 105, 108, 111, 112, 114, 116, 118}) floors.push_back({id, ""});
    expectRows("FloorJson", tables.ParesFloorText("FloorJson").floor_list, floors,
               [](auto& r) { return r.floorId; }, [](auto&) { return std::string(); });
    expectRows("DreamJson", tables.ParesDreamText("DreamJson").dream_list, range(0, 14),
               [](auto& r) { return r.DreamId; }, [](auto&) { return std::string(); });
    // Also catches errors logged while parsing that left the looked-up rows intact.
    EXPECT_TRUE(log.errors.empty());
}

// Damaged copies of the shipped tables (cut short, bytes flipped) never crash
// the loader: it either reads what it can or reports the file as broken.
TEST(DataTables, DamagedTablesNeverCrashTheLoader) {
    Resources::SetRoot(SLIME_SOURCE_DATA);
    LogCapture log;
    auto text = Resources::LoadText("Json/MonsterJson");
    ASSERT_TRUE(text);
    // The fixed seed makes a failing round repeatable.
    Random::Seed(3);
    for (int round = 0; round < 300; ++round) {
        // Cuts the text at a random length, which may be zero.
        std::string damaged = text->substr(0, size_t(Random::Range(0, int(text->size()))));
        // Overwrites a few random bytes with random values. A text cut to nothing has no byte to
        // overwrite, hence the check for empty in the loop condition.
        for (int flips = Random::Range(0, 4); flips > 0 && !damaged.empty(); --flips)
            damaged[size_t(Random::Range(0, int(damaged.size())))] = char(Random::Range(0, 256));
        MonDataList rows;
        std::string error;
        // Either outcome is accepted, because a changed byte inside a name can leave valid JSON.
        // The rows are not examined; the one rule is that a refusal comes with an error text.
        if (!ParseRecord(damaged, rows, &error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}
