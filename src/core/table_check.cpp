/*
 * Checks the JSON text of the data tables against one rule per table and answers with the first
 * problem found as a message, or an empty string. The expected field kinds come from the row
 * classes' own Reflect, collected through a visitor, while the needed rows and closed value sets
 * are written out by hand. CheckGameTables loads each table's text and CheckTableText gets it from
 * the caller; both then go through the same row walk, which checks the fields first and compares
 * the ids it found with the needed ones last.
 */
#include "core/table_check.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/data_records.h"
#include "engine/json_record.h"
#include "engine/resources.h"

namespace {
enum class Kind { Int, Float, String, Other };

// The declared fields of a row class with their kinds.
class Kinds final : public FieldVisitor {
  public:
    std::map<std::string, Kind> kinds;
    void Int(const char* n, int&) override { kinds[n] = Kind::Int; }
    void Float(const char* n, float&) override { kinds[n] = Kind::Float; }
    void Bool(const char* n, bool&) override { kinds[n] = Kind::Other; }
    void String(const char* n, std::string&) override { kinds[n] = Kind::String; }
    void Object(const char* n, Reflectable&) override { kinds[n] = Kind::Other; }
    void List(const char* n, ListRef&) override { kinds[n] = Kind::Other; }
};

template <class Row>
std::map<std::string, Kind> kindsOf() {
    // The row is a throwaway: Reflect hands the visitor names and references, and Kinds keeps the
    // names and drops the values.
    Row row;
    Kinds k;
    row.Reflect(k);
    return k.kinds;
}

// Every number in a table is a count, an id, a stat, a time or a percentage.
constexpr double kMaxTableNumber = 1e9;

struct Needed {
    int id;
    const char* name;  // empty: any name
};

// rules() fills this by position, so a new member or a changed order must be followed there. A
// rule with an idField must also list it in `required` and have it reflected as Int, because
// checkTable reads it unguarded. A rule with a null idField must leave `rows` empty: no ids are
// collected for it, and the message for a missing row prints idField.
struct TableRule {
    const char* table;
    const char* listField;
    std::map<std::string, Kind> kinds;
    const char* idField;
    const char* nameField;
    std::vector<std::string> required;                     // fields every row must carry
    std::vector<Needed> rows;                              // rows the game looks up
    std::map<std::string, std::set<std::string>> allowed;  // fields with a closed set of values
    std::set<std::string> positive;                        // numbers that must be above 0
};

std::vector<Needed> ids(std::initializer_list<int> list) {
    std::vector<Needed> out;
    for (int i : list) out.push_back({i, ""});
    return out;
}
// Both ends are included: idRange(0, 14) gives 15 entries, and from > to gives none.
std::vector<Needed> idRange(int from, int to) {
    std::vector<Needed> out;
    for (int i = from; i <= to; ++i) out.push_back({i, ""});
    return out;
}

const std::vector<TableRule>& rules() {
    // Built once, on the first call; the order here is the order in which CheckGameTables reports
    // problems.
    static const std::vector<TableRule> r = {
        {"MonsterJson",
         "data_list",
         kindsOf<MonData>(),
         "monID",
         "monName",
         {"monID", "monName", "monHp", "MaxHp", "monMp", "MaxMp", "monPhysicalAtk",
          "monPhysicalDef", "monMagicAtk", "monMagicDef", "growHp", "growMp", "growPhysicalAtk",
          "growPhysicalDef", "growMagicAtk", "growMagicDef", "isLock"},
         // The player's kind 0, the ordinary kinds 1 to 18 and the demon kings 99 to 105.
         [] {
             // 19 ordinary ids plus 7 kings make 26 needed rows. A row with an id between them,
             // such as 50, is neither demanded nor refused.
             auto v = idRange(0, 18);
             auto kings = idRange(99, 105);
             v.insert(v.end(), kings.begin(), kings.end());
             return v;
         }(),
         {{"isLock", {"no"}}},
         {"monHp", "MaxHp"}},
        {"PlayerLvJson", "lv_list", kindsOf<LvData>(), nullptr, nullptr, {}, {}, {}, {}},
        {"TalentJson",
         "talent_list",
         kindsOf<Talent>(),
         "talentID",
         "talentName",
         {"talentID", "talentName", "talentDes"},
         {{1, "分裂"},   {2, "虚无"},   {3, "贪婪"},   {4, "酸液"},   {5, "生机"},
          {6, "震慑"},   {7, "毒雾"},   {8, "猪皮"},   {9, "纯爱"},   {10, "猩红"},
          {11, "撕咬"},  {12, "气泡"},  {13, "寄生"},  {14, "捕食"},  {15, "蜂刺"},
          {16, "石肤"},  {17, "免疫"},  {18, "粉碎"},  {99, "权能"},  {100, "收割"},
          {101, "善战"}, {102, "重生"}, {103, "魔眼"}, {104, "龙焰"}, {105, "霸气"}},
         {},
         {}},
        {"SkillJson",
         "skill_list",
         kindsOf<Skill>(),
         "skillID",
         "skillName",
         {"skillID", "skillName", "skillType", "remainTime", "coolTime", "baseDamage", "needHp",
          "needMp", "growNeedHp", "growNeedMp", "physicalPer", "magicPer", "skillDes"},
         {{0, "灵魂烈焰"},     {1, "禁魔"},      {2, "腐败之种"},  {3, "复苏之光"},
          {4, "碎盾重击"},     {5, "圣盾守护"},  {6, "火球术"},    {7, "圣光剑气"},
          {8, "贯穿死棘之枪"}, {9, "血爆"},      {10, "防护屏障"}, {11, "吸星大法"},
          {12, "冥想"},        {13, "救赎之光"}, {14, "爆裂魔法"}, {15, "时光之术"},
          {16, "精神干扰"},    {17, "吞噬者"},   {18, "蓝霸服"},   {19, "绝对防御"}},
         {{"skillType", {"魔法伤害", "物理伤害", "真实伤害", "无"}}},
         {}},
        {"BuffJson",
         "buff_list",
         kindsOf<Buff>(),
         "buffID",
         "buffName",
         {"buffID", "buffName", "buffType", "buffTime", "buffDes"},
         {{0, "燃烧"},
          {1, "震慑"},
          {2, "时间暂停"},
          {3, "沉默"},
          {4, "复苏"},
          {5, "腐败"},
          {6, "坚盾"},
          {7, "碎盾"},
          {8, "冥想"},
          {9, "回溯"},
          {10, "寄生"}},
         {},
         {}},
        {"RelicsJson",
         "relics_list",
         kindsOf<Relics>(),
         "relicsId",
         "relicsName",
         {"relicsId", "relicsName", "relicsState", "relicsInfo", "relicsDes"},
         {{0, "世界"},      {1, "绯红之王"},     {2, "纯爱砍刀"},    {3, "黄金矿镐"},
          {4, "秘术宝典"},  {5, "神奇宝珠"},     {6, "未来机器"},    {7, "兽角"},
          {8, "黄金圣杯"},  {9, "蓝零王的项链"}, {10, "断裂的兽角"}, {11, "烈焰宝典"},
          {12, "荣耀水晶"}, {13, "倚天剑"},      {14, "爆裂手机"},   {15, "专属充电器"},
          {16, "窃贼手套"}, {17, "金戒指"},      {18, "骨棒"},       {19, "炼金药剂"}},
         {},
         {}},
        {"FloorJson",
         "floor_list",
         kindsOf<Floor>(),
         "floorId",
         "floorName",
         {"floorId", "floorName", "floorDes"},
         [] {
             // 7 ids from the range and 10 listed ones. Gaps such as 102 are not demanded.
             auto v = idRange(0, 6);
             auto more = ids({101, 103, 104, 105, 108, 111, 112, 114, 116, 118});
             v.insert(v.end(), more.begin(), more.end());
             return v;
         }(),
         {},
         {}},
        {"DreamJson",
         "dream_list",
         kindsOf<Dream>(),
         "DreamId",
         "DreamName",
         {"DreamId", "DreamName", "DreamDes", "DreamState", "DreamValue"},
         idRange(0, 14),
         {},
         {}},
    };
    return r;
}

// `row` counts from 0 and is printed from 1, so index 4 reads as 第 5 行.
std::string where(const TableRule& t, size_t row, const OrderedJson& obj) {
    std::string s =
        "数据表 Json/" + std::string(t.table) + " 第 " + std::to_string(row + 1) + " 行";
    if (t.idField && obj.is_object()) {
        auto it = obj.find(t.idField);
        // This also runs for rows that have just failed a check, so the id is added only when it
        // is there and is an integer.
        if (it != obj.end() && it->is_number_integer())
            s += "（" + std::string(t.idField) + " " + it->dump() + "）";
    }
    return s;
}

// One field of one row; empty when it is fine.
std::string checkField(const TableRule& t, const std::string& field, Kind kind,
                       const OrderedJson& v) {
    auto is = [&](const char* what) { return "字段 " + field + " 应为" + what; };
    switch (kind) {
        case Kind::Int: {
            // A number held as floating point, such as 5.0, is refused too.
            if (!v.is_number_integer()) return is("整数");
            // Compared as a double, so 3000000000 is caught here before checkTable reads the id as
            // an int.
            double d = v.get<double>();
            if (d < 0 || d > kMaxTableNumber)
                return "字段 " + field + " 超出范围（0 到 1000000000）: " + v.dump();
            // Negatives are already refused above, so this catches 0: monHp 0 is in range but
            // still fails.
            if (t.positive.count(field) && d <= 0)
                return "字段 " + field + " 必须大于 0: " + v.dump();
            return {};
        }
        case Kind::Float: {
            if (!v.is_number()) return is("数字");
            double d = v.get<double>();
            // Written as a negated range because comparisons with NaN are false; `d < 0 || d >
            // max` would let NaN through.
            if (!(d >= 0 && d <= kMaxTableNumber))
                return "字段 " + field + " 超出范围（0 到 1000000000）: " + v.dump();
            if (t.positive.count(field) && d <= 0)
                return "字段 " + field + " 必须大于 0: " + v.dump();
            return {};
        }
        case Kind::String: {
            if (!v.is_string()) return is("字符串");
            const auto& s = v.get_ref<const std::string&>();
            // The limit counts bytes, not characters; a Chinese character usually takes three in
            // UTF-8.
            if (s.size() > kMaxTextBytes)
                return "字段 " + field + " 过长（" + std::to_string(s.size()) + " 字节，最多 " +
                       std::to_string(kMaxTextBytes) + "）";
            // A field without an entry in `allowed` takes any text. The refused value is cut so
            // that a long one does not swamp the message.
            if (auto a = t.allowed.find(field); a != t.allowed.end() && !a->second.count(s))
                return "字段 " + field + " 的值不可用: " + CutText(s, 60);
            return {};
        }
        case Kind::Other:
            return {};  // save-only parts of a record; the game never reads them from a table
    }
    // The cases above all return; this covers a value outside the enumerators.
    return {};
}

// Works from the outside in: the document, its list, each row, then the needed ids. Each step
// relies on the ones before it, and the first failure ends the check.
std::string checkTable(const TableRule& t, const std::string& text) {
    std::string file = "数据表 Json/" + std::string(t.table);
    std::string why;
    auto j = ParseJsonText(text, &why);
    if (!j) return file + " 无法读取: " + why;
    if (!j->is_object()) return file + " 的顶层应为对象";
    auto list = j->find(t.listField);
    if (list == j->end()) return file + " 缺少字段 " + t.listField;
    if (!list->is_array()) return file + " 的字段 " + t.listField + " 应为数组";
    if (list->size() > kMaxListItems) return file + " 的行数超过 " + std::to_string(kMaxListItems);
    std::map<int, std::string> found;  // id -> name, first row wins as in the lookups
    for (size_t i = 0; i < list->size(); ++i) {
        const OrderedJson& row = (*list)[i];
        if (!row.is_object()) return where(t, i, row) + "不是对象";
        // Must come before the id is read below, since indexing a const row by a missing key is
        // undefined.
        for (const auto& field : t.required)
            if (!row.contains(field)) return where(t, i, row) + ": 缺少字段 " + field;
        // Walks the keys that are present, so optional fields are checked as well. PlayerLvJson
        // requires none, yet a known field of the wrong type still fails there.
        for (auto it = row.begin(); it != row.end(); ++it) {
            auto k = t.kinds.find(it.key());
            if (k == t.kinds.end()) continue;  // unknown keys are ignored
            if (std::string bad = checkField(t, it.key(), k->second, it.value()); !bad.empty())
                return where(t, i, row) + ": " + bad;
        }
        if (t.idField) {
            // The key is present, an integer and at most 1000000000 by now, so it fits an int.
            int id = row[t.idField].get<int>();
            std::string name =
                t.nameField && row.contains(t.nameField) ? row[t.nameField].get<std::string>() : "";
            // emplace leaves an existing entry alone: with two rows of id 5, the second one's
            // fields are checked but its name is not compared.
            found.emplace(id, name);
        }
    }
    // An empty list passes the row loop and fails here at the first needed id. For a table with no
    // needed rows, an empty list is accepted.
    for (const Needed& need : t.rows) {
        auto it = found.find(need.id);
        if (it == found.end())
            return file + " 缺少 " + t.idField + " 为 " + std::to_string(need.id) + " 的行" +
                   (*need.name ? std::string("（") + need.name + "）" : "");
        // Names must match exactly where one is given: talent 5 has to be 生机. Monster, floor and
        // dream ids carry an empty name, so their presence is enough.
        if (*need.name && it->second != need.name)
            return file + " 中 " + t.idField + " 为 " + std::to_string(need.id) + " 的行: 字段 " +
                   t.nameField + " 应为 " + need.name;
    }
    return {};
}
}  // namespace

// Takes the bare table name, such as "SkillJson", without the folder. An unknown name gives a
// message, not an empty result that would read as a pass.
std::string CheckTableText(const std::string& tableName, const std::string& text) {
    for (const auto& t : rules())
        if (tableName == t.table) return checkTable(t, text);
    return "未知的数据表: " + tableName;
}

std::string CheckGameTables() {
    for (const auto& t : rules()) {
        std::string path = "Json/" + std::string(t.table);
        auto text = Resources::LoadText(path);
        // A table that cannot be loaded ends the check at once, and the message includes the path
        // that was tried.
        if (!text) return "数据表 " + path + " 缺失或无法读取（" + Resources::PathOf(path) + "）";
        if (std::string bad = checkTable(t, *text); !bad.empty()) return bad;
    }
    return {};
}
