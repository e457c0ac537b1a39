// The nine event tiles: their templates and pools, and one page per event.
#include <algorithm>
#include <string>

#include "map/event_manager.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "map/tiles.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"

using namespace layout;

namespace {
const Color kPageColor = Color::Rgb(26, 24, 42, 240);
const Color kLeaveColor = Color::Rgb(110, 70, 70);
constexpr float kPageW = 1000, kPageH = 640;
// Three buttons go at x = -300, 0 and 300: with 260 wide buttons that leaves a gap of 40 between
// neighbours. A wider button needs these offsets moved as well.
constexpr float kButtonY = -220, kButtonW = 260, kButtonH = 86;

// A tile template of event T with its picture, contact box and pool.
template <class T>
T* eventTemplate(Scene& s, MapManager& map, ObjectPoolManager& pools, int id, Color colour, Entity* page) {
    // The id goes into both the template's name and its tileID, so id 14 makes "事件问号14" with
    // tileID 14.
    Entity* e = s.CreateTemplate("事件问号" + std::to_string(id));
    auto* tile = e->AddComponent<T>();
    tile->tileID = id;
    // The page hangs under the canvas, not under this template; the tile only holds a pointer to
    // the one page built for its kind.
    tile->事件页面 = page;
    auto* pic = e->AddComponent<SpriteRenderer>();
    pic->sprite = "event";
    pic->color = colour;
    pic->label = "？";
    pic->sortingOrder = 1;
    pic->size = {0.8f, 0.8f};
    pic->shape = SpriteShape::Diamond;
    auto* box = e->AddComponent<Collider2D>();
    box->size = {1, 1};
    box->enabled = false;  // the map switches it on near the player
    // The pool item and the prefab entry belong to the same template entity, so each call adds
    // exactly one entry to both lists, in call order.
    pools.tilePool.tilePoolItems.push_back(e->AddComponent<TilePoolItem>());
    map.tile_Prefab.push_back(e);
    return tile;
}

// A page: title and story; its buttons act on the tile that showed it.
struct Page {
    Entity* root;
    地砖面板* owner;
};

// Builds the part common to all events and leaves it hidden; callers add labels and buttons to the
// hidden root afterwards. The id only serves the name here. The returned Page is just two pointers
// into the scene.
Page page(Scene& s, Entity* canvas, int id, const char* title, const char* story) {
    Image* back = Box(s, canvas, "事件页面" + std::to_string(id), 0, 40, kPageW, kPageH, kPageColor);
    Entity* root = back->entity;
    Fit(root);
    // No tile exists when the page is built, so the buttons keep this component and look up its
    // 当前地砖 at the moment of the press.
    auto* owner = root->AddComponent<地砖面板>();
    Label(s, root, "标题", title, 0, 250, kPageW - 60, 80, 50, TextAnchor::MiddleCenter, kGold);
    Label(s, root, "说明", story, 0, 110, kPageW - 100, 190, 32);
    root->SetActive(false);
    return {root, owner};
}

// The text starts empty, and callers store the returned pointer in their tile's 任务进度. The parent
// may be a part of the page, as in event 16, where the line shows and hides with that part.
Text* progress(Scene& s, Entity* parent, float y = -50) {
    return Label(s, parent, "任务进度", "", 0, y, kPageW - 100, 60, 36, TextAnchor::MiddleCenter,
                 Color::Rgb(140, 230, 255));
}

// A button of page `id` that calls `op` on the tile showing the page.
template <class T>
Button* act(Scene& s, Entity* parent, const Page& p, const std::string& caption, float x, const std::string& operation,
            void (T::*op)(), Color c = kButton) {
    // Copied out because the callback outlives the caller's Page, which is a local in its block;
    // capturing `p` by reference would leave the button with a dangling reference.
    地砖面板* owner = p.owner;
    Button* b = Press(s, parent, caption, caption, x, kButtonY, kButtonW, kButtonH, operation, [owner, op] {
        // The cast gives null when no tile is current or it is of another type than T, and the
        // press then does nothing.
        if (auto* t = ComponentCast<T>(owner->当前地砖)) (t->*op)();
    }, c);
    // Long captions get a smaller type, so they stay whole inside the button.
    int chars = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "购买" is six bytes but
    // counts as 2.
    for (unsigned char ch : caption) chars += (ch & 0xC0) != 0x80;
    if (auto* text = b->entity->GetComponentInChildren<Text>(true))
        text->fontSize = std::min(text->fontSize, (kButtonW - 30) / float(std::max(chars, 1)));
    return b;
}

// Casts to the base EventTile, so one function serves the pages of all event types. Without a
// current tile there is nothing to run the closing, so the page is simply hidden.
void leave(Scene& s, const Page& p, float x) {
    地砖面板* owner = p.owner;
    Press(s, p.root, "离开", "离开", x, kButtonY, kButtonW, kButtonH, "关闭事件页面", [owner] {
        if (auto* t = ComponentCast<EventTile>(owner->当前地砖)) t->关闭事件页面();
        else owner->entity->SetActive(false);
    }, kLeaveColor);
}

// A claim for the quests: each button acts on its own page; pressed by name, on the open one.
template <class T>
void claim(Scene& s, Entity* parent, const Page& p, float x) {
    act<T>(s, parent, p, "领取奖励", x, "领取事件奖励", &T::领取事件奖励,
           Color::Rgb(150, 110, 40));
}

// A whole event whose only action is a purchase. It has no progress line, so the tile returned by
// eventTemplate needs no further links and is dropped.
template <class T>
void shop(Scene& s, MainSceneRefs& refs, MapManager& map, ObjectPoolManager& pools, int id, Color colour,
          const char* title, const char* story, const char* operation, void (T::*buy)()) {
    Page p = page(s, refs.canvas, id, title, story);
    act<T>(s, p.root, p, "购买", -150, operation, buy, Color::Rgb(60, 130, 80));
    leave(s, p, 150);
    eventTemplate<T>(s, map, pools, id, colour, p.root);
}
}  // namespace

void BuildEventContent(Scene& s, MainSceneRefs& refs) {
    auto* map = refs.managers->GetComponent<MapManager>();
    auto* pools = refs.managers->GetComponent<ObjectPoolManager>();
    // Added before the check below, so the scene has an event manager even when the map or the
    // pools are absent and no tiles are built.
    auto* events = refs.managers->AddComponent<EventManager>();
    if (!map || !pools) return;

    {
        Page p = page(s, refs.canvas, 14, "吸血鬼的请求",
                      "一位虚弱的吸血鬼向你讨要鲜血：每次贡献1000点生命值，累计贡献50000点，"
                      "它就把遗物「世界」送给你。");
        auto* t = eventTemplate<事件问号14>(s, *map, *pools, 14, Color::Rgb(190, 40, 60), p.root);
        t->任务进度 = progress(s, p.root);
        act<事件问号14>(s, p.root, p, "贡献血量", -300, "贡献血量", &事件问号14::贡献血量);
        claim<事件问号14>(s, p.root, p, 0);
        leave(s, p, 300);
    }
    {
        Page p = page(s, refs.canvas, 15, "恶魔的契约",
                      "恶魔想要你的战斗经验：每次交出100点经验值，累计交易8000点，"
                      "契约完成时遗物「绯红之王」归你。");
        auto* t = eventTemplate<事件问号15>(s, *map, *pools, 15, Color::Rgb(150, 30, 120), p.root);
        t->任务进度 = progress(s, p.root);
        act<事件问号15>(s, p.root, p, "交易经验", -300, "交易经验值", &事件问号15::交易经验值);
        claim<事件问号15>(s, p.root, p, 0);
        leave(s, p, 300);
    }
    {
        Page p = page(s, refs.canvas, 16, "纯爱战神", "纯爱战神在地下城里寻找同伴，一起讨伐牛头人。");
        auto* t = eventTemplate<事件问号16>(s, *map, *pools, 16, Color::Rgb(230, 110, 160), p.root);
        // Before the choice: accept or refuse. After accepting: the count and the claim.
        Entity* before = Node(s, p.root, "未开始任务显示", 0, 0, kPageW, kPageH);
        Label(s, before, "提问", "接受任务：击杀5只牛头人，就能得到遗物「纯爱砍刀」。", 0, -50, kPageW - 100, 60, 32);
        act<事件问号16>(s, before, p, "一刀一个牛头人", -300, "一刀一个牛头人", &事件问号16::一刀一个牛头人,
                        Color::Rgb(60, 130, 80));
        act<事件问号16>(s, before, p, "牛头人天下第一", 0, "牛头人天下第一", &事件问号16::牛头人天下第一,
                        Color::Rgb(120, 60, 120));
        Entity* after = Node(s, p.root, "接受任务显示", 0, 0, kPageW, kPageH);
        t->任务进度 = progress(s, after);
        // Takes the place at x = 0 that the refusal button has in the other part; the two parts
        // must not show together.
        claim<事件问号16>(s, after, p, 0);
        after->SetActive(false);
        t->未开始任务显示 = before;
        t->接受任务显示 = after;
        // Put on the root, not in either part, so the player can leave before and after choosing.
        leave(s, p, 300);
    }
    shop<事件问号17>(s, refs, *map, *pools, 17, Color::Rgb(200, 160, 40), "矿工的小摊",
                     "花费200颗宝石购买遗物「黄金矿镐」：每次开采矿石多得1颗宝石。", "购买黄金矿镐",
                     &事件问号17::购买黄金矿镐);
    shop<事件问号18>(s, refs, *map, *pools, 18, Color::Rgb(70, 110, 210), "神秘书商",
                     "花费400颗宝石购买遗物「秘术宝典」：战斗后的技能选择可以多选一个。", "购买秘术宝典",
                     &事件问号18::购买秘术宝典);
    {
        Page p = page(s, refs.canvas, 19, "宝箱猎人",
                      "猎人的宝物被贪婪宝箱偷走了！走到这里就接下了委托：击杀10只贪婪宝箱，"
                      "遗物「神奇宝珠」就是你的。");
        auto* t = eventTemplate<事件问号19>(s, *map, *pools, 19, Color::Rgb(160, 110, 60), p.root);
        t->任务进度 = progress(s, p.root);
        claim<事件问号19>(s, p.root, p, -150);
        leave(s, p, 150);
    }
    {
        Page p = page(s, refs.canvas, 20, "未来机器",
                      "花费50颗宝石购买遗物「未来机器」，它会自己去狩猎等级低于它的怪物；用宝石还能继续升级。");
        auto* t = eventTemplate<事件问号20>(s, *map, *pools, 20, Color::Rgb(60, 120, 200), p.root);
        // Two labels of 440 side by side: centred at -230 and 230 they cover -450 to -10 and 10 to
        // 450, leaving 20 between them.
        t->机器人等级 = Label(s, p.root, "机器人等级", "", -230, -50, 440, 60, 34);
        t->升级所需宝石 = Label(s, p.root, "升级所需宝石", "", 230, -50, 440, 60, 34);
        act<事件问号20>(s, p.root, p, "购买", -300, "购买未来机器", &事件问号20::购买未来机器,
                        Color::Rgb(60, 130, 80));
        act<事件问号20>(s, p.root, p, "升级", 0, "升级未来机器", &事件问号20::升级未来机器);
        leave(s, p, 300);
    }
    shop<事件问号21>(s, refs, *map, *pools, 21, Color::Rgb(230, 190, 60), "圣杯商人",
                     "花费500颗宝石购买遗物「黄金圣杯」：每场战斗开始时获得回溯。", "购买黄金圣杯",
                     &事件问号21::购买黄金圣杯);
    shop<事件问号22>(s, refs, *map, *pools, 22, Color::Rgb(80, 200, 230), "蓝零王的遗物",
                     "花费100颗宝石购买遗物「蓝零王的项链」，只此一条。", "购买蓝零王的项链",
                     &事件问号22::购买蓝零王的项链);

    // Pressed by name: act on whichever event page is open.
    s.BindOperation("关闭事件页面", [events] {
        // The entity returned here is the tile's, which carries the EventTile, not the page root,
        // which carries only the 地砖面板.
        if (Entity* e = events->打开的事件页面()) e->GetComponent<EventTile>()->关闭事件页面();
    });
    s.BindOperation("领取事件奖励", [events] {
        Entity* e = events->打开的事件页面();
        if (!e) return;
        // The claim is looked up on each concrete type, so a new event with a claim button needs
        // its own branch here. For events without a claim the chain falls through and nothing
        // happens.
        if (auto* t = e->GetComponent<事件问号14>()) t->领取事件奖励();
        else if (auto* t15 = e->GetComponent<事件问号15>()) t15->领取事件奖励();
        else if (auto* t16 = e->GetComponent<事件问号16>()) t16->领取事件奖励();
        else if (auto* t19 = e->GetComponent<事件问号19>()) t19->领取事件奖励();
    });
}
