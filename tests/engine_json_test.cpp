// JSON records built from the one field list of each record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Serves both as a single nested record and as a list element, so the tests below cover both ways
// a record can sit inside another.
struct Item : Reflectable {
    int id = 0;
    std::string name;
    void Reflect(FieldVisitor& v) override {
        FIELD(id);
        FIELD(name);
    }
};

// Declared out of alphabetical order on purpose.
struct Hero : Reflectable {
    int level = 0;
    float hp = 0;
    std::string title;
    Item best;
    std::vector<Item> items;
    Vec3 pos;
    bool alive = false;
    std::vector<int> ids;
    // The order of these calls is the key order that WritesFieldsInDeclaredOrder spells out, so
    // moving or renaming a field means changing that expected text too.
    void Reflect(FieldVisitor& v) override {
        FIELD(level);
        FIELD(hp);
        FIELD(title);
        FIELD(best);
        FIELD(items);
        FIELD(pos);
        FIELD(alive);
        FIELD(ids);
    }
};

// Baseline record for most of the tests. Several of them check that a field was left alone by
// looking for level 3, hp 2.5 or this title, so changing a value here changes what they expect.
// 2.5 is exact in binary, which keeps its text short.
Hero sample() {
    Hero h;
    h.level = 3;
    h.hp = 2.5f;
    h.title = "史莱姆";
    h.best.id = 7;
    h.best.name = "火球术";
    h.items.resize(2);
    h.items[0].id = 1;
    h.items[0].name = "a";
    h.items[1].id = 2;
    h.items[1].name = "b";
    h.pos = {1, -2.5f, 0};
    h.alive = true;
    h.ids = {4, 5};
    return h;
}

TEST(EngineJson, WritesFieldsInDeclaredOrder) {
    Hero h = sample();
    EXPECT_EQ(RecordToText(h),
              "{\"level\":3,\"hp\":2.5,\"title\":\"史莱姆\",\"best\":{\"id\":7,\"name\":\"火球术\"},"
              "\"items\":[{\"id\":1,\"name\":\"a\"},{\"id\":2,\"name\":\"b\"}],"
              "\"pos\":{\"x\":1.0,\"y\":-2.5,\"z\":0.0},\"alive\":true,\"ids\":[4,5]}");
}

TEST(EngineJson, ReadsBackWhatItWrote) {
    Hero h = sample();
    h.hp = 0.1f;  // not exact in binary: must still come back bit for bit
    std::string text = RecordToText(h);
    std::string error;
    auto back = ParseRecordAs<Hero>(text, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->hp, 0.1f);
    EXPECT_EQ(back->title, "史莱姆");
    EXPECT_EQ(back->best.id, 7);
    EXPECT_EQ(back->best.name, "火球术");
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->items[1].id, 2);
    EXPECT_EQ(back->items[1].name, "b");
    EXPECT_EQ(back->pos, (Vec3{1, -2.5f, 0}));
    EXPECT_TRUE(back->alive);
    EXPECT_EQ(back->ids, (std::vector<int>{4, 5}));
    // Writing the parsed record again covers what the checks above pass over, such as items[0].
    EXPECT_EQ(RecordToText(*back), text);
}

TEST(EngineJson, MissingKeysLeaveFieldsAndUnknownKeysAreIgnored) {
    Hero h = sample();
    // Parsing into a filled record merges. The nested "best" has only an id, so its id becomes 8
    // while its name stays, and the unknown "extra" has to be skipped whole, with the list and
    // object inside it.
    ASSERT_TRUE(ParseRecord(R"({"hp": 9.5, "未知": 1, "extra": {"a": [1, {"b": null}]}, "best": {"id": 8}})", h));
    EXPECT_EQ(h.hp, 9.5f);
    EXPECT_EQ(h.level, 3);
    EXPECT_EQ(h.title, "史莱姆");
    EXPECT_EQ(h.best.id, 8);
    EXPECT_EQ(h.best.name, "火球术");
    EXPECT_EQ(h.items.size(), 2u);

    // Here the record starts from its defaults instead of the sample, so every key missing from
    // the text shows as zero, empty or false.
    auto fresh = ParseRecordAs<Hero>(R"({"title": "新"})");
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->level, 0);
    EXPECT_EQ(fresh->hp, 0);
    EXPECT_EQ(fresh->title, "新");
    EXPECT_EQ(fresh->best.id, 0);
    EXPECT_TRUE(fresh->items.empty());
    EXPECT_EQ(fresh->pos, (Vec3{}));
    EXPECT_FALSE(fresh->alive);
}

TEST(EngineJson, NumbersAndMismatchedTypes) {
    struct Case {
        const char* text;
        int level;
        float hp;
        const char* title;
    };
    // The record starts as level 3, hp 2.5, title 史莱姆.
    const Case cases[] = {
        {R"({"hp": 7})", 3, 7.0f, "史莱姆"},               // an int is fine for a float
        {R"({"hp": -0.125, "level": -4})", -4, -0.125f, "史莱姆"},
        {R"({"level": 2.9})", 2, 2.5f, "史莱姆"},           // a float for an int truncates
        {R"({"level": "5", "hp": "1", "title": 5})", 3, 2.5f, "史莱姆"},
        {R"({"level": null, "hp": true, "title": null})", 3, 2.5f, "史莱姆"},
        {R"({"level": 1e12, "hp": 1e39})", 3, 2.5f, "史莱姆"},  // out of range: kept
        {R"({"title": "\u53f2"})", 3, 2.5f, "史"},
    };
    // Each case gets a new sample, so no change leaks into the next one. A value of the wrong type
    // is not a parse error: the call still returns true and the field keeps its old value. 1e12
    // does not fit a 32-bit int, and 1e39 is above the largest float, about 3.4e38.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Hero h = sample();
        EXPECT_TRUE(ParseRecord(c.text, h));
        EXPECT_EQ(h.level, c.level);
        EXPECT_EQ(h.hp, c.hp);
        EXPECT_EQ(h.title, c.title);
    }
}

TEST(EngineJson, ListsTakeTheLengthOfTheText) {
    Hero h = sample();
    // The sample's two items shrink to one. In ids the mismatched "x" still takes up its place, so
    // the size is 3 and the 3 lands at index 2 rather than moving up; what the middle element
    // holds is not checked.
    ASSERT_TRUE(ParseRecord(R"({"items": [{"id": 9}], "ids": [1, "x", 3]})", h));
    ASSERT_EQ(h.items.size(), 1u);
    EXPECT_EQ(h.items[0].id, 9);
    EXPECT_EQ(h.ids.size(), 3u);
    EXPECT_EQ(h.ids[0], 1);
    EXPECT_EQ(h.ids[2], 3);
    ASSERT_TRUE(ParseRecord(R"({"items": []})", h));
    EXPECT_TRUE(h.items.empty());
    ASSERT_TRUE(ParseRecord(R"({"items": {"id": 1}})", h));  // not a list: left alone
    EXPECT_TRUE(h.items.empty());
}

TEST(EngineJson, BadInputIsAnErrorNeverACrash) {
    // Besides broken syntax, this covers text that is valid JSON but has no object at the top,
    // such as a list, a number or null, and a complete object with something after it.
    for (const char* text : {"", "{", "{\"level\":}", "nonsense", "{\"level\": 3,}", "[1, 2]", "3", "\"text\"",
                             "null", "{\"a\":1}{", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        Hero h = sample();
        std::string error;
        // Starts as true so that a call which throws before assigning it also fails the check
        // below.
        bool ok = true;
        EXPECT_NO_THROW(ok = ParseRecord(text, h, &error));
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(h.level, 3);
        EXPECT_FALSE(ParseRecordAs<Hero>(text).has_value());
    }
}

TEST(EngineJson, DeepNestingIsAnErrorOrFineButNeverACrash) {
    // The brackets balance, so depth is the only strain on the parser. Whether the parse succeeds
    // is left open; a parser that recursed once per bracket could run out of stack and end the
    // whole test run.
    std::string deep = "{\"best\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    Hero h;
    EXPECT_NO_THROW(ParseRecord(deep, h));
}

TEST(EngineJson, BrokenTextInAFieldDoesNotThrowOnWrite) {
    Hero h = sample();
    // Each of these characters takes three bytes in UTF-8, so four bytes keep the first character
    // and one stray byte of the second. The library's default dump throws on such text; here the
    // output must also parse again.
    h.title = std::string("史莱姆").substr(0, 4);  // cut inside a character
    std::string text;
    EXPECT_NO_THROW(text = RecordToText(h));
    auto back = ParseRecordAs<Hero>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->level, 3);
}

TEST(EngineJson, NonFiniteFloatsAreWrittenAsZero) {
    Hero h;
    // JSON has no number for infinity or NaN, so the writer has to put something else in their
    // place.
    h.hp = std::numeric_limits<float>::infinity();
    h.pos.x = std::numeric_limits<float>::quiet_NaN();
    auto back = ParseRecordAs<Hero>(RecordToText(h));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->hp, 0);
    EXPECT_EQ(back->pos.x, 0);
}

}  // namespace

namespace {
// Lists of lists and links that write nothing, as fighters and tiles hold them.
struct Nest : Reflectable {
    std::vector<std::vector<Item>> rows;
    std::vector<std::string> names;
    std::vector<float> values;
    Entity* link = nullptr;
    std::vector<Entity*> links;
    Vec2 at;
    // The values come after the two link fields here, though they are declared before them. A
    // comma left over from a field that writes nothing would show up in the text.
    void Reflect(FieldVisitor& v) override {
        FIELD(rows);
        FIELD(names);
        FIELD(link);
        FIELD(links);
        FIELD(values);
        FIELD(at);
    }
};

// RecordToText is held against a second route to the same text: build the JSON tree, then let the
// library dump it. The dump uses no indentation, leaves non-ASCII characters unescaped and puts a
// replacement character where bytes are not valid UTF-8.
TEST(EngineJson, SaveTextIsTheTextOfTheJsonTree) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::string> texts = {"",         "史莱姆",     "a\"b",      "back\\slash", "tab\tnew\nline",
                                      "\x01\x1f", "\x7f",       "\xff\xfe",  "\xe5\x8f",    "\xed\xa0\x80",
                                      "\xf0\x9f\x98\x80", "\xf4\x90\x80\x80", "\xc0\xaf", "</color>"};
    std::vector<float> floats = {0, -0.0f, 2.5f, 0.1f, 1e-45f, 3.4e38f, -7, 1e20f, 123456.789f, inf, -inf,
                                 std::nanf("")};
    Hero h = sample();
    EXPECT_EQ(RecordToText(h), RecordToJson(h).dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        h.title = t;
        // Doubling the text puts the end of a broken byte run right before the start of another,
        // and does so in a nested record.
        h.best.name = t + t;
        EXPECT_EQ(RecordToText(h), RecordToJson(h).dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    }
    Nest n;
    EXPECT_EQ(RecordToText(n), RecordToJson(n).dump());
    // Empty rows at both ends and a filled one between them test the separators around lists that
    // have no elements.
    n.rows = {{}, {Item{}, sample().best}, {}};
    n.names = texts;
    n.values = floats;
    n.links = {nullptr, nullptr};
    n.at = {0.3f, -1e10f};
    EXPECT_EQ(RecordToText(n), RecordToJson(n).dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

// A save writes the same fighters again and again: an element's text is kept
// between records and used again only while the element is the same, bit for bit.
struct Spot : Reflectable {
    float x = 0;
    std::string what;
    std::vector<Item> inside;
    Entity* link = nullptr;
    void Reflect(FieldVisitor& v) override {
        FIELD(x);
        FIELD(what);
        FIELD(inside);
        FIELD(link);
    }
};
// Holds a list of records next to lists of links and plain floats, so all three kinds of element
// are written repeatedly.
struct Spots : Reflectable {
    std::vector<Spot> spots;
    std::vector<Entity*> links;
    std::vector<float> values;
    void Reflect(FieldVisitor& v) override {
        FIELD(spots);
        FIELD(links);
        FIELD(values);
    }
};

TEST(EngineJson, ElementsWrittenAgainAreTheTextOfNow) {
    Spots f;
    // Compares the text with a dump of the tree for the record as it stands at that step; text
    // kept from an earlier state would differ.
    auto same = [&](const char* step) {
        EXPECT_EQ(RecordToText(f), RecordToJson(f).dump(-1, ' ', false, OrderedJson::error_handler_t::replace))
            << step;
    };
    f.spots.resize(3);
    f.spots[1].what = "史莱姆";
    f.spots[2].inside.resize(1);
    f.spots[2].inside[0].name = "a";
    f.values = {1, 2};
    f.links = {nullptr};
    // The steps build on each other, so their order matters. "again" changes nothing, which is
    // when kept text may be reused. -0.0f and 0 compare equal with == yet differ in their bits.
    // The replacement string has the same byte length as the old one, so comparing lengths would
    // miss it. "back" follows "emptied", so its two spots are defaults and must not bring back
    // earlier text.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first", [] {}},
        {"again", [] {}},
        {"one value", [&] { f.spots[0].x = 2.5f; }},
        {"minus zero", [&] { f.spots[0].x = -0.0f; }},
        {"zero", [&] { f.spots[0].x = 0; }},
        {"a nested list", [&] { f.spots[2].inside[0].name = "b"; }},
        {"a string as long", [&] { f.spots[1].what = "史莱王"; }},
        {"shorter", [&] { f.spots.pop_back(); }},
        {"longer", [&] { f.spots.resize(5); }},
        {"swapped", [&] { std::swap(f.spots[0], f.spots[1]); }},
        {"two alike", [&] { f.spots[2] = f.spots[0]; }},
        {"one from the middle", [&] { f.spots.erase(f.spots.begin() + 1); }},
        {"emptied", [&] { f.spots.clear(); }},
        {"values", [&] { f.values = {2, 1}; }},
        {"links", [&] { f.links.assign(3, nullptr); }},
        {"back", [&] { f.spots.resize(2); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        same(name);
    }
}

// Floats are written without the library, but as it writes them: whole
// numbers, the values its writer gives more digits than needed, and a sample
// of every bit pattern (the whole range was checked once, off the test run).
TEST(EngineJson, FloatTextIsTheLibrarysText) {
    // Non-finite values become zero first, because the library would write null for them.
    auto library = [](float f) {
        if (!std::isfinite(f)) f = 0;
        return OrderedJson(FloatForJson(f)).dump();
    };
    auto ours = [](float f) {
        char buf[32];
        // FloatJsonChars returns the number of characters it wrote, and the string takes exactly
        // that many from the buffer.
        return std::string(buf, FloatJsonChars(buf, f));
    };
    // Includes both sides of 2^24 = 16777216, above which a float can no longer hold every whole
    // number, and 8388607.5, the largest float with a half.
    std::vector<float> floats = {0,          -0.0f,       1,           -1,           16777215,   -16777215,
                                 16777216,   33554448,    1e15f,       1e16f,        0.1f,       2.5f,
                                 1.0000637f, 3.000583f,   100.02393f,  1.0000001e20f, 1e-45f,    6.68e-43f,
                                 3.4e38f,    -3.4e38f,    0.0001f,     0.00001f,     123456.79f, 8388607.5f};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 rng(14);
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = rng();
        float f;
        // Copies the raw bits instead of converting the number, so NaNs, infinities and very small
        // values turn up as well.
        std::memcpy(&f, &bits, sizeof f);
        floats.push_back(f);
    }
    // Quarters are exact in binary: this walks from -25000 to 25000 in steps of 0.25, whole
    // numbers included.
    for (int i = -100000; i <= 100000; ++i) floats.push_back(float(i) * 0.25f);
    // Counts every mismatch, but only the first five are printed, so a broad failure does not
    // flood the output.
    int wrong = 0;
    for (float f : floats)
        for (int twice = 0; twice < 2; ++twice)  // the second time from what was kept
            if (ours(f) != library(f) && ++wrong <= 5) ADD_FAILURE() << library(f) << " written as " << ours(f);
    EXPECT_EQ(wrong, 0);
    // Checked against fixed text, since the library lambda above does its own replacement of
    // non-finite values.
    EXPECT_EQ(ours(std::nanf("")), "0.0");
    EXPECT_EQ(ours(-std::numeric_limits<float>::infinity()), "0.0");
}
}  // namespace
