#include <string>

#include "combat/info_panel_layout.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "map/tiles.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {
// The first character of a UTF-8 name, drawn on the generated picture.
std::string firstChar(const std::string& s) {
    if (s.empty()) return s;
    unsigned char c = static_cast<unsigned char>(s[0]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return s.substr(0, n);
}

struct Look {
    std::string sprite;  // the picture under data/Art; the shape below stands in without it
    Color color;
    std::string label;
    int sortingOrder = 1;
    Vec2 size{1, 1};
    SpriteShape shape = SpriteShape::Rect;
};

// A tile template of component T: picture, contact box for ids above 6, pool item.
template <class T>
T* tileTemplate(Scene& s, MapManager& map, ObjectPoolManager& pools, const std::string& name, int id,
                const Look& look) {
    Entity* e = s.CreateTemplate(name);
    auto* tile = e->AddComponent<T>();
    tile->tileID = id;
    auto* pic = e->AddComponent<SpriteRenderer>();
    pic->sprite = look.sprite;
    pic->color = look.color;
    pic->label = look.label;
    pic->sortingOrder = look.sortingOrder;
    pic->size = look.size;
    pic->shape = look.shape;
    if (id > 6) {
        auto* box = e->AddComponent<Collider2D>();
        box->size = {1, 1};
        box->enabled = false;  // the map switches it on near the player
    }
    pools.tilePool.tilePoolItems.push_back(e->AddComponent<TilePoolItem>());
    map.tile_Prefab.push_back(e);
    return tile;
}

// The touch panel shared by every tile of one kind: a title, a line of text and two buttons.
struct PanelText {
    const char* name;
    const char* title;
    const char* text;
    const char* useCaption;
    const char* useOperation;
    const char* closeOperation;
};

template <class T>
Entity* tilePanel(Scene& s, Entity* canvas, const PanelText& words, void (T::*use)(), void (T::*close)()) {
    Image* back = Box(s, canvas, words.name, 0, 60, 760, 420, Color::Rgb(28, 30, 44, 235));
    Entity* panel = back->entity;
    Fit(panel);
    auto* owner = panel->AddComponent<地砖面板>();
    Label(s, panel, "标题", words.title, 0, 150, 700, 70, 48, TextAnchor::MiddleCenter, Color::Rgb(255, 220, 120));
    Label(s, panel, "说明", words.text, 0, 40, 680, 130, 32);
    Press(s, panel, "使用", words.useCaption, -170, -130, 260, 90, words.useOperation, [owner, use] {
        if (auto* t = ComponentCast<T>(owner->当前地砖)) (t->*use)();
    });
    Press(s, panel, "离开", "离开", 170, -130, 260, 90, words.closeOperation, [owner, close] {
        if (auto* t = ComponentCast<T>(owner->当前地砖)) (t->*close)();
        else owner->entity->SetActive(false);
    }, Color::Rgb(110, 70, 70));
    panel->SetActive(false);
    return panel;
}

void buildTileTemplates(Scene& s, MainSceneRefs& refs, MapManager& map, ObjectPoolManager& pools) {
    Entity* orePanel = tilePanel<矿石>(
        s, refs.canvas, {"矿石面板", "矿石", "坚硬的矿石，敲开它能找到宝石。", "开采", "开采矿石", "关闭矿石面板"},
        &矿石::开采矿石, &矿石::关闭矿石面板);
    Entity* chestPanel = tilePanel<宝箱>(
        s, refs.canvas, {"宝箱面板", "宝箱", "一个上了锁的宝箱，不知道里面藏着什么。", "开启", "解锁宝箱", "关闭宝箱面板"},
        &宝箱::解锁宝箱, &宝箱::关闭宝箱面板);
    Entity* fountainPanel = tilePanel<祝福之泉>(
        s, refs.canvas,
        {"祝福之泉面板", "祝福之泉", "饮用泉水，恢复三成生命值和魔法值。", "饮用", "饮用祝福之泉", "关闭祝福之泉面板"},
        &祝福之泉::饮用祝福之泉, &祝福之泉::关闭祝福之泉面板);

    // Fog lies above everything at the floor's edge; floors are dark stone.
    for (int id = -6; id <= -1; ++id) {
        int k = id + 6;
        tileTemplate<Tile>(s, map, pools, "迷雾" + std::to_string(id), id,
                           {"fog", Color::Rgb(10 + 2 * k, 10 + 2 * k, 16 + 3 * k), "", 5});
    }
    for (int id = 0; id <= 5; ++id)
        tileTemplate<Tile>(s, map, pools, "地板" + std::to_string(id), id,
                           {"floor_" + std::to_string(id), Color::Rgb(56 + 4 * id, 54 + 4 * id, 60 + 3 * id), "", 0});

    auto* chest = tileTemplate<宝箱>(s, map, pools, "宝箱", 9,
                                     {"chest", Color::Rgb(150, 100, 40), "箱", 1, {0.8f, 0.7f}});
    chest->宝箱面板 = chestPanel;
    static const Color oreColours[] = {Color::Rgb(120, 140, 160), Color::Rgb(90, 150, 190), Color::Rgb(160, 110, 200)};
    for (int id = 10; id <= 12; ++id) {
        auto* ore = tileTemplate<矿石>(s, map, pools, "矿石" + std::to_string(id), id,
                                       {"ore_" + std::to_string(id), oreColours[id - 10], "矿", 1, {0.8f, 0.8f},
                                        SpriteShape::Diamond});
        ore->mineTimes = id - 8;
        ore->矿石面板 = orePanel;
    }
    auto* fountain = tileTemplate<祝福之泉>(s, map, pools, "祝福之泉", 13,
                                            {"fountain", Color::White(), "泉", 1, {0.8f, 0.8f}, SpriteShape::Circle});
    fountain->祝福之泉面板 = fountainPanel;
    // The fountain's name across its foot, inside its own cell: a small world canvas, its first child.
    Entity* label = s.CreateEntity("标签", fountain->entity);
    label->localPosition = {0, -0.34f, 0};
    label->AddComponent<Canvas>()->sortingOrder = 1;
    label->AddComponent<RectTransform>()->sizeDelta = {160, 40};
    Entity* name = Stretch(s, label, "名字");
    auto* nameText = name->AddComponent<Text>();
    nameText->text = "<color='#02F635'>祝福之泉</color>";
    nameText->fontSize = 20;

    // The event tiles (14 to 22) come with their pages, in the event content.
    tileTemplate<Tile>(s, map, pools, "地洞", 99,
                       {"hole", Color::Rgb(6, 6, 8), "洞", 1, {0.85f, 0.85f}, SpriteShape::Circle});
}

struct Kind {
    int id;
    const char* name;
};
constexpr Kind kKinds[] = {
    {1, "水史莱姆"},   {2, "迷城幽灵"},   {3, "贪婪宝箱"}, {4, "蓝沼蛙"},     {5, "木乃伊"},
    {6, "迷城骷髅"},   {7, "剧毒丧尸"},   {8, "金刚猪"},   {9, "牛头人"},     {10, "血眼狼人"},
    {11, "蜥蜴战士"},  {12, "鱼人"},      {13, "触须蘑菇"}, {14, "洞穴蜘蛛"}, {15, "红尾蜂"},
    {16, "石巨人"},    {17, "石像鬼"},    {18, "魔王护卫"}, {99, "深渊之眼"}, {100, "地城死神"},
    {101, "征服者"},   {102, "地狱三头犬"}, {103, "倒吊恶魔"}, {104, "灭世巨龙"}, {105, "远古魔像"},
};

Color kindColour(int id) {
    if (id >= 99) {
        static const Color kings[] = {Color::Rgb(170, 30, 60),  Color::Rgb(90, 40, 120), Color::Rgb(200, 90, 20),
                                      Color::Rgb(150, 20, 20),  Color::Rgb(120, 30, 150), Color::Rgb(40, 110, 60),
                                      Color::Rgb(110, 100, 80)};
        return kings[(id - 99) % 7];
    }
    // Spread the ordinary kinds round the colour wheel.
    float h = float(id - 1) / 18.0f * 6.0f;
    int sector = int(h);
    float f = h - float(sector);
    float hi = 0.85f, lo = 0.35f, mid = lo + (hi - lo) * f, down = hi - (hi - lo) * f;
    switch (sector % 6) {
        case 0: return {hi, mid, lo, 1};
        case 1: return {down, hi, lo, 1};
        case 2: return {lo, hi, mid, 1};
        case 3: return {lo, down, hi, 1};
        case 4: return {mid, lo, hi, 1};
        default: return {hi, lo, down, 1};
    }
}

// Children in a fixed order: icon, level label canvas, lord marker, then the three grids.
Entity* monsterTemplate(Scene& s, ObjectPoolManager& pools, const Kind& kind) {
    Entity* e = s.CreateTemplate(kind.name);
    e->tag = "Monster";
    auto* unit = e->AddComponent<MonsterUnit>();
    unit->ID = kind.id;
    unit->Name = kind.name;  // the victory panel reads a king's name from its template
    unit->isLock = "no";
    auto* pic = e->AddComponent<SpriteRenderer>();
    pic->sprite = (kind.id >= 99 ? "king_" : "monster_") + std::to_string(kind.id);
    pic->color = kindColour(kind.id);
    pic->label = firstChar(kind.name);
    pic->sortingOrder = 8;
    pic->shape = kind.id >= 99 ? SpriteShape::Diamond : SpriteShape::Circle;
    pic->size = kind.id >= 99 ? Vec2{1.0f, 1.0f} : Vec2{0.8f, 0.8f};
    auto* box = e->AddComponent<Collider2D>();
    box->size = {0.8f, 0.8f};
    box->enabled = false;  // the monster manager switches it on near the player
    pools.monsterPool.monsterPoolItems.push_back(e->AddComponent<MonsterPoolItem>());

    s.CreateEntity("图标", e);
    // The level sits across the foot of the picture, so it stays inside the monster's cell.
    Entity* label = s.CreateEntity("标签", e);
    label->localPosition = {0, -0.32f, 0};
    label->AddComponent<Canvas>()->sortingOrder = 1;
    label->AddComponent<RectTransform>()->sizeDelta = {120, 36};
    Entity* lv = Stretch(s, label, "等级");
    auto* lvText = lv->AddComponent<Text>();
    lvText->fontSize = 24;
    lvText->bestFit = true;  // deep floors' levels stay in the cell
    Entity* crown = s.CreateEntity("领主标记", e);
    crown->localPosition = {0.3f, 0.3f, 0};
    auto* mark = crown->AddComponent<SpriteRenderer>();
    mark->sprite = "crown";
    mark->color = Color::Rgb(255, 200, 40);
    mark->label = "冠";
    mark->labelColor = Color::Rgb(90, 50, 0);
    mark->shape = SpriteShape::Diamond;
    mark->size = {0.35f, 0.35f};
    mark->sortingOrder = 9;
    crown->SetActive(false);
    s.CreateEntity("天赋栏", e);
    s.CreateEntity("技能栏", e);
    s.CreateEntity("遗物栏", e);
    // A glow under the monster while its info panel is open, so the player sees which one it is.
    Entity* ring = s.CreateEntity(info_panel_layout::kSelectedRing, e);
    auto* glow = ring->AddComponent<SpriteRenderer>();
    glow->color = Color::Rgb(255, 220, 90, 150);
    glow->shape = SpriteShape::Circle;
    glow->size = {1.05f, 1.05f};
    glow->sortingOrder = 7;  // under the monster's own picture
    ring->SetActive(false);
    return e;
}

// Seven buttons, one per difficulty; shown at a new game.
void buildDifficultyPanel(Scene& s, MainSceneRefs& refs) {
    // A backdrop over the whole window; the choice itself shrinks to fit it.
    Image* back = Box(s, refs.canvas, "难度选择界面", 0, 0, 0, 0, Color::Rgb(8, 8, 14, 220));
    back->sprite.clear();  // a plain dim over the whole window, no frame
    Entity* panel = back->entity;
    auto* rt = panel->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    auto* choice = panel->AddComponent<难度选择>();
    Entity* body = Node(s, panel, "内容", 0, 0, 1920, 760);
    Fit(body);
    Label(s, body, "标题", "选择难度", 0, 330, 900, 100, 64, TextAnchor::MiddleCenter, Color::Rgb(255, 220, 120));
    Label(s, body, "说明", "难度越高，怪物越强；无尽模式没有尽头，每层都有魔王。", 0, 230, 1400, 60, 30);
    struct Option {
        const char* caption;
        const char* operation;
        void (难度选择::*choose)();
        Color colour;
    };
    const Option options[] = {
        {"新手", "选择难度_0", &难度选择::选择难度_0, Color::Rgb(70, 150, 90)},
        {"简单", "选择难度_1", &难度选择::选择难度_1, Color::Rgb(70, 130, 150)},
        {"普通", "选择难度_2", &难度选择::选择难度_2, Color::Rgb(70, 90, 150)},
        {"困难", "选择难度_3", &难度选择::选择难度_3, Color::Rgb(120, 80, 160)},
        {"噩梦", "选择难度_4", &难度选择::选择难度_4, Color::Rgb(160, 80, 140)},
        {"地狱", "选择难度_5", &难度选择::选择难度_5, Color::Rgb(170, 50, 50)},
        {"无尽", "选择难度_6", &难度选择::选择难度_6, Color::Rgb(40, 40, 40)},
    };
    for (int i = 0; i < 7; ++i) {
        const Option& o = options[i];
        float x = -810 + 270 * float(i);
        Press(s, body, o.caption, o.caption, x, 0, 240, 140, o.operation, [choice, f = o.choose] { (choice->*f)(); },
              o.colour);
    }
    panel->SetActive(false);
    if (auto* ui = refs.managers->GetComponent<UIManager>()) ui->难度选择界面 = panel;
}
}  // namespace

void BuildMapContent(Scene& s, MainSceneRefs& refs) {
    auto* pools = refs.managers->AddComponent<ObjectPoolManager>();
    auto* map = refs.managers->GetComponent<MapManager>();
    auto* monsters = refs.managers->GetComponent<MonsterManager>();
    if (map) {
        map->playerTransform = refs.player;
        buildTileTemplates(s, refs, *map, *pools);
    }
    for (const Kind& k : kKinds) {
        Entity* t = monsterTemplate(s, *pools, k);
        refs.monsterTemplates.push_back(t);
        if (monsters) monsters->mom_Prefab.push_back(t);
    }
    if (monsters) monsters->playerTransform = refs.player;
    buildDifficultyPanel(s, refs);
    if (map) {
        // Descending, and calling the demon king to the centre of the last floor.
        ControlButton(s, refs, screen_layout::kNextFloorSlot, "下一层", "下一层", "GoToNextLayers",
                      [map] { map->GoToNextLayers(); }, Color::Rgb(60, 100, 160));
        ControlButton(s, refs, screen_layout::kSummonSlot, "召唤魔王", "召唤魔王", "延迟创造BOSS",
                      [map] { map->延迟创造BOSS(); }, Color::Rgb(140, 40, 50));
    }
}
