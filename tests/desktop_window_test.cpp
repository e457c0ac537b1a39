// The desktop front end without a real window: a software renderer draws into a
// plain surface, and input arrives as already-decoded events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/desktop/canvas_mapping.h"
#include "app/desktop/font_finder.h"
#include "app/desktop/input.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "app/desktop/text_layout.h"
#include "engine/engine.h"
#include "render_support.h"

namespace {

// ---- a reader for the PNGs we write (stored deflate blocks, filter 0) ----

uint32_t be32(const std::string& s, size_t at) {
    // Most significant byte first, as PNG stores its numbers. The cast to uint8_t comes before the
    // widening because char may be signed: 0xAE would otherwise become 0xFFFFFFAE and spoil the
    // bytes above it. Four bytes must be there from at on.
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

// ok turns true only after the last check. An early return can leave the size filled in and the
// pixels missing or partial, so look at ok first.
struct Decoded {
    int w = 0, h = 0, channels = 0;
    std::vector<uint8_t> pixels;
    bool ok = false;
};

// Walks the chunks and checks each CRC, joins the IDAT bodies, unpacks the stored blocks, checks
// the Adler-32 of the result and takes the filter byte off each row. Compressed blocks and
// filtered rows are refused with ok left false.
Decoded decodeStoredPng(const std::string& png) {
    Decoded d;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return d;
    std::string idat;
    // A chunk is 4 bytes of length, 4 of type, the body and 4 of CRC, so 12 bytes is the least
    // that can still be one.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t len = be32(png, at);
        std::string type = png.substr(at + 4, 4);
        std::string body = png.substr(at + 8, len);
        std::string typed = type + body;
        // The CRC covers the type and the body but not the length, which is why the two are joined
        // first.
        if (png::Crc32(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()) !=
            be32(png, at + 8 + len))
            return d;
        if (type == "IHDR") {
            d.w = int(be32(body, 0));
            d.h = int(be32(body, 4));
            // Byte 9 of the header is the colour type: 6 is RGBA. Whatever else comes is taken as
            // three channels.
            d.channels = body[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The zlib stream may be cut over several IDAT chunks at any byte, so it is joined
            // before it is read.
            idat += body;
        }
        at += 12 + len;
    }
    std::string raw;
    size_t at = 2;  // zlib header
    for (;;) {
        uint8_t header = uint8_t(idat[at]);
        // Bits 1 and 2 hold the block type, 0 for stored. A stored block ends on a byte boundary,
        // so each block header can be read as a whole byte.
        if ((header & 6) != 0) return d;  // only stored blocks
        // Unlike the PNG fields, this length has its low byte first. Its complement follows in two
        // more bytes, so the data starts 1 + 2 + 2 = 5 bytes after the header.
        size_t len = uint8_t(idat[at + 1]) | size_t(uint8_t(idat[at + 2])) << 8;
        raw += idat.substr(at + 5, len);
        at += 5 + len;
        // Bit 0 marks the last block; at then points to the checksum behind it.
        if (header & 1) break;
    }
    // The checksum is taken over the unpacked bytes, filter bytes included.
    if (png::Adler32(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()) != be32(idat, at))
        return d;
    size_t row = size_t(d.w) * size_t(d.channels);
    // Each row carries one filter byte in front: a 2 x 2 RGBA image has (8 + 1) * 2 = 18 bytes.
    // The exact match keeps the row offsets below inside raw.
    if (raw.size() != (row + 1) * size_t(d.h)) return d;
    for (int y = 0; y < d.h; ++y) {
        // Filter 0 means the row holds the plain samples; another filter would have to be undone
        // first.
        if (raw[size_t(y) * (row + 1)] != 0) return d;
        d.pixels.insert(d.pixels.end(), raw.begin() + long(size_t(y) * (row + 1) + 1),
                        raw.begin() + long(size_t(y + 1) * (row + 1)));
    }
    d.ok = true;
    return d;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error, so callers notice it by the content.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- scene helpers ----

RectTransform* place(Entity* e, float x, float y, float w, float h) {
    // Anchored to the bottom-left corner, so x, y are canvas coordinates.
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    // With both anchors on one point the parent's size plays no part, and this is the size itself.
    rt->sizeDelta = {w, h};
    return rt;
}

// The anchors lie on opposite corners and nothing is added to the size, so the control takes its
// parent's whole area.
void stretch(Entity* e) {
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
}


}  // namespace

// ---- text layout ----

TEST(DesktopTextLayout, BreaksChineseBetweenCharacters) {
    std::string text = "史莱姆从第一层一直走到第九层然后遇见了魔王";  // 21 characters
    // Characters are counted, not bytes: each of these takes three bytes in UTF-8, 63 in all.
    ASSERT_EQ(text_layout::CountChars(text), 21u);
    // The measure answers 10 for whatever it is handed, so a line of nine characters is 90 wide
    // only because the layout measures one character at a time.
    auto tenEach = [](std::string_view) { return 10.f; };
    // Nine characters make 90 and a tenth would make 100, over the limit of 95. So 21 characters
    // fall into lines of 9, 9 and 3.
    auto lines = text_layout::Layout({{text, Color::White(), false}}, 95, tenEach);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].pieces[0].text, "史莱姆从第一层一直");
    EXPECT_EQ(lines[1].pieces[0].text, "走到第九层然后遇见");
    EXPECT_EQ(lines[2].pieces[0].text, "了魔王");
    EXPECT_FLOAT_EQ(lines[0].width, 90);
    EXPECT_FLOAT_EQ(lines[2].width, 30);
}

TEST(DesktopTextLayout, KeepsRunColoursAcrossBreaksAndHonoursNewlines) {
    auto runs = ParseRichText("获得<color=red>三百宝石</color>!\n第二行", Color::White());
    auto tenEach = [](std::string_view) { return 10.f; };
    // Four characters fit into 40 units, so the break falls in the middle of the red run and
    // splits it over two lines.
    auto lines = text_layout::Layout(runs, 40, tenEach);
    ASSERT_EQ(lines.size(), 3u);
    // "获得三百" | "宝石!" (the "!" never starts a line) | "第二行"
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    EXPECT_EQ(lines[0].pieces[0].text, "获得");
    EXPECT_EQ(lines[0].pieces[1].text, "三百");
    Color red;
    // The expected red comes from the same parser the tags use, so the test does not fix the
    // shade.
    ASSERT_TRUE(ParseColor("red", red));
    EXPECT_EQ(lines[0].pieces[1].color, red);
    // A piece's x counts from the start of its line: two characters of 10 stand before this one.
    EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 20);
    EXPECT_EQ(lines[1].pieces[0].text, "宝石");
    // The rest of the split run is still red on the next line, while the "!" behind the closing
    // tag is a piece of its own.
    EXPECT_EQ(lines[1].pieces[0].color, red);
    EXPECT_EQ(lines[1].pieces[1].text, "!");
    EXPECT_EQ(lines[2].pieces[0].text, "第二行");
}

TEST(DesktopTextLayout, KeepsLatinWordsWholeAndSplitsOverlongOnes) {
    auto tenEach = [](std::string_view) { return 10.f; };
    // "ab cd" would just fill the 50 units, but the word is not cut: "cdef" moves down whole.
    auto lines = text_layout::Layout({{"ab cdef", Color::White(), false}}, 50, tenEach);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pieces[0].text, "ab");
    EXPECT_EQ(lines[1].pieces[0].text, "cdef");  // no leading space on the wrapped line
    // This word is 80 wide and fits on no line of 30, so it is cut after each third character:
    // "abc", "def", "gh".
    lines = text_layout::Layout({{"abcdefgh", Color::White(), false}}, 30, tenEach);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].pieces[0].text, "gh");
    // No width: one line per '\n' only.
    EXPECT_EQ(text_layout::Layout({{"一二三四五六\n七", Color::White(), false}}, 0, tenEach).size(),
              2u);
}

TEST(DesktopTextLayout, Utf8Helpers) {
    // One, three and four bytes long: a helper that worked on bytes would count 8 and cut a
    // character apart.
    std::string s = "a宝😀";
    EXPECT_EQ(text_layout::CountChars(s), 3u);
    text_layout::PopLastChar(s);
    EXPECT_EQ(s, "a宝");
    text_layout::PopLastChar(s);
    EXPECT_EQ(s, "a");
    EXPECT_EQ(text_layout::FirstChar("史莱姆"), "史");
    std::string empty;
    // Taking a character off an empty string must do nothing.
    text_layout::PopLastChar(empty);
    EXPECT_TRUE(empty.empty());
}

// ---- PNG ----

TEST(DesktopPng, EncodesAKnownTinyImage) {
    // The customary check input for CRC-32. The decoder above uses the same checksum functions as
    // the encoder, so a wrong one would agree with itself; these fixed values are what pins both
    // functions down.
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(png::Crc32(check, sizeof check), 0xCBF43926u);
    EXPECT_EQ(png::Adler32(reinterpret_cast<const uint8_t*>("Wikipedia"), 9), 0x11E60398u);

    // Red and green above blue and a half-transparent white: swapped channels, swapped rows or a
    // lost alpha each change the bytes.
    const uint8_t pixels[2 * 2 * 4] = {255, 0, 0,   255, 0,   255, 0,   255,
                                       0,   0, 255, 255, 255, 255, 255, 128};
    std::string data = png::Encode(pixels, 2, 2, 4);
    // 8 bytes of signature, 25 for the header chunk (12 + 13) and 12 for the end chunk. More than
    // that must be there for the pixels, and the fixed offsets below are then in range.
    ASSERT_GT(data.size(), 8u + 25 + 12);
    EXPECT_EQ(data.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    // The header chunk starts right after the signature: length at 8, type at 12, width at 16,
    // height at 20, bit depth at 24 and colour type at 25.
    EXPECT_EQ(be32(data, 8), 13u);
    EXPECT_EQ(data.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(data, 16), 2u);
    EXPECT_EQ(be32(data, 20), 2u);
    EXPECT_EQ(data[24], 8);  // bit depth
    EXPECT_EQ(data[25], 6);  // RGBA
    // The file ends with the empty IEND chunk and its well-known CRC.
    EXPECT_EQ(data.substr(data.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));

    Decoded d = decodeStoredPng(data);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.w, 2);
    EXPECT_EQ(d.h, 2);
    EXPECT_EQ(d.pixels, std::vector<uint8_t>(pixels, pixels + sizeof pixels));
}

TEST(DesktopPng, SplitsLargeImagesIntoSeveralStoredBlocksAndHonoursStride) {
    // With its filter bytes the image is (600 + 1) * 120 = 72120 bytes, and a stored block holds
    // at most 65535, its length being 16 bits. The 5 extra bytes a row are padding that must not
    // reach the file.
    const int w = 200, h = 120, stride = w * 3 + 5;  // more than one 64 KiB block
    std::vector<uint8_t> rgb(size_t(stride) * h);
    // The padding gets the pattern too, so a writer that ignored the stride would shift each later
    // row and fail the comparison.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
    Decoded d = decodeStoredPng(png::Encode(rgb.data(), w, h, 3, stride));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.channels, 3);
    // Samples rows and bytes at odd steps. The decoded rows lie close together at w * 3 bytes, the
    // source rows a whole stride apart.
    for (int y = 0; y < h; y += 17)
        for (int x = 0; x < w * 3; x += 13)
            ASSERT_EQ(d.pixels[size_t(y) * w * 3 + size_t(x)], rgb[size_t(y) * stride + size_t(x)]);
    // An image without width gives an empty string, not a file without pixels.
    EXPECT_TRUE(png::Encode(rgb.data(), 0, 1, 3).empty());
}

// ---- input ----

class DesktopInput : public ::testing::Test {
  protected:
    // The clipboard goes into the services before the scene receives them. Both are declared ahead
    // of the scene, so they are still there when it is destroyed.
    void SetUp() override {
        services.clipboard = &clipboard;
        scene = std::make_unique<Scene>(1, &services);
        root = scene->CreateEntity("Canvas");
        root->AddComponent<Canvas>();
    }
    // The controls are siblings right under the canvas, so where two overlap, the one made later
    // lies on top and meets the pointer first.
    Entity* control(const std::string& name, float x, float y, float w, float h) {
        Entity* e = scene->CreateEntity(name, root);
        place(e, x, y, w, h);
        return e;
    }
    static constexpr float kCanvasW = 1920;
    // A press and a release on the same spot. Points are canvas units with y upwards, the same
    // system control() places things in, so no window mapping takes part.
    void click(float x, float y) {
        input.PointerDown(*scene, kCanvasW, InputRouter::kMouse, x, y);
        input.PointerUp(*scene, kCanvasW, InputRouter::kMouse, x, y);
    }

    MemoryClipboard clipboard;
    Services services;
    std::unique_ptr<Scene> scene;
    Entity* root = nullptr;
    // Belongs to the fixture and not to the scene, so it can outlive a scene that a test replaces.
    InputRouter input;
};

TEST_F(DesktopInput, ClickOnAButtonCallsItsHandler) {
    Entity* e = control("开始游戏", 100, 100, 200, 80);
    e->AddComponent<Image>();
    int clicks = 0;
    e->AddComponent<Button>()->AddListener([&] { ++clicks; });
    scene->Start();
    // The button covers x 100 to 300 and y 100 to 180, so this point is inside.
    click(150, 140);
    EXPECT_EQ(clicks, 1);
    click(50, 50);  // outside
    EXPECT_EQ(clicks, 1);
    // Press on the button, release elsewhere: no click.
    input.PointerDown(*scene, kCanvasW, InputRouter::kMouse, 150, 140);
    input.PointerUp(*scene, kCanvasW, InputRouter::kMouse, 900, 900);
    EXPECT_EQ(clicks, 1);
    // The text on a button passes the click on to it.
    Entity* label = scene->CreateEntity("Text", e);
    // The label covers the whole button and is its child, so the press meets the text first. It is
    // also added after Start and must work all the same.
    stretch(label);
    label->AddComponent<Text>()->text = "开始";
    click(150, 140);
    EXPECT_EQ(clicks, 2);
}

TEST_F(DesktopInput, APlainImageOverTheButtonSwallowsTheClick) {
    Entity* e = control("按钮", 100, 100, 200, 80);
    int clicks = 0;
    e->AddComponent<Button>()->AddListener([&] { ++clicks; });
    // Covers the whole canvas and is made after the button, so it lies above it.
    Entity* cover = control("遮罩", 0, 0, 1920, 1080);
    // Half see-through on purpose: being able to see the button does not mean that a click reaches
    // it.
    cover->AddComponent<Image>()->color = Color::Rgb(0, 0, 0, 128);
    scene->Start();
    click(150, 140);
    EXPECT_EQ(clicks, 0);
    // With this off the image is still there but no longer stops the pointer.
    cover->GetComponent<Image>()->raycastTarget = false;
    click(150, 140);
    EXPECT_EQ(clicks, 1);
    // The cover goes away first, so that the group alone can be what stops the next click. The
    // group sits on the canvas and holds for the button below it.
    cover->SetActive(false);
    auto* group = root->AddComponent<CanvasGroup>();
    group->interactable = false;
    click(150, 140);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopInput, PointerHandlersSeeDownAndUp) {
    Entity* e = control("向上", 0, 0, 100, 100);
    auto* h = e->AddComponent<PointerHandler>();
    std::string log;
    h->onPointerDown = [&] { log += "down "; };
    h->onPointerUp = [&] { log += "up"; };
    scene->Start();
    // The same id, 7, comes with the press and the release, which ties the two together although
    // the release is far from the control.
    input.PointerDown(*scene, kCanvasW, 7, 50, 50);
    EXPECT_EQ(log, "down ");
    input.PointerUp(*scene, kCanvasW, 7, 500, 500);  // released off the control: still up
    EXPECT_EQ(log, "down up");
}

TEST_F(DesktopInput, SliderFollowsThePointer) {
    Entity* e = control("音量", 100, 100, 400, 40);
    auto* s = e->AddComponent<Slider>();
    float seen = -1;
    s->onValueChanged.push_back([&](float v) { seen = v; });
    scene->Start();
    // The slider runs from x 100 to 500, so 200 is (200 - 100) / 400 = 0.25 of the way.
    input.PointerDown(*scene, kCanvasW, InputRouter::kMouse, 200, 120);
    EXPECT_FLOAT_EQ(s->value, 0.25f);
    // Past the right end and far above the control: the drag goes on outside it, and the value
    // stops at 1.
    input.PointerMove(*scene, kCanvasW, InputRouter::kMouse, 1000, 900);
    EXPECT_FLOAT_EQ(s->value, 1);
    EXPECT_FLOAT_EQ(seen, 1);
    input.PointerUp(*scene, kCanvasW, InputRouter::kMouse, 1000, 900);
    // If the drag were still alive, x 100 would bring the value back to 0.
    input.PointerMove(*scene, kCanvasW, InputRouter::kMouse, 100, 120);
    EXPECT_FLOAT_EQ(s->value, 1);  // no longer dragged
}

TEST_F(DesktopInput, JoystickFollowsADragWithinItsRadius) {
    Entity* e = control("摇杆", 100, 100, 200, 200);  // centre (200, 200), radius 100
    auto* j = e->AddComponent<Joystick>();
    scene->Start();
    // 50 units right of the centre over a radius of 100 gives 0.5.
    input.PointerDown(*scene, kCanvasW, 3, 250, 200);
    EXPECT_FLOAT_EQ(j->Horizontal, 0.5f);
    EXPECT_FLOAT_EQ(j->Vertical, 0);
    // 400 units above the centre is four times the radius, so the deflection is cut to length 1
    // and keeps its direction.
    input.PointerMove(*scene, kCanvasW, 3, 200, 600);  // far above: clamped to the rim
    EXPECT_NEAR(j->Horizontal, 0, 1e-6);
    EXPECT_FLOAT_EQ(j->Vertical, 1);
    input.Update(*scene);  // keys idle: the drag keeps its values
    EXPECT_FLOAT_EQ(j->Vertical, 1);
    // Letting go brings both axes back to exactly 0, which the plain comparisons below rely on.
    input.PointerUp(*scene, kCanvasW, 3, 200, 600);
    EXPECT_EQ(j->Horizontal, 0);
    EXPECT_EQ(j->Vertical, 0);
}

TEST_F(DesktopInput, DirectionKeysHoldTheirOnScreenButtons) {
    auto* up = control("上", 100, 100, 100, 100)->AddComponent<PointerHandler>();
    up->key = "up";
    auto* hidden = control("下", 300, 100, 100, 100)->AddComponent<PointerHandler>();
    hidden->key = "down";
    // An inactive button must not answer its key, although the key is pressed below like the other
    // one.
    hidden->entity->SetActive(false);
    int downs = 0, ups = 0, hiddenDowns = 0;
    up->onPointerDown = [&] { ++downs; };
    up->onPointerUp = [&] { ++ups; };
    hidden->onPointerDown = [&] { ++hiddenDowns; };
    scene->Start();
    input.KeyDown(*scene, InputRouter::Key::Up);
    input.KeyDown(*scene, InputRouter::Key::Down);
    input.Update(*scene);
    input.Update(*scene);  // held: pressed once, not every frame
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(hiddenDowns, 0);
    // The release reaches the handler with the next Update, as one call that pairs with the one
    // press.
    input.KeyUp(*scene, InputRouter::Key::Up);
    input.Update(*scene);
    EXPECT_EQ(ups, 1);
}

// The router keeps its list of buttons between frames: one made later still answers.
TEST_F(DesktopInput, ADirectionButtonMadeLaterAnswersItsKey) {
    scene->Start();
    // This Update runs while there is no button yet, so the router has had the chance to keep an
    // empty list. Without it the test would not show that the list is renewed.
    input.Update(*scene);
    auto* up = control("上", 100, 100, 100, 100)->AddComponent<PointerHandler>();
    up->key = "up";
    int downs = 0;
    up->onPointerDown = [&] { ++downs; };
    input.KeyDown(*scene, InputRouter::Key::Up);
    input.Update(*scene);
    EXPECT_EQ(downs, 1);
}

TEST_F(DesktopInput, DirectionKeysDriveEveryJoystick) {
    auto* a = control("摇杆", 100, 100, 200, 200)->AddComponent<Joystick>();
    auto* b = control("另一个", 500, 100, 200, 200)->AddComponent<Joystick>();
    scene->Start();
    // One key moves both sticks: neither was touched by a pointer, and no stick is singled out.
    input.KeyDown(*scene, InputRouter::Key::Right);
    input.Update(*scene);
    EXPECT_EQ(a->Horizontal, 1);
    EXPECT_EQ(a->Vertical, 0);
    EXPECT_EQ(b->Horizontal, 1);
    input.KeyDown(*scene, InputRouter::Key::Up);
    input.Update(*scene);
    // Right and up together would be (1, 1), longer than a full deflection. Brought to length 1,
    // each axis is the square root of 0.5, about 0.707, so walking slantwise is no faster.
    EXPECT_NEAR(a->Horizontal, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(a->Vertical, std::sqrt(0.5f), 1e-6);
    // Three key events before one Update: what counts is which keys are held when Update runs,
    // here the left one alone.
    input.KeyUp(*scene, InputRouter::Key::Right);
    input.KeyUp(*scene, InputRouter::Key::Up);
    input.KeyDown(*scene, InputRouter::Key::Left);
    input.Update(*scene);
    EXPECT_EQ(a->Horizontal, -1);
    input.KeyUp(*scene, InputRouter::Key::Left);
    // The step from held to idle writes zeros once; the lines below check that later idle updates
    // write nothing.
    input.Update(*scene);
    EXPECT_EQ(a->Horizontal, 0);
    EXPECT_EQ(a->Vertical, 0);
    // Idle keys leave values the game or a drag wrote alone.
    a->Horizontal = 0.3f;
    input.Update(*scene);
    EXPECT_FLOAT_EQ(a->Horizontal, 0.3f);
}

TEST_F(DesktopInput, InputFieldTakesTextWhileFocused) {
    Entity* e = control("兑换码", 100, 100, 400, 60);
    auto* f = e->AddComponent<InputField>();
    // The limit counts characters: "ab史CD" is five characters but seven bytes.
    f->characterLimit = 5;
    std::string ended;
    f->onEndEdit = [&](const std::string& t) { ended = t; };
    auto* j = control("摇杆", 800, 100, 200, 200)->AddComponent<Joystick>();
    scene->Start();

    // Without a focused field the typed text is dropped, not kept for the next field.
    input.TextInput("x");  // nobody focused
    EXPECT_EQ(f->text, "");
    click(150, 130);
    EXPECT_EQ(input.focused(), f);
    input.TextInput("ab");
    input.TextInput("史莱");
    EXPECT_EQ(f->text, "ab史莱");
    // Takes off the whole last character, three bytes of UTF-8, so no broken sequence stays
    // behind.
    input.KeyDown(*scene, InputRouter::Key::Backspace);
    EXPECT_EQ(f->text, "ab史");
    // Three places are taken, so two are left: "CD" goes in, and neither the line break nor "EF"
    // does.
    clipboard.text = "CD\nEF";
    input.KeyDown(*scene, InputRouter::Key::Paste);
    EXPECT_EQ(f->text, "ab史CD");  // five characters at most
    // Typing "d" must not walk the player.
    input.KeyDown(*scene, InputRouter::Key::Right);
    input.Update(*scene);
    EXPECT_EQ(j->Horizontal, 0);
    // Released before the focus ends, so the key is not left held once the keys drive the joystick
    // again.
    input.KeyUp(*scene, InputRouter::Key::Right);
    // Enter hands the text to onEndEdit and gives up the focus; the text itself stays in the
    // field, as the second edit below shows.
    input.KeyDown(*scene, InputRouter::Key::Enter);
    EXPECT_EQ(ended, "ab史CD");
    EXPECT_EQ(input.focused(), nullptr);

    click(150, 130);
    // Emptied so that the next check can only pass through a second call of onEndEdit.
    ended.clear();
    click(1500, 900);  // clicking elsewhere ends the edit too
    EXPECT_EQ(ended, "ab史CD");
    EXPECT_EQ(input.focused(), nullptr);
}

TEST_F(DesktopInput, PressesOutliveTheirControls) {
    Entity* e = control("按钮", 100, 100, 200, 80);
    int clicks = 0;
    e->AddComponent<Button>()->AddListener([&] { ++clicks; });
    auto* f = control("输入", 400, 100, 200, 80)->AddComponent<InputField>();
    scene->Start();
    click(450, 120);
    ASSERT_EQ(input.focused(), f);
    input.PointerDown(*scene, kCanvasW, InputRouter::kMouse, 150, 120);
    // The old scene is destroyed before the new one is built; assigning directly would build the
    // new one first and have both alive for a moment. From here on e and f point to nothing and
    // must not be used.
    scene.reset();  // the scene switches while the button is held
    scene = std::make_unique<Scene>(1, &services);
    EXPECT_EQ(input.focused(), nullptr);
    // The release belongs to a press on a button that is gone: it must neither reach the old
    // listener nor touch the old scene.
    input.PointerUp(*scene, kCanvasW, InputRouter::kMouse, 150, 120);
    input.TextInput("a");
    EXPECT_EQ(clicks, 0);
}

TEST(DesktopCanvasMapping, FlipsAndScalesByHeight) {
    CanvasMapping m{1280, 720};
    // 1080 canvas units always fill the height, so a unit is 720 / 1080 = 2/3 px and the width is
    // 1280 / (2/3) = 1920 units.
    EXPECT_FLOAT_EQ(m.scale(), 720.f / 1080);
    EXPECT_FLOAT_EQ(m.canvasWidth(), 1920);
    // Window y grows downwards and canvas y upwards, so the window's bottom-left corner is the
    // canvas origin.
    Vec2 p = m.ToCanvas(0, 720);
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    // The middle of the top edge: 640 / (2/3) = 960 across and the full 1080 up.
    p = m.ToCanvas(640, 0);
    EXPECT_FLOAT_EQ(p.x, 960);
    EXPECT_FLOAT_EQ(p.y, 1080);
    Rect r = m.ToScreen({0, 0, 1920, 108});  // a bottom strip
    // 108 units are 72 px. A screen rectangle is given by its top edge, so a strip on the bottom
    // starts at 720 - 72 = 648.
    EXPECT_FLOAT_EQ(r.y, 720 - 72);
    EXPECT_FLOAT_EQ(r.h, 72);
}

TEST(DesktopFonts, PicksTheSimplifiedChineseFace) {
    // A .ttc file holds several faces, so the path alone does not say which to open; the index is
    // the second half of the answer and differs between font files.
    EXPECT_EQ(FaceForFile("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc").index, 2);
    EXPECT_EQ(FaceForFile("/fonts/wqy-microhei.ttc").index, 0);
    // A "#" and a number at the end choose the face by hand and are cut off the path.
    FontFace picked = FaceForFile("/fonts/some.ttc#1");
    EXPECT_EQ(picked.path, "/fonts/some.ttc");
    EXPECT_EQ(picked.index, 1);
    // A missing override falls back to a font that exists, or to none at all.
    std::vector<std::string> errors;
    // The sink writes into a local list, so the previous one is put back straight after the call,
    // before the list can go out of scope.
    auto previous = Log::SetSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    FontFace fallback = FindChineseFont("/no/such/font.ttf");
    Log::SetSink(previous);
    // Holds on a machine without fonts too, where the path found is simply another one or empty.
    EXPECT_NE(fallback.path, "/no/such/font.ttf");
    // An ASSERT, because the next line reads the first element.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("/no/such/font.ttf"), std::string::npos);
}

// ---- rendering ----

class DesktopWindow : public ::testing::Test {
  protected:
    static constexpr int kW = 960, kH = 540;  // canvas 1920 x 1080, scale 0.5
    void SetUp() override {
        // No skip here when no font is found: the tests that look at glyphs check that themselves,
        // and the others run without one.
        face = FindChineseFont("");
        root = scene.CreateEntity("Canvas");
        root->AddComponent<Canvas>();
        // Must be the first child of the canvas, since text() and several tests hang their
        // controls under children[0]. It also gives empty places a known colour.
        Entity* bg = scene.CreateEntity("背景", root);
        stretch(bg);
        bg->AddComponent<Image>()->color = Color::Rgb(30, 40, 90);
    }
    Text* text(const std::string& s, float x, float y, float w, float h, TextAnchor anchor) {
        Entity* e = scene.CreateEntity("文字", root->children[0]);
        place(e, x, y, w, h);
        auto* t = e->AddComponent<Text>();
        t->text = s;
        // At half scale these 96 units become glyphs 48 px high, the size the pixel ranges below
        // are worked out from.
        t->fontSize = 96;
        t->alignment = anchor;
        return t;
    }
    FontFace face;
    Scene scene;
    Entity* root = nullptr;
};

TEST_F(DesktopWindow, DrawsTheUiWithColouredRunsAndWritesAScreenshot) {
    if (!face.found()) GTEST_SKIP() << "no Chinese font on this machine";
    text("史莱姆 地城 第1层", 0, 800, 1920, 200, TextAnchor::MiddleCenter);
    text("<color=red>红色</color>的字", 100, 300, 1200, 200, TextAnchor::MiddleLeft);
    scene.Start();

    Surface target(kW, kH);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    FontCache fonts(face);
    Renderer renderer(target.renderer, &fonts);
    renderer.Render(scene, kW, kH);
    auto px = target.Read();

    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    auto dir =
        std::filesystem::temp_directory_path() / ("slime-desktop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "shot.png";
    ASSERT_TRUE(png::Write(file.string(), px.data(), kW, kH, 4));
    ASSERT_TRUE(std::filesystem::exists(file));
    std::string data = readFile(file);
    EXPECT_EQ(data.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    Decoded shot = decodeStoredPng(data);
    ASSERT_TRUE(shot.ok);
    ASSERT_EQ(shot.w, kW);
    ASSERT_EQ(shot.h, kH);
    // The bytes read back must equal the surface's own exactly: the file is lossless, so no
    // tolerance is needed.
    EXPECT_EQ(shot.pixels, px);
    std::filesystem::remove_all(dir);

    // The background fills the window.
    Px bg = at(px, kW, 5, 5);
    EXPECT_EQ(bg.r, 30);
    EXPECT_EQ(bg.b, 90);
    int differing = count(px, kW, 0, 0, kW, kH,
                          [&](Px p) { return p.r != bg.r || p.g != bg.g || p.b != bg.b; });
    EXPECT_GT(differing, 2000);

    // Title: canvas y 800..1000 is screen y 40..140; white glyphs, nothing red.
    EXPECT_GT(count(px, kW, 0, 40, kW, 140, light), 500);
    EXPECT_EQ(count(px, kW, 0, 40, kW, 140, red), 0);
    // Second line: canvas y 300..500 is screen y 290..390, starting at screen x 50.
    // 48-pixel glyphs: "红色" spans x 50..146, "的字" x 146..242.
    int redLeft = count(px, kW, 50, 290, 146, 390, red);
    // Starts 4 px past the end of the red run at 146, so a soft glyph edge does not count on the
    // wrong side.
    int redRight = count(px, kW, 150, 290, 300, 390, red);
    int whiteRight = count(px, kW, 150, 290, 300, 390, light);
    EXPECT_GT(redLeft, 300);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(whiteRight, 300);
}

TEST_F(DesktopWindow, DrawsWorldSpritesThroughTheCamera) {
    Entity* cam = scene.CreateEntity("Main Camera");
    // Shares its x with the tile below, so the tile must land in the middle of the window; a
    // renderer that ignored the camera's place would put it 540 px to the right.
    cam->localPosition = {10, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 540 px for 10 units: 54 px per unit
    root->SetActive(false);                             // the world only

    Entity* tile = scene.CreateEntity("地块");
    tile->localPosition = {10, 0, 0};
    auto* s = tile->AddComponent<SpriteRenderer>();
    s->color = Color::Rgb(0, 200, 0);
    // Two units are 108 px, so the tile reaches 54 px to each side of the window's centre.
    s->size = {2, 2};
    Entity* slime = scene.CreateEntity("史莱姆");
    slime->localPosition = {12, 2, 0};
    auto* p = slime->AddComponent<SpriteRenderer>();
    p->shape = SpriteShape::Circle;
    p->color = Color::Rgb(0, 0, 220);
    p->sortingOrder = 5;
    Entity* below = scene.CreateEntity("雾");  // created later, drawn first by its order
    below->localPosition = {12, 2, 0};
    auto* fog = below->AddComponent<SpriteRenderer>();
    fog->color = Color::Rgb(250, 250, 0);
    fog->size = {2, 2};
    fog->sortingOrder = -1;
    scene.Start();

    Surface target(kW, kH);
    Renderer renderer(target.renderer, nullptr);  // no fonts: shapes still draw
    renderer.Render(scene, kW, kH);
    auto px = target.Read();
    Px centre = at(px, kW, kW / 2, kH / 2);
    EXPECT_EQ(centre.g, 200);
    EXPECT_EQ(centre.r, 0);
    // Two units right and up: 108 px right of and above the centre.
    Px circle = at(px, kW, kW / 2 + 108, kH / 2 - 108);
    // The circle lies over the fog although the fog was made later: sorting order 5 against -1
    // decides.
    EXPECT_EQ(circle.b, 220);
    // The fog reaches 54 px from its centre along each axis, so 50 px is still inside, while the
    // way along the diagonal is about 71 px.
    Px corner =
        at(px, kW, kW / 2 + 108 + 50, kH / 2 - 108 - 50);  // outside the circle, inside the fog
    EXPECT_EQ(corner.r, 250);
    Px bg = at(px, kW, 5, 5);
    EXPECT_EQ(bg.r, 20);  // the camera's background
}

TEST_F(DesktopWindow, AFittedPanelDrawsItsTextAtItsScale) {
    if (!face.found()) GTEST_SKIP() << "no Chinese font on this machine";
    // Twice as wide as the canvas: drawn at half size, its text too.
    Entity* panel = scene.CreateEntity("面板", root);
    RectTransform* rt = place(panel, 0, 0, 3840, 400);
    // Replaces the corner anchors that place() has set, so the panel is centred on the canvas and
    // shrinks around its middle.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // 3840 units have to fit into 1920, so the scale is 0.5 and the panel's height of 400 becomes
    // 200 units, or 100 px on this window.
    panel->AddComponent<FitInParent>()->margin = 0;
    Entity* label = scene.CreateEntity("文字", panel);
    stretch(label);
    auto* t = label->AddComponent<Text>();
    t->text = "史莱姆";
    t->fontSize = 200;  // 100 canvas units after the fit: 50 px at this window's scale
    scene.Start();

    Surface target(kW, kH);
    FontCache fonts(face);
    Renderer renderer(target.renderer, &fonts);
    renderer.Render(scene, kW, kH);
    auto px = target.Read();
    // Both start outside the picture on the wrong side, so the first lit row sets them, and bottom
    // stays -1 if nothing was drawn.
    int top = kH, bottom = -1;
    for (int y = 0; y < kH; ++y)
        if (count(px, kW, 0, y, kW, y + 1, light) > 0) top = std::min(top, y), bottom = y;
    ASSERT_GE(bottom, 0);
    // A range and not an exact height, since the ink of the glyphs does not fill the 50 px of the
    // font size.
    EXPECT_GT(bottom - top, 30);
    EXPECT_LT(bottom - top, 60);  // unfitted it would be 100 px high
    EXPECT_GE(top, kH / 2 - 50);   // inside the panel's 100 px band
    EXPECT_LE(bottom, kH / 2 + 50);
}

TEST_F(DesktopWindow, DrawsControlsAndFills) {
    Entity* bar = scene.CreateEntity("血条", root->children[0]);
    place(bar, 0, 0, 1000, 100);
    auto* img = bar->AddComponent<Image>();
    img->color = Color::Rgb(255, 0, 0);
    img->fillMethod = FillMethod::Horizontal;
    // The bar is 500 px wide on screen, so the filled half ends at x 250: the checks look at 100
    // and at 400.
    img->fillAmount = 0.5f;
    Entity* faded = scene.CreateEntity("淡出", root->children[0]);
    place(faded, 1200, 0, 200, 200);
    faded->AddComponent<Image>()->color = Color::White();
    // The square would be white at 600 to 700 px across; the check at 650 must find the
    // background's blue of 90 there.
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    Entity* stick = scene.CreateEntity("摇杆", root->children[0]);
    place(stick, 1400, 400, 400, 400);
    auto* j = stick->AddComponent<Joystick>();
    // Set by hand, without any input, so that the drawn knob can be told from one at rest.
    j->Horizontal = 1;
    Entity* slider = scene.CreateEntity("音量", root->children[0]);
    place(slider, 0, 600, 800, 60);
    slider->AddComponent<Slider>()->value = 0.5f;
    Entity* field = scene.CreateEntity("输入", root->children[0]);
    // Canvas y 800 to 880 is screen y 100 to 140, which is the band kH - 440 to kH - 400 counted
    // at the end.
    place(field, 0, 800, 800, 80);
    auto* f = field->AddComponent<InputField>();
    f->placeholder = "请输入兑换码";
    scene.Start();

    Surface target(kW, kH);
    FontCache fonts(face);
    Renderer renderer(target.renderer, &fonts);
    renderer.Render(scene, kW, kH, f, true);
    auto px = target.Read();
    EXPECT_TRUE(red(at(px, kW, 100, kH - 10)));   // filled half
    EXPECT_FALSE(red(at(px, kW, 400, kH - 10)));  // empty half
    EXPECT_EQ(at(px, kW, 650, kH - 50).b, 90);    // alpha 0 draws nothing
    // The knob sits at the right of the base.
    // Base centre (800, 240) on screen, radius 100; the knob's centre is 55 px to the right.
    Px knob = at(px, kW, 855, 240), middle = at(px, kW, 790, 240);
    EXPECT_GT(knob.r, middle.r);
    EXPECT_GT(count(px, kW, 0, kH - 440, 400, kH - 400, light), 1000);  // the input box
}

TEST_F(DesktopWindow, TextCacheStaysBounded) {
    if (!face.found()) GTEST_SKIP() << "no Chinese font on this machine";
    Text* t = text("", 0, 0, 1920, 1080, TextAnchor::UpperLeft);
    t->fontSize = 20;
    scene.Start();
    Surface target(320, 180);
    FontCache fonts(face);
    Renderer renderer(target.renderer, &fonts);
    // Each round shows a string not seen before, 50 more than the limit, so a cache that never
    // dropped an entry would end above it.
    for (int i = 0; i < int(Renderer::kMaxCachedTextures) + 50; ++i) {
        t->text = "第" + std::to_string(i) + "层";
        renderer.Render(scene, 320, 180);
    }
    EXPECT_LE(renderer.cachedTextures(), Renderer::kMaxCachedTextures);
}

TEST_F(DesktopWindow, RendersIntoAnOffscreenWindow) {
    // The real path: a window and its renderer on the offscreen video driver.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("史莱姆地城", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    // Stays null when the window could not be made, so the one check below covers both failures.
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!sdl) {
        // What was opened is closed before the skip, because GTEST_SKIP returns from the test at
        // once.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << SDL_GetError();
    }
    {
        // The block ends the lives of the font cache and the renderer before the SDL renderer is
        // destroyed below; textures made with an SDL renderer must not be used after it.
        FontCache fonts(face);
        Renderer renderer(sdl, &fonts);
        text("史莱姆", 0, 0, 1920, 1080, TextAnchor::MiddleCenter);
        renderer.Render(scene, kW, kH);
        std::vector<uint8_t> px(size_t(kW) * kH * 4);
        // RGBA32 means the bytes r, g, b, a in memory on any byte order, which is how at() is used
        // on the surfaces too. The row length in bytes is kW * 4.
        ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kW * 4), 0);
        EXPECT_EQ(at(px, kW, 5, 5).b, 90);
        // Without a font the background check above still counts; the glyphs are looked for only
        // when there is a face to draw them.
        if (face.found()) {
            EXPECT_GT(count(px, kW, 0, 0, kW, kH, light), 500);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// game.log keeps the errors; the debug lines (the font found, no sound device, ...)
// are written only when asked for.
TEST(DesktopScreenshot, DebugLinesGoToTheLogOnlyWithVerbose) {
    auto dir = std::filesystem::temp_directory_path() / ("slime-verbose-" + std::to_string(::getpid()));
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        // Emptied for both runs, so the second cannot find the log of the first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Runs the built program through the shell, with quotes so that paths may contain spaces.
        // SLIME_EXE and SLIME_SOURCE_DATA are macros that the build has to define as strings.
        std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(SLIME_EXE) +
                          "' --data-dir '" + (dir / "data").string() + "' --resources '" + SLIME_SOURCE_DATA +
                          "' --size 320x180 --frames 2 --screenshot '" + (dir / "shot.png").string() + "'" +
                          (verbose ? " --verbose" : "") + " >/dev/null 2>/dev/null";
        // 0 means the program ran its two frames and ended normally; otherwise there may be no log
        // to read.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::string log = readFile(dir / "data" / "game.log");
        // One comparison for both runs: the font line must be there with --verbose and missing
        // without it.
        EXPECT_EQ(log.find("字体: ") != std::string::npos, verbose) << log;
    }
    std::filesystem::remove_all(dir);
}

// The whole game in its window, on the offscreen video driver: the screenshot option.
TEST(DesktopScreenshot, TheGameWritesAScreenshotWithoutADisplay) {
    auto dir =
        std::filesystem::temp_directory_path() / ("slime-shot-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so an old screenshot cannot
    // pass for a new one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The program's error output goes into a file, so that a failing exit code can be reported
    // together with its reason.
    auto file = dir / "shot.png", err = dir / "stderr.txt";
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(SLIME_EXE) +
                      "' --data-dir '" + (dir / "data").string() + "' --resources '" +
                      SLIME_SOURCE_DATA + "' --size 640x360 --frames 3 --screenshot '" +
                      file.string() + "' >/dev/null 2>'" + err.string() + "'";
    int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << readFile(err);
    Decoded shot = decodeStoredPng(readFile(file));
    ASSERT_TRUE(shot.ok);
    EXPECT_EQ(shot.w, 640);
    EXPECT_EQ(shot.h, 360);
    // Not one flat colour: the floor and the panels are on it.
    std::set<uint32_t> colours;
    // Steps a whole pixel at a time, with three or four channels, and packs r, g and b into one
    // number; alpha is left out, so it cannot make two equal colours count twice.
    for (size_t i = 0; i + 2 < shot.pixels.size(); i += size_t(shot.channels))
        colours.insert(uint32_t(shot.pixels[i]) << 16 | uint32_t(shot.pixels[i + 1]) << 8 |
                       shot.pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u);
    // The log belongs in the folder given with --data-dir, even on a run this short.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "game.log"));
    // A failed ASSERT returns before this line, so the picture and the error text then stay in the
    // folder to be looked at.
    std::filesystem::remove_all(dir);
}
