// The mimic space: the talent manager's entries laid out as cards, and its button.
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "talents/talent_manager.h"
#include "talents/talent_space.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {

// An entry's card: the four parts the entry shows, then its buttons.
void buildEntry(Scene& s, Entity* grid, TalentSpace& entry, float x, float y, float w, float h) {
    // The talentID goes into the card's name and its three operation names, so two entries sharing
    // an id would share those names too.
    Image* card = Box(s, grid, "拟态_" + std::to_string(entry.talentID), x, y, w, h, kEntryColor);
    Entity* item = card->entity;
    entry.Name_text = Label(s, item, "名字", "", 40, 70, 150, 44, 24, TextAnchor::MiddleLeft);
    entry.Talent_Piece_text = Label(s, item, "碎片", "", 0, 0, w - 12, 34, 20);
    entry.monster_png = Box(s, item, "怪物", -72, 62, 80, 80, Color::White());
    entry.monster_png->raycastTarget = false;
    // The portrait is set once, while the card is built; the texts around it start out empty.
    entry.monster_png->sprite = entry.GetSprite();
    entry.talent_staste = Box(s, item, "状态", w / 2 - 18, h / 2 - 18, 20, 20, Color::White());
    entry.talent_staste->raycastTarget = false;
    entry.card = card;
    entry.learned_text = Label(s, item, "拟态状态", "", 0, -32, w - 12, 28, 20);
    std::string n = std::to_string(entry.talentID);
    // The button actions outlive this call and keep this plain pointer, so the entry must live as
    // long as its card.
    TalentSpace* e = &entry;
    // The three 72 wide buttons sit 78 apart, which leaves gaps of 6 and a span of -114 to 114
    // within the 244 wide card.
    Press(
        s, item, "升级", "升级", -78, -68, 72, 44, "升级天赋_" + n, [e] { e->TalentLvUp(); },
        Color::Rgb(70, 120, 80));
    Press(s, item, "拟态", "拟态", 0, -68, 72, 44, "拟态天赋_" + n, [e] { e->StudyTalnet(); });
    Press(
        s, item, "敲除", "敲除", 78, -68, 72, 44, "敲除天赋_" + n, [e] { e->RemoveTalent(); },
        Color::Rgb(120, 70, 80));
}
}  // namespace

// The TalentManager must already be on the managers entity with its talent_Space_List filled,
// since cards are made only for the entries found now. The content is added between OpenSpacePanel
// and FinishSpacePanel.
void BuildMimicPanels(Scene& s, MainSceneRefs& refs) {
    auto* tm = refs.managers ? refs.managers->GetComponent<TalentManager>() : nullptr;
    if (!tm || !refs.canvas) return;
    auto* ui = refs.managers->GetComponent<UIManager>();
    constexpr float W = kSpaceW, H = kSpaceH;
    Entity* e = OpenSpacePanel(s, refs, "拟态空间");
    auto* space = e->AddComponent<拟态空间>();
    space->拟态资格 = Label(s, e, "拟态资格", "", -360, H / 2 - 120, 360, 50, 30);
    space->敲除资格 = Label(s, e, "敲除资格", "", 40, H / 2 - 120, 360, 50, 30);
    Press(s, e, "说明", "说明", W / 2 - 140, H / 2 - 120, 160, 56, "打开拟态空间介绍",
          [space] { space->打开拟态空间介绍(); });
    // Pieces still arrive for a talent at level 100; this moves them to one that can use them.
    Press(s, e, "转化碎片", "转化多余的碎片", W / 2 - 400, H / 2 - 120, 320, 56, "转化多余的碎片",
          [tm] { tm->转化多余的碎片(); });
    Entity* grid = Node(s, e, "拟态列表", 0, -40, W - 40, 760);
    constexpr int kCols = 6;
    constexpr float kW = 244, kH = 230, kGapX = 8, kGapY = 12;
    // Counts the cards made, not the list positions, so a null item or one without a TalentSpace
    // leaves no hole in the grid.
    int i = 0;
    for (Entity* item : tm->talent_Space_List) {
        auto* entry = item ? item->GetComponent<TalentSpace>() : nullptr;
        if (!entry) continue;
        int col = i % kCols, row = i / kCols;
        ++i;
        // Card 0 lands at (-630, 242) and card 7, in column 1 and row 1, at (-378, 0). The y
        // formula centres three rows, which take 714 of the grid's 760 height, so the layout holds
        // 18 cards; a fourth row would be centred at -484, below the grid.
        float x = (float(col) - (kCols - 1) / 2.0f) * (kW + kGapX);
        float y = (1.0f - float(row)) * (kH + kGapY);
        // The entries stay with the manager, ready from the start; the cards only show them.
        buildEntry(s, grid, *entry, x, y, kW, kH);
    }
    // Takes the finished panel along with the texts and actions for closing it, for its
    // introduction and for its control button. The returned introduction panel is kept on the
    // space component, whose own methods open and close it. The two actions that use ui check it
    // on each press because it may be null.
    space->拟态空间介绍面板 = FinishSpacePanel(
        s, refs, e,
        {"关闭拟态空间", [ui] { if (ui) ui->关闭拟态空间(); }, "拟态空间介绍面板",
         "1. 击败怪物获得它种族的天赋基因碎片，碎片存入这里对应的天赋。\n"
         "2. 升级：每升一级消耗与当前等级相同的基因碎片，最高100级；已拟态的天赋一同升级。\n"
         "3. 拟态：消耗一次拟态资格，获得该天赋（等级与这里相同），升级时获得拟态资格。\n"
         "4. 敲除：消耗一次敲除资格去掉已拟态的天赋，拟态资格会返还；宝箱里的敲除果实给敲除资格。\n"
         "5. 天赋等级和基因碎片在新的冒险里依然保留。\n"
         "6. 转化多余的碎片：把一个满级天赋的碎片全部转给第一个未满级的天赋。",
         "关闭拟态空间介绍", [space] { space->关闭拟态空间介绍(); }, screen_layout::kMimicSpaceSlot, "拟态空间按钮",
         "拟态", "打开拟态空间", [ui] { if (ui) ui->打开拟态空间(); }});
    if (ui) ui->拟态空间 = e;
}
