// The skill choice panel after a won battle and the skill space.
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {

std::string iconOf(int id) {
    return "icons/skill_" + std::to_string(id);
}

// The label keeps the first three bytes of the name: one Chinese character in UTF-8. A name that
// starts with plain letters would show three of them.
Image* icon(Scene& s, Entity* parent, int id, float x, float y, float size) {
    Image* i = Picture(s, parent, "图标", iconOf(id), x, y, size);
    i->label = std::string(SkillManager::SkillNameOf(id))
                   .substr(0, 3);  // the name's first character, until the icon is drawn
    return i;
}

// The opened choice panel on top, for scripts' presses by name.
技能选择面板* topChoicePanel(Scene& s) {
    // The search goes on after a match, so of several open panels the last one in the scene's
    // component list wins. With none open the result is nullptr, which the operations below turn
    // into a press that does nothing.
    技能选择面板* top = nullptr;
    for (auto* c : s.components())
        if (auto* p = ComponentCast<技能选择面板>(c);
            p && !p->removed && p->entity->activeInHierarchy() && !p->entity->destroyed)
            top = p;
    return top;
}

// Builds the panel once as a template, with an entry for each skill id, and hands it to the skill
// manager. Its buttons carry operation names only. The operations bound at the end belong to the
// scene and look for the open panel at the moment of the press, so they hold no pointer to a copy
// that may be gone.
void buildChoiceTemplate(Scene& s, SkillManager& sm) {
    constexpr float W = 1240, H = 900;
    Entity* t = s.CreateTemplate("技能选择面板");
    auto* rt = t->AddComponent<RectTransform>();
    rt->sizeDelta = {W, H};
    t->AddComponent<Image>()->color = kPanelColor;
    Fit(t);
    Label(s, t, "标题", "技能选择", 0, H / 2 - 55, W - 300, 80, 50, TextAnchor::MiddleCenter,
          kGold);
    Label(s, t, "说明", "解析击败的怪物的技能，获得技能经验和技能点", 0, H / 2 - 125, W - 80, 50,
          28);
    UnboundButton(s, t, "解析说明", "说明", W / 2 - 110, H / 2 - 55, 160, 64, "打开解析技能介绍");
    // Many offered skills shrink to fit the area instead of covering the buttons.
    Entity* area = Node(s, t, "技能区", 0, -20, W - 40, 640);
    Entity* content = Node(s, area, "Content", 0, 0, W - 40, 640);
    // The content is exactly as large as its area, so it is fitted without the default margin.
    Fit(content, 0);
    for (int id = 0; id < SkillManager::kSkillCount; ++id) {
        // All entries start at the same spot in the middle of the content and are switched off
        // below; they have no layout of their own here.
        Image* box = Box(s, content, "技能选择_" + std::to_string(id), 0, 0, 280, 330, kEntryColor);
        Entity* e = box->entity;
        auto* entry = e->AddComponent<SkillChoose>();
        entry->skillID = id;
        entry->skillName = SkillManager::SkillNameOf(id);
        Label(s, e, "名字", "", 0, 35, 270, 80, 30);
        Label(s, e, "状态", "", 0, -25, 270, 40, 22);
        Label(s, e, "收获", "", 0, -80, 270, 70, 24);
        icon(s, e, id, 0, 120, 80);
        UnboundButton(s, e, "解析", "解析", 0, -135, 200, 50, "解析技能_" + std::to_string(id));
        // Off until offered. The operations bound below rely on this: an entry that is not active
        // counts as not on offer.
        e->SetActive(false);
    }
    UnboundButton(s, t, "关闭", "关闭", 0, -H / 2 + 55, 240, 70, "关闭技能选择");
    Image* help = Box(s, t, "解析技能介绍面板", 0, 0, 900, 480, Color::Rgb(16, 14, 26));
    Label(s, help->entity, "内容",
          "解析技能：选择一个技能解析，获得该技能的技能经验和技能点。\n"
          "技能等级越高收获越多；已领悟的技能多得三成经验。\n"
          "技能经验和技能点在技能空间里用来升级技能。",
          0, 40, 840, 300, 30, TextAnchor::UpperLeft);
    UnboundButton(s, help->entity, "关闭说明", "知道了", 0, -180, 240, 64, "关闭解析技能介绍");
    help->entity->SetActive(false);
    t->AddComponent<技能选择面板>();
    sm.技能选择面板 = t;

    // Scripts press the top panel's buttons by name.
    s.BindOperation("关闭技能选择", [&s] {
        if (auto* p = topChoicePanel(s)) p->关闭技能选择();
    });
    s.BindOperation("打开解析技能介绍", [&s] {
        if (auto* p = topChoicePanel(s)) p->打开解析技能介绍();
    });
    s.BindOperation("关闭解析技能介绍", [&s] {
        if (auto* p = topChoicePanel(s)) p->关闭解析技能介绍();
    });
    // The id is captured by value because the loop variable is gone when the press comes. The
    // scene is captured by reference, so it must outlive the bindings.
    for (int id = 0; id < SkillManager::kSkillCount; ++id)
        s.BindOperation("解析技能_" + std::to_string(id), [&s, id] {
            auto* p = topChoicePanel(s);
            if (!p) return;
            // Slots may be null and entries may be switched off; both are passed over. The return
            // after the first match keeps one press from taking the same skill twice.
            for (Entity* e : p->skill_list)
                if (auto* c = e ? e->GetComponent<SkillChoose>() : nullptr;
                    c && c->skillID == id && e->activeSelf)
                    return c->解析技能();
        });
}

// This panel is built as a live control, not as a template, so its buttons can capture their own
// entry or the space itself and are bound on the spot with Press. Those raw pointers tie the
// handlers' life to that of the panel.
void buildSkillSpace(Scene& s, MainSceneRefs& refs, SkillManager& sm, UIManager* ui) {
    constexpr float W = kSpaceW, H = kSpaceH;
    Entity* e = OpenSpacePanel(s, refs, "技能空间");
    auto* space = e->AddComponent<技能空间>();
    space->领悟资格 = Label(s, e, "领悟资格", "", -520, H / 2 - 120, 360, 50, 30);
    space->遗忘资格 = Label(s, e, "遗忘资格", "", -160, H / 2 - 120, 360, 50, 30);
    space->技能点 = Label(s, e, "技能点", "", 200, H / 2 - 120, 360, 50, 30,
                          TextAnchor::MiddleCenter, Color::Rgb(220, 160, 255));
    Press(s, e, "说明", "说明", W / 2 - 140, H / 2 - 120, 160, 56, "打开技能空间介绍",
          [space] { space->打开技能空间介绍(); });
    Entity* grid = Node(s, e, "技能列表", 0, -40, W - 40, 760);
    constexpr int kCols = 5;
    constexpr float kW = 296, kH = 180, kGapX = 8, kGapY = 10;
    for (int id = 0; id < SkillManager::kSkillCount; ++id) {
        int col = id % kCols, row = id / kCols;
        // Columns are centred on the grid and lie 304 apart, rows 190 apart. Id 7 is column 2, row
        // 1, so it sits at x = 0, y = 0.5 * 190 = 95. The 1.5 centres four rows, which fill the
        // 760 height exactly; a fifth row would be centred at -475, below the grid's edge at -380.
        float x = (float(col) - (kCols - 1) / 2.0f) * (kW + kGapX);
        float y = (1.5f - float(row)) * (kH + kGapY);
        Image* box = Box(s, grid, "技能空间_" + std::to_string(id), x, y, kW, kH, kEntryColor);
        Entity* item = box->entity;
        auto* entry = item->AddComponent<SkillSpace>();
        entry->skillID = id;
        entry->skillName = SkillManager::SkillNameOf(id);
        // The skill table gives no level, so the entry needs its starting level from here.
        entry->skillLV = 1;
        entry->Name_text = Label(s, item, "名字", "", 50, 45, 190, 70, 26, TextAnchor::MiddleLeft);
        entry->skill_staste = icon(s, item, id, -100, 45, 72);
        entry->skill_Point_text = Label(s, item, "经验", "", 0, -12, kW - 16, 36, 22);
        entry->card = box;
        entry->learned_text = Label(s, item, "领悟状态", "", kW / 2 - 73, kH / 2 - 20, 130, 28, 20,
                                    TextAnchor::MiddleRight);
        // The id at the end keeps the operation names of the entries apart; without it they would
        // all share one name.
        std::string n = std::to_string(id);
        Press(s, item, "领悟", "领悟", -95, -58, 88, 46, "领悟技能_" + n,
              [entry] { entry->StudySkill(); });
        Press(
            s, item, "遗忘", "遗忘", 0, -58, 88, 46, "遗忘技能_" + n,
            [entry] { entry->RemoveSkill(); }, Color::Rgb(120, 70, 80));
        Press(
            s, item, "升级", "升级", 95, -58, 88, 46, "升级技能_" + n,
            [entry] { entry->SkillLvUp(); }, Color::Rgb(70, 120, 80));
        // Entries are added in id order, so in a list that starts empty the index of an entry is
        // its skill id.
        sm.skill_Space_List.push_back(item);
    }
    // Comes after the content because it also hides the finished panel. The help panel it returns
    // is kept in the space, whose own methods open and close it. The UI manager may be null, so
    // the handlers that use it test it on each press.
    space->技能空间介绍面板 = FinishSpacePanel(
        s, refs, e,
        {"关闭技能空间", [ui] { if (ui) ui->关闭技能空间(); }, "技能空间介绍面板",
         "1. 击败怪物后解析它的技能，获得技能经验和技能点。\n"
         "2. 升级：每升一级消耗与当前等级相同的点数，先用技能经验，不足的用技能点补上。\n"
         "3. 领悟：消耗一次领悟资格，学会该技能（等级与这里相同），升级时获得领悟资格。\n"
         "4. 遗忘：消耗一次遗忘资格忘掉已学的技能，领悟资格会返还；宝箱可得遗忘资格和技能点。",
         "关闭技能空间介绍", [space] { space->关闭拟态空间介绍(); }, screen_layout::kSkillSpaceSlot, "技能空间按钮",
         "技能", "打开技能空间", [ui] { if (ui) ui->打开技能空间(); }});
    if (ui) ui->技能空间 = e;
}
}  // namespace

// Without a skill manager or a canvas nothing is built. A missing UI manager is tolerated: the
// panels are still made, but the buttons that open and close the space do nothing.
void BuildSkillPanels(Scene& s, MainSceneRefs& refs) {
    auto* sm = refs.managers ? refs.managers->GetComponent<SkillManager>() : nullptr;
    if (!sm || !refs.canvas) return;
    auto* ui = refs.managers->GetComponent<UIManager>();
    // Filled only when empty, so a canvas that was set earlier stays in place.
    if (!sm->Canves) sm->Canves = refs.canvas;
    buildChoiceTemplate(s, *sm);
    buildSkillSpace(s, refs, *sm, ui);
}
