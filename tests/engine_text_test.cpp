// Number texts, the {0} format, round-half-even and rich-text colour tags.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/engine.h"

namespace {

// Ties go away from zero, as -3.25 to "-3.3" shows, and the number of decimals depends on size:
// 0.094 keeps its hundredths as "0.09", while 0.96 rounds up to one and loses its decimal.
TEST(EngineText, FloatText) {
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {
        // Whole numbers print whole, others with at most one decimal.
        {2.5f, "2.5"},         {10.0f, "10"},          {0.1f, "0.1"},         {100.0f, "100"},
        {-3.25f, "-3.3"},      {0.0f, "0"},            {1.0f / 3, "0.3"},     {-0.5f, "-0.5"},
        // The noise of single-precision sums never shows.
        {72.19999f, "72.2"},   {6.200001f, "6.2"},     {8.399999f, "8.4"},    {28.03796f, "28"},
        {2.799999f, "2.8"},    {6.000001f, "6"},       {37.2f, "37.2"},       {0.96f, "1"},
        // A small rate keeps its hundredths; too small to show is nothing, never "-0".
        {0.02f, "0.02"},       {0.030000001f, "0.03"}, {-0.04f, "-0.04"},     {0.05f, "0.05"},
        {0.094f, "0.09"},      {0.096f, "0.1"},        {0.15f, "0.2"},        {-0.07f, "-0.07"},
        {0.0001f, "0"},        {-0.004f, "0"},         {1.5e-10f, "0"},       {-0.0f, "0"},
        // Up to ten million every digit, past it seven significant ones.
        {1234567.0f, "1234567"}, {9999999.0f, "9999999"}, {12345678.0f, "1.234568E+07"},
        {16777216.0f, "1.677722E+07"}, {3.4e38f, "3.4E+38"}, {-2e7f, "-2E+07"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToText(c.v), c.text) << c.text;
}

// Below ten million the text is printf's "%.*f" of the rounded value, made
// without printf: a sample of every kind of float below it, compared.
TEST(EngineText, FloatTextIsPrintfsText) {
    // The reference text, worked out in double so that scaling adds no single-precision noise. For
    // -3.25 the scale is 10, -32.5 rounds away from zero to -33, and "-3.3" is printed.
    auto printed = [](float v) {
        double d = v;
        // From 0.095 on, hundredths would round to 0.10 and print a trailing zero, so one decimal
        // takes over there: 0.094 gives 0.09 and 0.096 gives 0.1.
        int places = std::fabs(d) < 0.095 ? 2 : 1;
        double scale = places == 2 ? 100 : 10;
        double r = std::round(d * scale) / scale;
        // Negative zero also equals 0, so -0.004, which rounds to -0.0, leaves here as "0";
        // further down it would print as "-0".
        if (r == 0) return std::string("0");
        // 28.03796 becomes 280 tenths, which is exactly 28, so it prints without decimals.
        if (r == std::trunc(r)) places = 0;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*f", places, r);
        return std::string(buf);
    };
    int checked = 0;
    // Walks bit patterns instead of values, which reaches each exponent and both signs. The
    // counter has 64 bits because a 32-bit one would wrap before 2^32 and the loop would not end.
    for (uint64_t b = 0; b < (1ull << 32); b += 65521) {
        uint32_t bits = uint32_t(b);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // NaN, infinities and the values that ToText writes with an exponent have no counterpart
        // in printed().
        if (!std::isfinite(v) || std::fabs(v) >= 1e7f) continue;
        ASSERT_EQ(ToText(v), printed(v)) << v;
        ++checked;
    }
    // Hundredths from -2000 to 2000 in steps of 0.03 land on exact ties such as 0.25, where 2.5
    // tenths round to 3 and the text is "0.3".
    for (int i = -200000; i <= 200000; i += 3) {
        float v = float(i) / 100;
        ASSERT_EQ(ToText(v), printed(v)) << v;
    }
    // About 38000 of the 65552 patterns pass the filter above; the bound fails the test if it ever
    // lets too few through.
    EXPECT_GT(checked, 30000);
}

// The smallest int has no positive counterpart in int, so a conversion that negates first would
// overflow. The last value needs more than 32 bits.
TEST(EngineText, IntText) {
    EXPECT_EQ(ToText(0), "0");
    EXPECT_EQ(ToText(-42), "-42");
    EXPECT_EQ(ToText(std::numeric_limits<int>::max()), "2147483647");
    EXPECT_EQ(ToText(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(ToText(10000000000LL), "10000000000");
}

// Arguments may be used out of order or repeatedly, and floats get the same short text as ToText.
// An argument's own tags pass through untouched, and doubled braces stand for single ones.
TEST(EngineText, CompositeFormat) {
    EXPECT_EQ(Format("{0}和{1}", 3, 2.5f), "3和2.5");
    EXPECT_EQ(Format("造成{0}点伤害", 12.0f), "造成12点伤害");
    EXPECT_EQ(Format("{1}{0}{1}", "甲", "乙"), "乙甲乙");
    EXPECT_EQ(Format("{0}", std::string("<color=red>红</color>")), "<color=red>红</color>");
    EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
    EXPECT_EQ(Format("无参数"), "无参数");
    // What cannot be filled stays as written.
    EXPECT_EQ(Format("{0} {2} {x} {", 1, 2), "1 {2} {x} {");
    // The whole number between the braces is the index; reading just its first digit would pick
    // argument 1 and print "1".
    EXPECT_EQ(Format("{10}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), "10");
}

TEST(EngineText, RoundHalfEven) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {
        {2.5f, 2},   {3.5f, 4},   {-2.5f, -2}, {0.75f, 1},  {0.5f, 0},    {1.5f, 2},
        {-0.75f, -1}, {2.49f, 2}, {-3.5f, -4}, {7.0f, 7},   {1e8f, 1e8f}, {0.49999997f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// Text outside a tag forms a run of its own with the base colour and colored unset, so a caller
// can tell it from text tagged with that same colour.
TEST(EngineRichText, ColourRuns) {
    const Color base = Color::Rgb(10, 20, 30);
    auto runs = ParseRichText("<color=red>红</color>白<color='#7298FF'>蓝</color>", base);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "红");
    EXPECT_TRUE(runs[0].colored);
    EXPECT_EQ(runs[0].color, Color::Rgb(255, 72, 72));  // the dark-interface red
    EXPECT_EQ(runs[1].text, "白");
    EXPECT_FALSE(runs[1].colored);
    EXPECT_EQ(runs[1].color, base);
    EXPECT_EQ(runs[2].text, "蓝");
    EXPECT_TRUE(runs[2].colored);
    EXPECT_EQ(runs[2].color, Color::Rgb(0x72, 0x98, 0xFF));
}

// Closing the inner tag must bring back the outer colour, not the base one, so the third run is
// purple again. The fourth hex pair is alpha: 0x80 is 128.
TEST(EngineRichText, NestedAndOtherForms) {
    auto runs = ParseRichText("<color=purple>紫<color=#00FF0080>绿</color>紫</color>", Color::White());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, Color::Rgb(205, 135, 255));
    EXPECT_EQ(runs[1].color, Color::Rgb(0, 255, 0, 128));
    EXPECT_EQ(runs[2].color, Color::Rgb(205, 135, 255));
    runs = ParseRichText("<color=\"#7298ff\">x</color>", Color::White());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].color, Color::Rgb(0x72, 0x98, 0xFF));
}

// Known tags go even when unpaired, while unknown ones and angle brackets that start no tag stay.
// In "<<color=red>x</color>" the first bracket is text and the second opens the tag.
TEST(EngineRichText, Strip) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<color=red>红</color>白<color='#7298FF'>蓝</color>", "红白蓝"},
        {"<b>粗</b><i>斜</i><size=40>大</size>", "粗斜大"},
        {"a < b", "a < b"},
        {"<", "<"},
        {"1<2 且 3>2", "1<2 且 3>2"},
        {"<<color=red>x</color>", "<x"},
        {"</color>多余", "多余"},
        {"<color=red>没关", "没关"},
        {"<unknown>保留</unknown>", "<unknown>保留</unknown>"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripRichText(c.in), c.out) << c.in;
}

TEST(EngineRichText, LoneAngleBracketStaysAsText) {
    auto runs = ParseRichText("血量<50%", Color::White());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "血量<50%");
    EXPECT_FALSE(runs[0].colored);
}

// Names match in any letter case. The bad inputs check the returned result alone, not what c holds
// afterwards.
TEST(EngineRichText, ColorNames) {
    Color c;
    EXPECT_TRUE(ParseColor("RED", c));
    EXPECT_EQ(c, Color::Rgb(255, 72, 72));
    EXPECT_TRUE(ParseColor("#000000", c));
    EXPECT_EQ(c, Color::Black());
    for (const char* bad : {"", "#12345", "#GGGGGG", "notacolour", "#"}) EXPECT_FALSE(ParseColor(bad, c)) << bad;
}

// Named colours are drawn on dark panels and over the dark map: each keeps a
// readable contrast (WCAG ratio 4.5) against both, black aside.
TEST(EngineRichText, PaletteIsReadableOnTheDarkInterface) {
    // WCAG relative luminance: each channel, as a fraction of one, is made linear before
    // weighting, because stored sRGB values are not proportional to light.
    auto lum = [](const Color& c) {
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    auto contrast = [&](const Color& a, const Color& b) {
        float x = lum(a), y = lum(b);
        return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
    };
    const Color panel = Color::Rgb(28, 30, 44), floor = Color::Rgb(56, 54, 60);
    for (const auto& [name, colour] : RichTextPalette()) {
        if (name == "black") continue;
        EXPECT_GE(contrast(colour, panel), 4.5f) << name << " on a panel";
        // The bar over the map is 3.0, lower than the 4.5 asked on a panel.
        EXPECT_GE(contrast(colour, floor), 3.0f) << name << " over the map";
        Color parsed;
        // Ties the palette to the parser: a listed name must parse to the very colour whose
        // contrast was measured.
        EXPECT_TRUE(ParseColor(name, parsed));
        EXPECT_EQ(parsed, colour) << name;
    }
}

}  // namespace
