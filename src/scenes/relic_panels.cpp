// The relic row at the top of the screen, the relic shop and the relic catalogue.
#include <string>

#include "engine/scene.h"
#include "relics/relic_icons.h"
#include "relics/relic_shop.h"
#include "relics/relics_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {
const Color kHeld = Color::Rgb(120, 230, 120);

// What the shop offers, cheapest first (the reasons are in docs/balance.md).
struct Offer {
    int id;
    int price;
};
// The order here is also the display order: the nine entries fill a three-by-three grid row by
// row. Ids have to be unique because they are part of the entity and operation names.
constexpr Offer kOffers[] = {{16, 150}, {15, 200}, {3, 300}, {14, 300}, {19, 400},
                             {11, 600}, {13, 800}, {17, 1000}, {7, 2500}};

Image* picture(Scene& s, Entity* parent, int id, float x, float y, float size) {
    return Picture(s, parent, "图片", "icons/relic_" + std::to_string(id), x, y, size);
}

// The player's relics under the status bar, left of the floor and above the
// joystick; they fill rows of four from the top left, six rows at most.
void buildTopRow(Scene& s, MainSceneRefs& refs, RelicsManager& rm) {
    using namespace screen_layout;
    // The row starts at kEdge and ends where kStickInset + kStickSize does; four square icons
    // share that width.
    constexpr float kW = kStickInset + kStickSize - kEdge, kIcon = kW / 4;
    auto* row = MakeIconRow<RelicIconRow>(s, refs.canvas, "屏幕上方遗物栏", kEdge, -(kStatusBarH + 8), kW, 6 * kIcon);
    Pin(row->entity, {0, 1});
    row->fighter = refs.player;
    // The pointer is copied once, so the display grid has to be set in the manager before this
    // runs.
    row->grid = rm.屏幕上方遗物显示网格;
    row->perRow = 4;
    row->maxIcon = kIcon;
    // Under every panel: right after the control column, the first thing on the canvas.
    if (refs.controls) row->entity->SetSiblingIndex(refs.controls->SiblingIndex() + 1);
    // Always there, so the floor keeps clear of it.
    if (Entity* cam = s.FindEntity("Main Camera"))
        if (auto* camera = cam->GetComponent<Camera>()) camera->keepClear.push_back(row->entity);
}

// A card pairs a 购买遗物 component, which carries the id and price, with a held label, and both go to
// the shop panel. If ui is null the panel is not registered, and the open, close and catalogue
// buttons do nothing.
void buildShop(Scene& s, MainSceneRefs& refs, UIManager* ui) {
    constexpr float W = 1400, H = 940;
    Image* p = Box(s, refs.panels ? refs.panels : refs.canvas, "遗物商店", 0, 0, W, H, kPanelColor);
    Entity* e = p->entity;
    Fit(e);
    Label(s, e, "标题", "遗物商店", 0, H / 2 - 60, 600, 80, 52, TextAnchor::MiddleCenter, kGold);
    auto* panel = e->AddComponent<遗物商店面板>();
    panel->宝石数量 = Label(s, e, "宝石数量", "", -300, H / 2 - 130, 500, 50, 32, TextAnchor::MiddleLeft, kGold);
    Label(s, e, "说明", "每种遗物限购一件，出售返还一半宝石", 260, H / 2 - 130, 620, 50, 26, TextAnchor::MiddleRight,
          Color::Rgb(200, 200, 210));
    constexpr float kW = 440, kH = 210, kGapX = 16, kGapY = 15;
    int i = 0;
    for (const Offer& o : kOffers) {
        // Entry i = 3 has column 0 and row 1, so x = -456 and y = -20. The third row's lower edge
        // is at -350, above the bottom buttons; a fourth row would be centred at -470 and cover
        // them.
        int col = i % 3, row = i / 3;
        ++i;
        float x = float(col - 1) * (kW + kGapX), y = 205 - float(row) * (kH + kGapY);
        const std::string n = std::to_string(o.id);
        Image* card = Box(s, e, "遗物_" + n, x, y, kW, kH, kEntryColor);
        // The background takes no pointer hits; the buy and sell buttons on it have their own.
        card->raycastTarget = false;
        Entity* c = card->entity;
        auto* item = c->AddComponent<购买遗物>();
        item->relicsId = o.id;
        item->salePrice = o.price;
        picture(s, c, o.id, -150, 5, 110);
        item->name_text = Label(s, c, "名字", "", 40, 65, 210, 50, 34, TextAnchor::MiddleLeft);
        Label(s, c, "价格名", "价格", -30, 12, 90, 44, 28, TextAnchor::MiddleLeft, Color::Rgb(200, 200, 210));
        item->price_text = Label(s, c, "价格", "", 95, 12, 160, 44, 30, TextAnchor::MiddleLeft, kGold);
        Text* held = Label(s, c, "已拥有", "", 170, 65, 90, 40, 24, TextAnchor::MiddleRight, kHeld);
        panel->offers.push_back({item, held});
        Press(s, c, "购买", "购买", -5, -62, 140, 56, "购买遗物_" + n, [item] { item->购买遗物按钮(); },
              Color::Rgb(70, 120, 80));
        Press(s, c, "出售", "出售", 145, -62, 140, 56, "出售遗物_" + n, [item] { item->出售遗物按钮(); },
              Color::Rgb(120, 70, 80));
    }
    Press(s, e, "遗物图鉴", "遗物图鉴", -170, -H / 2 + 60, 260, 64, "打开遗物图鉴界面", [ui] {
        if (ui) ui->打开遗物图鉴界面();
    });
    Press(s, e, "关闭", "关闭", 170, -H / 2 + 60, 260, 64, "关闭遗物商店", [ui] {
        if (ui) ui->关闭遗物商店();
    });
    e->SetActive(false);
    if (ui) ui->遗物商店 = e;

    ControlButton(s, refs, screen_layout::kRelicShopSlot, "遗物商店按钮", "商店", "打开遗物商店", [ui] {
        if (ui) ui->打开遗物商店();
    });
}

// Every relic, five to a row; a card opens the relic's popup.
void buildCatalogue(Scene& s, MainSceneRefs& refs, UIManager* ui, RelicsManager& rm) {
    constexpr float W = 1560, H = 1000;
    Image* p = Box(s, refs.panels ? refs.panels : refs.canvas, "遗物图鉴界面", 0, 0, W, H, kPanelColor);
    Entity* e = p->entity;
    Fit(e);
    Label(s, e, "标题", "遗物图鉴", 0, H / 2 - 55, 600, 70, 48, TextAnchor::MiddleCenter, kGold);
    Label(s, e, "说明", "点击遗物查看详情", 0, H / 2 - 115, 600, 44, 26, TextAnchor::MiddleCenter,
          Color::Rgb(200, 200, 210));
    auto* book = e->AddComponent<遗物图鉴>();
    constexpr int kCols = 5;
    constexpr float kW = 290, kH = 180, kGapX = 12, kGapY = 10;
    int i = 0;
    // The list is read once here, so a template added afterwards gets no card.
    for (Entity* t : rm.relics_Prefab_List) {
        auto* r = t ? t->GetComponent<RelicsBase>() : nullptr;
        // Null entries and templates without RelicsBase use up no place in the grid.
        if (!r) continue;
        // index equals the card's position in book->cards, because an accepted relic advances i
        // once and pushes one entry. It differs from the position in relics_Prefab_List once
        // something has been skipped, so keep the increment and the push together.
        int col = i % kCols, row = i / kCols, index = i;
        ++i;
        // Subtracting 2 centres the columns, giving x from -604 to 604. Card i = 7 has column 2
        // and row 1, so x = 0 and y = 60. Four rows hold twenty cards; a fifth would be centred at
        // -510, below the panel's edge at -500.
        float x = (float(col) - (kCols - 1) / 2.0f) * (kW + kGapX), y = 250 - float(row) * (kH + kGapY);
        const std::string n = std::to_string(r->relicsId);
        // The whole card is the button; its caption is empty because separate labels are placed on
        // top.
        Button* card = Press(s, e, "遗物_" + n, "", x, y, kW, kH, "查看遗物图鉴_" + n,
                             [book, index] { book->查看遗物(index); }, kEntryColor);
        card->GetComponent<Image>()->sprite = "panel";
        Entity* c = card->entity;
        picture(s, c, r->relicsId, -88, 28, 92);
        遗物图鉴::Card entry;
        entry.relicsId = r->relicsId;
        // The name is read from the template now, while kind and held start blank and reach the
        // catalogue through the entry.
        entry.name = Label(s, c, "名字", r->relicsName, 54, 48, 180, 44, 26, TextAnchor::MiddleLeft);
        entry.kind = Label(s, c, "种类", "", 52, 6, 176, 36, 22, TextAnchor::MiddleLeft, Color::Rgb(190, 170, 255));
        entry.held = Label(s, c, "拥有", "", 0, -56, 260, 40, 24);
        book->cards.push_back(entry);
    }
    Press(s, e, "关闭", "关闭", 0, -H / 2 + 45, 240, 60, "关闭遗物图鉴界面", [ui] {
        if (ui) ui->关闭遗物图鉴界面();
    });
    e->SetActive(false);
    if (ui) ui->遗物图鉴界面 = e;
}
}  // namespace

// Needs a RelicsManager and a canvas, otherwise nothing is built. The relic templates must be in
// the manager's list by now, since the catalogue makes its cards from it; the UIManager may be
// absent.
void BuildRelicPanels(Scene& s, MainSceneRefs& refs) {
    auto* rm = refs.managers ? refs.managers->GetComponent<RelicsManager>() : nullptr;
    if (!rm || !refs.canvas) return;
    auto* ui = refs.managers->GetComponent<UIManager>();
    buildTopRow(s, refs, *rm);
    buildShop(s, refs, ui);
    buildCatalogue(s, refs, ui, *rm);
}
