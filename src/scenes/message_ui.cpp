#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "ui/mes_manager.h"

using namespace layout;

namespace {
Entity* popup(Scene& s, Entity* parent, const std::string& name, const std::string& op,
              std::function<void()> close) {
    Image* p = Box(s, parent, name, 0, 40, 900, 560, Color::Rgb(28, 26, 44, 245));
    Press(s, p->entity, "关闭", "关闭", 0, -230, 240, 70, op, std::move(close));
    p->entity->SetActive(false);
    return p->entity;
}
}  // namespace

void BuildMessageUi(Scene& s, MainSceneRefs& refs, MesManager& mes) {
    // The log has its own canvas, over the map and under every panel, so a line
    // never covers a panel's text. It sits along the bottom, right of the joystick
    // and below the battle panel, so what is posted during a battle is seen too.
    // The newest line is the lowest.
    using namespace screen_layout;
    Entity* layer = s.CreateEntity("消息层");
    layer->AddComponent<Canvas>()->sortingOrder = -1;
    mes.mes_parent = Node(s, layer, "消息栏", kStickInset + kStickSize + kEdge, kEdge, 800,
                          mes.lineSpacing * float(mes.maxLines));
    auto* box = mes.mes_parent->GetComponent<RectTransform>();
    box->anchorMin = box->anchorMax = box->pivot = {0, 0};

    // A line's links are found by the line itself when it is created.
    Entity* line = s.CreateTemplate("消息");
    auto* rt = line->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0};
    rt->sizeDelta = {800, mes.lineSpacing - 6};
    rt->anchoredPosition = {0, 0};
    // A dark strip behind the words keeps them readable over any floor.
    auto* backing = line->AddComponent<Image>();
    backing->color = Color::Rgb(8, 8, 16, 215);
    backing->raycastTarget = false;
    auto* t = line->AddComponent<Text>();
    t->fontSize = 28;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    line->AddComponent<CanvasGroup>();
    line->AddComponent<Text_Prefab>();
    mes.mes_prefab = line;

    // While a panel hides the log, the newest line shows again on a canvas above
    // every panel (and the popups): centred over the status bar's row of stats,
    // which no panel covers (their titles start under it), narrow, and taking
    // no clicks.
    Entity* top = s.CreateEntity("消息提示层");
    top->AddComponent<Canvas>()->sortingOrder = 20;
    Entity* toast = s.CreateEntity("消息提示", top);
    auto* trt = toast->AddComponent<RectTransform>();
    trt->anchorMin = trt->anchorMax = trt->pivot = {0.5f, 1};
    trt->anchoredPosition = {0, -(kStatusBarH - mes.lineSpacing) + 2};
    trt->sizeDelta = {860, mes.lineSpacing};
    // Framed and warmer than the panels, so it reads as news, not as part of one.
    auto* tback = toast->AddComponent<Image>();
    tback->sprite = "panel";
    tback->color = Color::Rgb(104, 76, 26, 248);
    tback->raycastTarget = false;
    auto* tt = toast->AddComponent<Text>();
    tt->fontSize = 30;
    tt->alignment = TextAnchor::MiddleCenter;
    tt->wrap = false;
    auto* tgroup = toast->AddComponent<CanvasGroup>();
    tgroup->blocksRaycasts = false;
    tgroup->interactable = false;
    mes.panelCanvases = {refs.canvas, refs.overlay};
    mes.toast = toast->AddComponent<MessageToast>();
    mes.toast->text = tt;
    mes.toast->group = tgroup;
    toast->SetActive(false);

    mes.skill_parent = Node(s, refs.overlay, "技能横幅", 0, 100, 1200, 600);
    auto banner = [&](const char* name, const char* type, Color c) {
        Entity* b = s.CreateTemplate(name);
        auto* brt = b->AddComponent<RectTransform>();
        brt->sizeDelta = {1100, 90};
        auto* back = b->AddComponent<Image>();
        back->color = Color::Rgb(0, 0, 0, 150);
        back->raycastTarget = false;
        b->AddComponent<CanvasGroup>();
        auto* prefab = b->AddComponent<text_skill_Prefab>();
        prefab->type = type;
        Entity* te = s.CreateEntity("文字", b);
        auto* trt = te->AddComponent<RectTransform>();
        trt->anchorMin = {0, 0};
        trt->anchorMax = {1, 1};
        trt->sizeDelta = {0, 0};
        auto* text = te->AddComponent<Text>();
        text->fontSize = 56;
        text->color = c;
        return b;
    };
    mes.player_skill_prefab = banner("玩家技能横幅", "Player", Color::Rgb(140, 255, 160));
    mes.monster_skill_prefab = banner("怪物技能横幅", "Monster", Color::Rgb(255, 140, 140));

    mes.talent_Panle = popup(s, refs.overlay, "天赋信息", "close_talent", [&mes] { mes.close_talent(); });
    mes.talent_LvName = Label(s, mes.talent_Panle, "名字", "", 0, 200, 800, 70, 44);
    mes.talent_Des = Label(s, mes.talent_Panle, "描述", "", 0, 0, 800, 300, 32, TextAnchor::UpperLeft);

    mes.skill_Panle = popup(s, refs.overlay, "技能信息", "close_skill", [&mes] { mes.close_skill(); });
    mes.skill_LvName = Label(s, mes.skill_Panle, "名字", "", 0, 200, 800, 70, 44);
    mes.skill_Info = Label(s, mes.skill_Panle, "数值", "", 0, 40, 800, 240, 30, TextAnchor::UpperLeft);
    mes.skill_Des = Label(s, mes.skill_Panle, "描述", "", 0, -120, 800, 150, 30, TextAnchor::UpperLeft);

    mes.relics_Panle = popup(s, refs.overlay, "遗物信息", "close_relics", [&mes] { mes.close_relics(); });
    mes.relics_Name = Label(s, mes.relics_Panle, "名字", "", 60, 200, 680, 70, 44);
    // The relic's own picture, untinted.
    mes.relics_Img = Box(s, mes.relics_Panle, "图片", -360, 196, 120, 120, Color::White());
    mes.relics_Img->raycastTarget = false;
    mes.relics_Info = Label(s, mes.relics_Panle, "效果", "", 0, 60, 800, 150, 32, TextAnchor::UpperLeft);
    mes.relics_Des = Label(s, mes.relics_Panle, "描述", "", 0, -90, 800, 150, 28, TextAnchor::UpperLeft,
                           Color::Rgb(200, 200, 200));

    mes.box_Panle = popup(s, refs.overlay, "宝箱信息", "close_box", [&mes] { mes.close_box(); });
    mes.box_Des = Label(s, mes.box_Panle, "描述", "", 0, 40, 800, 300, 36);
}
