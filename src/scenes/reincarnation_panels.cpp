// The reincarnation space: pieces and the level cap, the two reincarnation
// relics, the row of eight badges, its introduction page and its button.
#include "meta/badges.h"
#include "meta/reincarnation_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {
const Color kViolet = Color::Rgb(200, 170, 255);
// Narrow enough to leave the control column clear on 16:9 and wider windows.
constexpr float W = 1480, H = 1000;

struct RelicCard {
    const char* name;
    const char* effect;
    // Appended to 购买, 强化 and 装备, so 荣耀水晶 gives 购买荣耀水晶; it has to differ between cards or their
    // buttons would share operation names.
    const char* key;  // operation suffix
};

// Item must provide lv_text, 购买, 强化 and 装备, since the level label and the three buttons are wired
// to it here. relicId picks the icon picture and nothing else. The component is returned so that
// the caller can register its entity.
template <class Item>
Item* buildRelic(Scene& s, Entity* parent, float x, float y, const RelicCard& card, int relicId) {
    constexpr float w = 700, h = 330;
    Entity* e = Box(s, parent, std::string("轮回_") + card.name, x, y, w, h, kEntryColor)->entity;
    auto* item = e->AddComponent<Item>();
    Picture(s, e, "图标", "icons/relic_" + std::to_string(relicId), -270, 50, 150);
    Label(s, e, "名字", card.name, -20, 115, 300, 56, 34, TextAnchor::MiddleLeft, kGold);
    item->lv_text = Label(s, e, "等级", "Lv.0", 250, 115, 160, 56, 32, TextAnchor::MiddleRight);
    Label(s, e, "效果", card.effect, 65, 40, 540, 96, 24, TextAnchor::UpperLeft);
    Label(s, e, "价格", "购买：10 碎片　强化：7×等级+10 碎片（最高10级）", 65, -35, 540, 40, 22, TextAnchor::MiddleLeft,
          kViolet);
    std::string k = card.key;
    Item* it = item;
    Press(s, e, "购买", "购买", -220, -115, 180, 64, "购买" + k, [it] { it->购买(); }, Color::Rgb(70, 120, 80));
    Press(s, e, "强化", "强化", 0, -115, 180, 64, "强化" + k, [it] { it->强化(); });
    Press(s, e, "装备", "装备", 220, -115, 180, 64, "装备" + k, [it] { it->装备(); }, Color::Rgb(120, 90, 60));
    return item;
}

// Panel must be default-constructible and provide Kind(), 怪物图标, 徽章等级 and 查看徽章信息(). Title and icon
// come from InfoOf, so the caller supplies just a position and an operation name.
template <class Panel>
void buildBadge(Scene& s, Entity* row, float x, const char* operation) {
    constexpr float w = 170, h = 216;
    // A temporary Panel answers Kind() here because the card needs its title before there is an
    // entity to hold the real component.
    Image* card = Box(s, row, InfoOf(Panel().Kind()).title, x, 0, w, h, kEntryColor);
    Entity* e = card->entity;
    auto* badge = e->AddComponent<Panel>();
    const BadgeInfo& info = InfoOf(badge->Kind());
    badge->怪物图标 = Picture(s, e, "图标", info.icon, 0, 30, 120);
    Label(s, e, "名字", info.title, 0, -56, w - 8, 36, 24, TextAnchor::MiddleCenter, kGold);
    badge->徽章等级 = Label(s, e, "等级", "Lv.0", 0, -88, w - 8, 32, 24);
    // A tap anywhere on the badge explains it.
    auto* tap = e->AddComponent<Button>();
    tap->operation = operation;
    Panel* b = badge;
    // One handler serves both the tap and the named operation, so the two routes do the same
    // thing.
    auto explain = [b] { b->查看徽章信息(); };
    tap->AddListener(explain);
    s.BindOperation(operation, explain);
}
}  // namespace

// Without managers or a canvas nothing is built. A missing UIManager is tolerated, as the later
// uses of ui test it for null.
void BuildReincarnationPanels(Scene& s, MainSceneRefs& refs) {
    if (!refs.managers || !refs.canvas) return;
    auto* rm = refs.managers->AddComponent<ReincarnationManager>();
    auto* ui = refs.managers->GetComponent<UIManager>();

    Image* p = Box(s, refs.panels ? refs.panels : refs.canvas, "轮回空间", 0, 0, W, H, kPanelColor);
    Entity* e = p->entity;
    Fit(e);
    Label(s, e, "标题", "轮回空间", 0, H / 2 - 50, 600, 70, 48, TextAnchor::MiddleCenter, kGold);
    auto* space = e->AddComponent<轮回空间>();
    constexpr float topY = H / 2 - 135;
    Picture(s, e, "碎片图标", "icons/reincarnation_piece", -650, topY, 72);
    space->rein_text = Label(s, e, "轮回碎片", "", -430, topY, 340, 60, 34, TextAnchor::MiddleLeft);
    space->levelCap_text = Label(s, e, "等级上限", "", -80, topY, 340, 60, 34, TextAnchor::MiddleLeft);
    Press(s, e, "突破", "突破等级上限", 260, topY, 280, 66, "突破等级上限", [space] { space->突破等级上限(); },
          Color::Rgb(120, 70, 160));
    Press(s, e, "说明", "说明", W / 2 - 140, topY, 160, 60, "打开轮回空间介绍页面",
          [space] { space->打开轮回空间介绍页面(); });

    // The manager keeps the card's entity, not the component. Cards 700 wide centred at -362 and
    // 362 leave 24 units between them and end at 712, inside the panel's half width of 740.
    rm->断裂的兽角 =
        buildRelic<轮回_断裂的兽角>(s, e, -362, 110,
                                     {"断裂的兽角", "战斗开始时获得最大生命值一定比例的护盾，以及额外物理和魔法攻击力，等级越高越强。",
                                      "断裂的兽角"},
                                     10)
            ->entity;
    rm->荣耀水晶 =
        buildRelic<轮回_荣耀水晶>(s, e, 362, 110,
                                   {"荣耀水晶", "击败怪物时获得额外经验，等级和各难度的通关次数越高，加成越多。", "荣耀水晶"},
                                   12)
            ->entity;

    Label(s, e, "徽章标题", "徽章（击败魔王获得，点击查看）", 0, -95, 800, 50, 30, TextAnchor::MiddleCenter, kGold);
    Entity* row = Node(s, e, "徽章栏", 0, -240, W - 40, 220);
    // Eight cards 170 wide at a step of 180 leave gaps of 10. The centres run from -630 to 630, so
    // the outer edges reach 715 of the row's 720; a ninth badge would need a smaller step and
    // card.
    constexpr float step = 180;
    float x0 = -3.5f * step;
    buildBadge<善战徽章>(s, row, x0 + 0 * step, "查看徽章信息_善战徽章");
    buildBadge<收割徽章>(s, row, x0 + 1 * step, "查看徽章信息_收割徽章");
    buildBadge<无尽号角>(s, row, x0 + 2 * step, "查看徽章信息_无尽号角");
    buildBadge<权能徽章>(s, row, x0 + 3 * step, "查看权能徽章");
    buildBadge<重生徽章>(s, row, x0 + 4 * step, "查看徽章信息_重生徽章");
    buildBadge<霸气徽章>(s, row, x0 + 5 * step, "查看徽章信息_霸气徽章");
    buildBadge<魔眼徽章>(s, row, x0 + 6 * step, "查看徽章信息_魔眼徽章");
    buildBadge<龙焰徽章>(s, row, x0 + 7 * step, "查看徽章信息_龙焰徽章");

    Press(s, e, "关闭", "关闭", 0, -H / 2 + 50, 240, 64, "关闭轮回空间", [ui] {
        if (ui) ui->关闭轮回空间();
    });

    // A child of the panel created after its other contents, so it draws over them and disappears
    // when the panel is hidden.
    Image* help = Box(s, e, "轮回空间介绍页面", 0, 0, 1100, 620, Color::Rgb(16, 14, 26));
    space->轮回空间介绍页面 = help->entity;
    Label(s, help->entity, "内容",
          "1. 击败魔王通关获得轮回碎片：新手20、简单40、普通70、困难150、恶梦300、地狱500。\n"
          "2. 突破等级上限：每消耗1枚碎片，以后的史莱姆等级上限+1（基础100级）。\n"
          "3. 轮回遗物：10枚碎片购买，强化消耗7×等级+10枚碎片，最高10级；装备后本次冒险生效。\n"
          "4. 荣耀水晶的经验加成随各难度的通关次数提高。\n"
          "5. 徽章：击败对应的魔王获得，通关新手+2级……地狱+7级，最高100级；无尽号角记录无尽模式的最高层数。\n"
          "6. 碎片、等级上限、遗物和徽章在新的冒险里依然保留。",
          0, 50, 1040, 440, 28, TextAnchor::UpperLeft);
    Press(s, help->entity, "关闭说明", "知道了", 0, -250, 240, 64, "关闭轮回空间介绍页面",
          [space] { space->关闭轮回空间介绍页面(); });
    // The page is switched off separately from the panel, so activating the panel alone does not
    // bring the page up with it.
    help->entity->SetActive(false);
    e->SetActive(false);
    if (ui) ui->轮回空间 = e;

    ControlButton(s, refs, screen_layout::kReincarnationSlot, "轮回空间按钮", "轮回", "打开轮回空间", [ui] {
        if (ui) ui->打开轮回空间();
    });
}
