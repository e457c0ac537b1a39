// Files are read straight into records, without the library's tree: the
// reader must take and refuse exactly what the tree did, and fill the same
// values with the same faults. Checked on hand-made texts and on thousands of
// damaged copies of the fuzzers' seeds, in both reading modes.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "combat/monster_manager.h"
#include "core/data_records.h"
#include "core/game_manager.h"
#include "engine/json_record.h"
#include "map/map_manager.h"

namespace {
namespace fs = std::filesystem;

// The nested record: Every holds it once as a field and again in a list, so its two keys are read
// at both places.
struct Inner : Reflectable {
    int a = 0;
    std::string s;
    void Reflect(FieldVisitor& v) override {
        FIELD(a);
        FIELD(s);
    }
};

// Holds one field of each kind the tests exercise: plain values, a nested record, lists of records
// and of plain values, and a vector. The order of the FIELD lines matters to the texts below: some
// give the keys in this order, others break it on purpose, so moving a line here changes which
// texts count as out of order.
struct Every : Reflectable {
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Inner in;
    std::vector<Inner> list;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
    Vec3 at;
    void Reflect(FieldVisitor& v) override {
        FIELD(i);
        FIELD(f);
        FIELD(b);
        FIELD(s);
        FIELD(in);
        FIELD(list);
        FIELD(ints);
        FIELD(floats);
        FIELD(texts);
        FIELD(at);
    }
};

// The tree's way: the library's parse, then the fields from its tree.
bool throughTree(const std::string& text, Reflectable& r, std::string* error, JsonReadMode mode) {
    // A syntax fault is reported by the parse itself; a valid text such as [] or 1 gets as far as
    // the object check and takes its message from there. Since difference() compares messages
    // exactly, the direct reader has to use the same wording in both situations.
    auto j = ParseJsonText(text, error);
    if (!j) return false;
    if (!j->is_object()) {
        *error = "JSON 顶层不是对象";
        return false;
    }
    return RecordFromJson(*j, r, mode, error);
}

// Both ways from the same start; the answer, the message and every field must agree.
template <class T>
std::string difference(const std::string& text, JsonReadMode mode) {
    // Both records start value-initialised, so a field that neither way touches compares equal.
    // The checks run from coarse to fine: answer, message, then fields.
    T direct{}, tree{};
    std::string directError, treeError;
    bool a = ParseRecord(text, direct, &directError, mode);
    bool b = throughTree(text, tree, &treeError, mode);
    if (a != b) return std::string("read ") + (a ? "" : "not ") + "directly, " + (b ? "" : "not ") + "through the tree";
    if (directError != treeError) return "message \"" + directError + "\", the tree's \"" + treeError + "\"";
    // The fields are compared even when both ways refused the text, so a record left half filled
    // by a refusal must be half filled in the same way. The whole texts are compared; the cut to
    // 300 bytes only shortens the message.
    std::string x = RecordToText(direct), y = RecordToText(tree);
    if (x != y) return "fields " + x.substr(0, 300) + ", the tree's " + y.substr(0, 300);
    // A new record is filled while the text is parsed, until the text surprises the reader.
    T fresh{};
    std::string freshError;
    // The third way is held against the tree's results too, not against the direct reading. As the
    // fields are compared after a refusal here as well, values set before a late fault must not be
    // left behind unless the tree leaves them.
    bool c = ParseNewRecord(text, fresh, &RemakeRecord<T>, &freshError, mode);
    if (c != b) return std::string("read ") + (c ? "" : "not ") + "as a new record, " + (b ? "" : "not ") + "through the tree";
    if (freshError != treeError) return "as a new record message \"" + freshError + "\", the tree's \"" + treeError + "\"";
    std::string z = RecordToText(fresh);
    if (z != y) return "as a new record fields " + z.substr(0, 300) + ", the tree's " + y.substr(0, 300);
    return "";
}

TEST(JsonReader, HandMadeTextsReadAsThroughTheTree) {
    // Texts with a zero byte are built with an explicit length, because a plain literal would end
    // at that byte: the 15 covers seven bytes of object, the zero and seven of garbage. The
    // literal split before the letter a is needed too, since a hex escape takes every hex digit
    // after it and would swallow the a. In the depth group the outer object adds one level, so
    // 254, 255 and 256 brackets nest 255, 256 and 257 deep.
    const std::vector<std::string> texts = {
        "", " ", "{}", " {} ", "[]", "1", "\"x\"", "null", "{", "}", "{\"i\":}", "{\"i\":1,}", "{,}", "{\"i\" 1}",
        "{\"i\":1}x", "{\"i\":1} {}", "{\"i\":1}\n\t\r ", "\xEF\xBB\xBF{\"i\":2}", "\xEF\xBB{\"i\":2}", "\xEF",
        " \xEF\xBB\xBF{}", std::string("{\"i\":3}\0garbage", 15), std::string("{\"i\":3}\0", 8),
        std::string("\0{}", 3), std::string("{\"s\":\"a\0b\"}", 11), std::string("{\"i\":1\0}", 8),
        // numbers
        "{\"i\":01}", "{\"i\":-}", "{\"i\":-0}", "{\"f\":-0}", "{\"f\":-0.0}", "{\"i\":1.}", "{\"i\":.5}",
        "{\"i\":1e}", "{\"i\":1e+}", "{\"i\":1E5}", "{\"i\":+1}", "{\"i\":2147483647}", "{\"i\":2147483648}",
        "{\"i\":-2147483648}", "{\"i\":-2147483649}", "{\"i\":2147483647.5}", "{\"i\":-2147483648.0}",
        "{\"i\":18446744073709551615}", "{\"i\":18446744073709551616}", "{\"i\":-9223372036854775808}",
        "{\"i\":-9223372036854775809}", "{\"f\":1e400}", "{\"f\":-1e400}", "{\"f\":1e-400}", "{\"f\":3.5e38}",
        "{\"f\":-3.5e38}", "{\"f\":4.9e-324}", "{\"f\":1" + std::string(400, '0') + "}",
        "{\"f\":0." + std::string(400, '0') + "1}", "{\"i\":1e2}", "{\"f\":123456789012345678901234567890}",
        "{\"i\":NaN}", "{\"i\":Infinity}", "{\"f\":0.1,\"i\":7}",
        // strings and escapes
        "{\"s\":\"\\u0041\\u00e9\\u4e2d\"}", "{\"s\":\"\\ud83d\\ude00\"}", "{\"s\":\"\\ud83d\"}", "{\"s\":\"\\ude00\"}",
        "{\"s\":\"\\ud83d\\u0041\"}", "{\"s\":\"\\u12\"}", "{\"s\":\"\\u12G4\"}", "{\"s\":\"\\x\"}", "{\"s\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"}",
        "{\"s\":\"tab\there\"}", "{\"s\":\"\xC3\xA9\"}", "{\"s\":\"\xC3\"}", "{\"s\":\"\xC0\xAF\"}", "{\"s\":\"\xED\xA0\x80\"}",
        "{\"s\":\"\xF0\x9F\x98\x80\"}", "{\"s\":\"\xF4\x90\x80\x80\"}", "{\"s\":\"\xE5\x8F\"}", "{\"s\":\"\x7F\"}",
        "{\"s\":\"\xE1\x80\"}", "{\"s\":\"\xEF\xBF\xBF\xED\x9F\xBF\"}", "{\"s\":\"\xE0\xA0\x80\xE0\x9F\xBF\"}",
        "{\"s\":\"\xE4\xB8\xAD\xE4\xB8\"}", "{\"s\":\"\xE4\xB8\xAD\xE4\xB8\xAD", "{\"s\":\"\xE4\xB8\xAD\xC3\xA9" "a\xE4\xB8\xAD\"}",
        "{\"s\":\"unterminated", "{\"\\u0069\":5}", "{\"i\\u0000\":5}", "{\"s\":\"" + std::string(2000, 'y') + "\"}",
        "{\"s\":\"" + std::string(1023, 'y') + "\xE4\xB8\xAD\"}",
        // literals and kinds
        "{\"b\":true}", "{\"b\":false}", "{\"b\":tru}", "{\"b\":nul}", "{\"b\":null}", "{\"b\":1}", "{\"i\":true}",
        "{\"i\":\"1\"}", "{\"s\":1}", "{\"in\":[]}", "{\"list\":{}}", "{\"list\":[1,{\"a\":2}]}", "{\"ints\":[1,\"x\",3]}",
        "{\"in\":{\"a\":1,\"s\":\"x\",\"zz\":[{}]}}", "{\"at\":{\"x\":1,\"y\":2,\"z\":3}}", "{\"at\":{\"y\":2}}",
        "{\"unknown\":{\"deep\":[[[1]]]},\"i\":4}", "{\"texts\":[\"a\",\"\",\"\\n\"]}", "{\"floats\":[1,2.5,-0,1e-7]}",
        // keys out of order, repeated, or cased differently
        "{\"s\":\"x\",\"i\":1,\"b\":true,\"f\":2}", "{\"i\":1,\"i\":2}", "{\"i\":1,\"f\":3,\"i\":\"x\"}",
        "{\"in\":{\"a\":1},\"in\":{\"s\":\"y\"}}", "{\"list\":[{\"a\":1,\"a\":2}],\"list\":[{\"a\":3}]}", "{\"I\":1}",
        "{\"i\":1,\"f\":2,\"b\":true,\"s\":\"\",\"i\":9,\"f\":8}",
        // depth
        "{\"in\":" + std::string(254, '[') + std::string(254, ']') + "}",
        "{\"in\":" + std::string(255, '[') + std::string(255, ']') + "}",
        "{\"in\":" + std::string(256, '[') + std::string(256, ']') + "}",
        std::string("{}\0", 3) + std::string(300, '['),
        // lists beyond the limit
        "{\"ints\":[" + [] {
            std::string s = "0";
            // With the "0" already there, kMaxListItems more make a list exactly one item too
            // long.
            for (size_t k = 0; k < kMaxListItems; ++k) s += ",0";
            return s;
        }() + "]}",
    };
    for (JsonReadMode mode : {JsonReadMode::Lenient, JsonReadMode::Strict})
        for (const auto& t : texts) {
            // Only the start of the text is traced, as some of these texts run to the length of a
            // whole oversized list.
            SCOPED_TRACE(t.substr(0, 120));
            EXPECT_EQ(difference<Every>(t, mode), "");
        }
}

// Our writer's text, then the same with a surprise at every place: cut off,
// a space, a key again, an unknown key, a byte gone or changed. A new record
// is filled as the text is parsed, so a surprise comes after fields were set.
TEST(JsonReader, WrittenTextsSurprisedAnywhereReadAsThroughTheTree) {
    Every e;
    e.i = 7;
    e.f = 2.5f;
    e.b = true;
    e.s = "史莱姆\n";
    auto inner = [](int a, const char* s) {
        Inner in;
        in.a = a;
        in.s = s;
        return in;
    };
    // No list is left empty, so the written text has separators and closing brackets inside lists,
    // and the loop below can put a surprise next to each of them.
    e.in = inner(3, "x");
    e.list = {inner(1, "a"), inner(2, "")};
    e.ints = {1, -2, 3};
    e.floats = {0.5f, -0.0f, 131.0f, 1e-7f};
    e.texts = {"a", "\"q\""};
    e.at = {1, 2.25f, -3};
    const std::string text = RecordToText(e);
    Every back{};
    // The undamaged text has to be read strictly and written back byte for byte first. Without
    // this, the loop below could agree on everything merely because both ways refuse the writer's
    // own format.
    ASSERT_TRUE(ParseNewRecord(text, back, &RemakeRecord<Every>, nullptr, JsonReadMode::Strict));
    EXPECT_EQ(RecordToText(back), text);
    const std::vector<std::pair<std::string, std::string>> inserts = {
        {" ", ""}, {"\"i\":9,", ""}, {",\"i\":9", ""}, {"\"zz\":[1],", ""}, {"\"", ""}, {"{", ""}, {"1e400", ""}};
    int checked = 0;
    for (JsonReadMode mode : {JsonReadMode::Lenient, JsonReadMode::Strict})
        for (size_t k = 0; k <= text.size(); ++k) {
            std::vector<std::string> variants = {text.substr(0, k)};
            for (const auto& [piece, unused] : inserts) variants.push_back(std::string(text).insert(k, piece));
            // Past the last byte there is nothing to remove or change, so these two variants are
            // skipped there. Each place inside the text gives ten variants: one cut, seven
            // insertions, one byte gone and one replaced; the end gives eight.
            if (k < text.size()) {
                variants.push_back(std::string(text).erase(k, 1));
                variants.push_back(std::string(text).replace(k, 1, "\"x\""));
            }
            for (const auto& v : variants) {
                SCOPED_TRACE(v);
                EXPECT_EQ(difference<Every>(v, mode), "");
                ++checked;
            }
        }
    // Guards against a loop that checked next to nothing. A text of 100 bytes gives 10 * 100 + 8 =
    // 1008 variants a mode, 2016 in both, so the bound holds from 100 bytes on.
    EXPECT_GT(checked, 2000);
    // A list at the limit, and one over it after the fields before it were read.
    for (size_t n : {kMaxListItems, kMaxListItems + 1}) {
        Every big;
        big.i = 1;
        big.ints.assign(n, 1);
        for (JsonReadMode mode : {JsonReadMode::Lenient, JsonReadMode::Strict})
            EXPECT_EQ(difference<Every>(RecordToText(big), mode), "") << n;
    }
}

// A record kept from one read to the next (load-all keeps the fighters' record
// for its room) ends as a new one would, whatever it held: longer or shorter
// lists and texts, a refused text between, a text read the long way.
TEST(JsonReader, AKeptRecordReadAgainEndsAsANewOne) {
    // Values depend on the id, so something left over from another fighter shows: monHp is 10.5
    // for id 1 and 73.5 for id 7. The skill and relic counts are set apart from each other, so
    // both lists can grow or shrink between reads. Every second relic has a name of 17 characters,
    // 51 bytes, which is too long for the small buffer inside a std::string, and the others have
    // an empty one, so reused strings change between the two.
    auto fighter = [](int id, const char* name, int skills, int relics) {
        MonData d;
        d.monID = id;
        d.monName = name;
        d.monHp = 10.5f * float(id);
        d.isLock = id % 2 ? "yes" : "no";
        d.monPostion = {float(id), -1, 0};
        for (int k = 0; k < skills; ++k) {
            SkillIdLv sk;
            sk.skillID = k;
            sk.skillLV = k + id;
            sk.baseDamage = 0.25f * float(k);
            d.skillList.skill_Id_Lv.push_back(sk);
        }
        for (int k = 0; k < relics; ++k) {
            Relics r;
            r.relicsId = k;
            r.relicsName = k % 2 ? "一个名字长得放不进字符串本身的遗物" : "";
            r.relicsLv = id;
            d.relicsList.relics_list.push_back(r);
        }
        TalentIdLv t;
        t.talentID = id;
        t.talentLV = 1;
        d.talentList.talent_Id_Lv.push_back(t);
        return d;
    };
    auto text = [](std::vector<MonData> fighters) {
        LiveMon rec;
        rec.live_mon = std::move(fighters);
        return RecordToText(rec);
    };
    const std::string three = text({fighter(1, "史莱姆王的远亲木乃伊", 5, 3), fighter(2, "蛙", 2, 0), fighter(3, "", 0, 4)});
    const std::string one = text({fighter(7, "a", 1, 1)});
    std::string reordered = three;
    // The unknown key goes in front of the first monLV only, so the first fighter meets it after
    // some of its fields were already read, and the two after it are written as usual.
    reordered.replace(reordered.find("\"monLV\""), 0, "\"zz\":1,");  // read the long way
    // The order is the test. After three fighters comes one, so lists must shrink; a refused text
    // then leaves the record in an unknown state before three must be read correctly again; "{}"
    // after three fighters must leave none of them. Moving or dropping an entry loses one of these
    // transitions.
    const std::vector<std::string> texts = {three, one, "{\"live_mon\":[", three, reordered, "{}", one, three, ""};
    // Declared outside both loops on purpose: the strict round starts with whatever the lenient
    // round left in it. The record it is compared with is made anew for every text.
    LiveMon kept;
    for (JsonReadMode mode : {JsonReadMode::Lenient, JsonReadMode::Strict})
        for (const std::string& t : texts) {
            SCOPED_TRACE(t);
            std::string keptWhy, newWhy;
            bool keptOk = ParseNewRecord(t, kept, &RemakeRecord<LiveMon>, &keptWhy, mode);
            LiveMon fresh{};
            bool newOk = ParseNewRecord(t, fresh, &RemakeRecord<LiveMon>, &newWhy, mode);
            ASSERT_EQ(keptOk, newOk);
            EXPECT_EQ(keptWhy, newWhy);
            // After a refusal only the answer and the message are compared, as the contents are
            // not promised then. What a refusal left behind is tested by the next text that is
            // accepted.
            if (keptOk) EXPECT_EQ(RecordToText(kept), RecordToText(fresh));
        }
}

// A record that names a field twice or with a quote: the text our writer makes
// of it is read as the tree reads it.
struct OddNames : Reflectable {
    int a = 0, b = 0, c = 0;
    void Reflect(FieldVisitor& v) override {
        v.Int("a", a);
        v.Int("a", b);
        v.Int("q\"x", c);
    }
};
struct QuotedName : Reflectable {
    int c = 0;
    void Reflect(FieldVisitor& v) override { v.Int("q\"", c); }
};
TEST(JsonReader, OddFieldNamesReadAsThroughTheTree) {
    OddNames odd;
    // The two fields that share the name "a" get different values, so the check at the end can
    // tell which one was kept: the first field was written as 1 and must come back as 2.
    odd.a = 1, odd.b = 2, odd.c = 3;
    QuotedName quoted;
    quoted.c = 4;
    for (JsonReadMode mode : {JsonReadMode::Lenient, JsonReadMode::Strict}) {
        SCOPED_TRACE(RecordToText(odd));
        EXPECT_EQ(difference<OddNames>(RecordToText(odd), mode), "");
        EXPECT_EQ(difference<QuotedName>(RecordToText(quoted), mode), "");
        // Here the quote in the name is not escaped, so the key ends after q and the text is no
        // longer JSON. A reader that matched the raw bytes of the field's name would accept it;
        // the tree refuses it, and so must the reader.
        EXPECT_EQ(difference<QuotedName>("{\"q\"\":4}", mode), "");
    }
    auto back = ParseRecordAs<OddNames>(RecordToText(odd));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->a, 2);  // the last "a" wins for both
    EXPECT_EQ(back->b, 2);
}

// Opened as binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error, which is why callers check that the folder or file exists where it
// matters.
std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A damaged copy: bytes changed, spans cut or doubled, tricky tokens put in.
std::string damaged(std::string s, std::mt19937& rng) {
    // The zero byte is made by count, since a literal holding only that byte would become an empty
    // string and change nothing.
    static const std::vector<std::string> tokens = {
        "\"", "\\", "{", "}", "[", "]", ",", ":", "0", "-", "e", ".", " ", std::string(1, '\0'), "\xEF\xBB\xBF",
        "\xC3", "\x80", "\\u00e9", "\\ud83d\\ude00", "\\ud83d", "1e400", "-0", "18446744073709551616",
        "9223372036854775808", "-2147483649", "2147483648", "3.5e38", "\"x\":1,", "true", "null", "\"\"", "[]", "{}",
        "2.5", "\"史莱姆\""};
    // One to three edits. The loop also stops once the text is empty, because the position below
    // is taken modulo its size and a size of zero would divide by zero.
    int edits = 1 + int(rng() % 3);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        // The position is always inside the text and the span never runs past its end or beyond 40
        // bytes. With 100 bytes and position 90, ten are left, so the length is 1 to 10.
        size_t at = rng() % s.size(), len = 1 + rng() % std::min<size_t>(s.size() - at, 40);
        switch (rng() % 6) {
            case 0: s[at] = char(rng()); break;
            case 1: s.erase(at, len); break;
            case 2: s.insert(at, s.substr(at, len)); break;  // often a key twice
            case 3: s.insert(at, tokens[rng() % tokens.size()]); break;
            case 4: s.replace(at, 1, tokens[rng() % tokens.size()]); break;
            case 5: s.resize(at); break;
        }
    }
    return s;
}

TEST(JsonReader, DamagedSavesAndTablesReadAsThroughTheTree) {
    using Check = std::function<std::string(const std::string&, JsonReadMode)>;
    // Each key is the name of a seed folder, and its value is the comparison for the record kept
    // in that kind of file. A new kind needs both an entry here and a folder of that name, or the
    // directory check below stops the test.
    const std::map<std::string, Check> kinds = {
        {"playerDate.dat", difference<MonData>},         {"liveMonster.dat", difference<LiveMon>},
        {"map_Tile.dat", difference<TileList>},          {"talent_skill.dat", difference<GameDate>},
        {"talent_space.dat", difference<TalentDataList>}, {"skill_space.dat", difference<SkillDataList>},
        {"reincarnation.dat", difference<ReincarnationData>}, {"loucengdata.dat", difference<FloorRewardsData>},
        {"dream.css", difference<DreamChooseList>},      {"chat.css", difference<ReincarnationData>},
        {"cdk_0.cs", difference<CDK>},                   {"MonsterJson", difference<MonDataList>},
        {"PlayerLvJson", difference<LvDataList>},        {"TalentJson", difference<TalentDataList>},
        {"SkillJson", difference<SkillDataList>},        {"BuffJson", difference<BuffDataList>},
        {"RelicsJson", difference<RelicsDataList>},      {"FloorJson", difference<FloorDataList>},
        {"DreamJson", difference<DreamDataList>},
    };
    fs::path seeds = fs::path(SLIME_SOURCE_DATA).parent_path() / "fuzz" / "seeds";
    std::mt19937 rng(1403);
    int texts = 0;
    for (const auto& [kind, check] : kinds) {
        ASSERT_TRUE(fs::is_directory(seeds / kind)) << kind;
        for (const auto& e : fs::directory_iterator(seeds / kind)) {
            std::string seed = fileText(e.path());
            for (int k = 0; k < 150; ++k) {
                // Copy 0 is the seed itself, read leniently; the other 149 are damaged. Even
                // copies are lenient and odd ones strict, so each seed gets 75 of each.
                std::string text = k == 0 ? seed : damaged(seed, rng);
                JsonReadMode mode = k % 2 ? JsonReadMode::Strict : JsonReadMode::Lenient;
                std::string diff = check(text, mode);
                ++texts;
                if (!diff.empty()) {
                    // The generator runs on from file to file, and the order in which a directory
                    // is listed is not fixed, so a copy number alone may not lead back to the same
                    // text elsewhere. The message therefore carries the start of the text, and the
                    // test ends at the first difference.
                    ADD_FAILURE() << kind << "/" << e.path().filename().string() << " copy " << k << ": " << diff
                                  << "\ntext: " << text.substr(0, 400);
                    return;
                }
            }
        }
    }
    // An empty seed folder passes the directory check, so the total is checked as well. At 150
    // texts a file, 20 files give exactly 3000 and fail; at least 21 are needed for the 19 kinds.
    EXPECT_GT(texts, 3000);
}

// Two trees alike to the bit: kinds (unsigned or not), key order, float bits.
bool sameTree(const OrderedJson& a, const OrderedJson& b) {
    // The kind comes first because the library's == compares numbers across kinds: an integer 1
    // equals 1.0 there, and such a mix-up would go unseen.
    if (a.type() != b.type()) return false;
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        // Comparing bytes tells -0.0 from 0.0, which == on doubles does not.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameTree(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Both objects are walked in step, which is sound only because their sizes were found
        // equal. Keys are compared by place, so the same members in another order count as
        // different.
        for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k)
            if (i.key() != k.key() || !sameTree(*i, *k)) return false;
        return true;
    }
    return a == b;
}

// Settings are read by this reader into the library's tree: the same answer,
// message and tree as the library's own parse.
TEST(JsonReader, TreesReadAsTheLibraryReadsThem) {
    std::vector<std::string> texts = {
        "{}", "[]", "", " ", "null", "1", "-0", "-0.0", "18446744073709551615", "-9223372036854775808", "1e400",
        "\"\\u00e9\\ud83d\\ude00\"", "\xEF\xBB\xBF{\"a\":1}", std::string("{\"a\":1}\0x", 9), "{\"a\":1,}",
        "{\"a\":1,\"b\":2,\"a\":{\"x\":[1,2.5,\"s\"]}}", "{\"a\":{\"k\":1,\"k\":[true,false,null]},\"b\":[{},[]]}",
        "{\"" + std::string(300, 'k') + "\":\"" + std::string(2000, 'v') + "\"}",
        std::string(300, '[') + std::string(300, ']'), std::string(256, '[') + std::string(256, ']'),
        "{\"中\":\"\xE4\xB8\xAD\xE6\x96\x87\",\"bad\":\"\xE4\xB8\"}", "{\"e\":\"\xED\x9F\xBF\xEF\xBF\xBF\xE0\xA0\x80\"}",
        "{\"e\":\"\xE0\x9F\xBF\"}", "{\"e\":\"\xE1\x80\"}", "{\"e\":\"\xE1\x80\xC0\"}",
    };
    fs::path seeds = fs::path(SLIME_SOURCE_DATA).parent_path() / "fuzz" / "seeds" / "settings.json";
    std::mt19937 rng(77);
    for (const auto& e : fs::directory_iterator(seeds)) {
        std::string seed = fileText(e.path());
        texts.push_back(seed);
        for (int k = 0; k < 300; ++k) texts.push_back(damaged(seed, rng));
    }
    for (const auto& t : texts) {
        SCOPED_TRACE(t.substr(0, 200));
        std::string mine, library;
        auto a = ReadJsonText(t, &mine);
        auto b = ParseJsonText(t, &library);
        // This has to be an ASSERT: below, only the first result is tested before both are
        // dereferenced.
        ASSERT_EQ(a.has_value(), b.has_value());
        EXPECT_EQ(mine, library);
        if (a) {
            EXPECT_TRUE(sameTree(*a, *b)) << a->dump() << "\n" << b->dump();
        }
    }
}

// The library's answer for one value, in JsonValueForCheck's words.
std::string libraryValue(const std::string& text) {
    auto j = ParseJsonText(text);
    if (!j) return "refused";
    // Unsigned must be asked first, because the library counts unsigned numbers as integers too.
    // So 7 gives "u:7", -1 gives "i:-1", and 1.0 gives "d:3ff0000000000000", the bits of the
    // double in hex.
    if (j->is_number_unsigned()) return "u:" + std::to_string(j->get<uint64_t>());
    if (j->is_number_integer()) return "i:" + std::to_string(j->get<int64_t>());
    if (!j->is_number_float()) return "other";
    double d = j->get<double>();
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    // Sixteen hex digits and the closing zero fit easily. to_chars writes no terminator, so one
    // byte is held back and the zero is put where it stopped.
    char hex[24];
    *std::to_chars(hex, hex + 23, bits, 16).ptr = '\0';
    return std::string("d:") + hex;
}
// The long way for a decimal: from_chars, when it takes the whole text.
std::string longWay(const std::string& text) {
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    // An empty answer means there is nothing to compare with: the value is out of range for a
    // double, or from_chars stopped before the end of the text.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return "";
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    char hex[24];
    *std::to_chars(hex, hex + 23, bits, 16).ptr = '\0';
    return std::string("d:") + hex;
}

struct TwoNumbers : Reflectable {
    int i = 0;
    float f = 0;
    void Reflect(FieldVisitor& v) override {
        FIELD(i);
        FIELD(f);
    }
};

// Numbers are converted while they are checked, short decimals by one exact
// multiplication or division: the same kind and the same bits as the library,
// at the edges of every route and on numbers drawn at random.
TEST(JsonReader, NumbersReadAsTheLibraryReadsThem) {
    // Many entries come in pairs on either side of a limit. A double holds every 15-digit integer
    // and every power of ten up to 1e22 exactly, so one multiplication or division of such values
    // rounds only once; 16 digits or 1e23 need another route. Others sit at 2^53 + 1, at the ends
    // of the 64-bit integers, and at the smallest and largest doubles and floats.
    std::vector<std::string> numbers = {
        "0", "-0", "0.0", "-0.0", "00", "0.", ".0", "-", "+1", "1", "-1", "7", "57.239998", "100.0", "2.5", "-3.75",
        "0.1", "0.2", "0.3", "1e22", "1e23", "9e22", "1e-22", "1.5e-22", "1e-23", "123456789012345",
        "123456789012345.0", "1234567890123456.0", "12345678901234567.0", "0.123456789012345", "0.1234567890123456",
        "0.000000000000000000001", "0.0000000000000000000001", "123456789012345e7", "123456789012345e8",
        "123456789012345e-22", "123456789012345e-23", "999999999999999", "999999999999999.0", "9999999999999999.0",
        "9007199254740993", "9007199254740993.0", "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308",
        "1.7976931348623159e308", "1e400", "-1e400", "1e-400", "0e1000000", "0.0e-99999", "1e0001", "1E+2", "1e-0",
        "1e+22", "1e+23", "10e21", "100e-2", "0.1e1", "3.4028235e38", "-3.4028236e38", "1.17549435e-38",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "9223372036854775807", "9223372036854775808", "10000000000000000000", "99999999999999999999",
        "-18446744073709551615", "1e", "1e+", "1.e1", "1.5e", "-.5", "0x10", "1" + std::string(400, '0'),
        "1" + std::string(400, '0') + "e-400", "0." + std::string(400, '0') + "1", "0." + std::string(30, '0') + "5e30",
        "1e" + std::string(30, '0') + "1", "5e-1001", "5e1001", "0.30000000000000004441", "1.0000637000000001",
    };
    std::mt19937_64 rng(2027);
    for (int k = 0; k < 100000; ++k) {
        // Up to 18 digits, so the draws fall on both sides of the 15-digit limit.
        int digits = 1 + int(rng() % 18);
        std::string m;
        for (int d = 0; d < digits; ++d) m += char('0' + rng() % 10);
        while (m.size() > 1 && m[0] == '0') m.erase(0, 1);
        std::string t = rng() % 4 == 0 ? "-" : "";
        // The draw decides the shape. For the digits 125, 0 gives 0.125 with up to three more
        // zeros after the point, 1 gives 1.25, 3 gives 125.0, and 4 leaves the integer 125.
        size_t dot = rng() % (m.size() + 2);
        if (dot == 0) t += "0." + std::string(rng() % 4, '0') + m;
        else if (dot <= m.size()) t += m.substr(0, dot) + (dot < m.size() ? "." + m.substr(dot) : ".0");
        else t += m;
        // A third of the numbers get an exponent from 0 to 29 with either sign, which again
        // crosses the limit of 22.
        if (rng() % 3 == 0) t += (rng() % 2 ? "e" : "E") + std::string(rng() % 2 ? "-" : "") + std::to_string(rng() % 30);
        numbers.push_back(t);
    }
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.substr(0, 80));
        std::string ours = JsonValueForCheck(n);
        ASSERT_EQ(ours, libraryValue(n));
        // from_chars is a second witness, for decimals only. It reads 7 as a double where JSON has
        // an integer, and it takes forms such as "1." that JSON refuses, so it is asked only when
        // our answer is already a double.
        if (ours.rfind("d:", 0) == 0 && !longWay(n).empty()) {
            ASSERT_EQ(ours, longWay(n));
        }
    }
    // The same numbers in int and float fields, read as the record is parsed.
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.substr(0, 80));
        // Each number stands in both fields, so integers also land in the float and decimals in
        // the int, with the clamping that brings. In the first place a comma ends the number, in
        // the second a brace.
        for (JsonReadMode mode : {JsonReadMode::Lenient, JsonReadMode::Strict})
            ASSERT_EQ(difference<TwoNumbers>("{\"i\":" + n + ",\"f\":" + n + "}", mode), "");
    }
}

// The shipped tables read the same both ways, row for row.
TEST(JsonReader, ShippedTablesReadAsThroughTheTree) {
    for (const char* name : {"MonsterJson", "PlayerLvJson", "TalentJson", "SkillJson", "BuffJson", "RelicsJson",
                             "FloorJson", "DreamJson"}) {
        SCOPED_TRACE(name);
        fs::path dir = fs::path(SLIME_SOURCE_DATA) / "Json";
        fs::path p = dir / name;
        // A table may be stored with or without the .json ending; the bare name is tried first.
        if (!fs::exists(p)) p = dir / (std::string(name) + ".json");
        ASSERT_TRUE(fs::exists(p)) << p;
        std::string text = fileText(p);
        std::string n = name;
        // The last branch has no test of its own, so it takes any name not listed above it. A
        // table added to the loop needs its own branch here, or it would be compared as a
        // DreamDataList.
        std::string diff = n == "MonsterJson"    ? difference<MonDataList>(text, JsonReadMode::Lenient)
                           : n == "PlayerLvJson" ? difference<LvDataList>(text, JsonReadMode::Lenient)
                           : n == "TalentJson"   ? difference<TalentDataList>(text, JsonReadMode::Lenient)
                           : n == "SkillJson"    ? difference<SkillDataList>(text, JsonReadMode::Lenient)
                           : n == "BuffJson"     ? difference<BuffDataList>(text, JsonReadMode::Lenient)
                           : n == "RelicsJson"   ? difference<RelicsDataList>(text, JsonReadMode::Lenient)
                           : n == "FloorJson"    ? difference<FloorDataList>(text, JsonReadMode::Lenient)
                                                 : difference<DreamDataList>(text, JsonReadMode::Lenient);
        EXPECT_EQ(diff, "");
    }
}

}  // namespace
