#include <string>
#include <utility>
#include <vector>

#include "combat/fight_unit.h"
#include "combat/info_panel_layout.h"
#include "combat/info_panels.h"
#include "combat/monster_unit.h"
#include "core/game_manager.h"
#include "engine/physics2d.h"
#include "map/player_movement.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "skills/skill_icons.h"
#include "talents/talent_icons.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {
const Color kHpColor = Color::Rgb(210, 50, 60);
const Color kMpColor = Color::Rgb(60, 110, 220);
const Color kExpColor = Color::Rgb(120, 200, 80);

// The kings shown on the dungeon pillar are copies kept off the map: they
// never fight, touch anything or show on the floor, and show the level a king
// has when it is met on the first floor. Their panels belong to the pillar, so
// closing the pillar puts them away too.
class 魔王展示 : public Component {
    COMPONENT(魔王展示)
public:
    Text* 名字 = nullptr;
    Entity* 石柱 = nullptr;
    void Start() override {
        auto* unit = GetComponent<FightUnit>();
        if (!unit) return;
        unit->LV = 100;
        unit->monsterGetData(unit->ID);
        if (名字 && !unit->Name.empty()) 名字->text = unit->Name;
        auto* shown = GetComponent<ShowMonsterUI>();
        Entity* panel = shown ? shown->怪物信息面板 : nullptr;
        auto* rt = panel ? panel->GetComponent<RectTransform>() : nullptr;
        auto* pillar = 石柱 ? 石柱->GetComponent<RectTransform>() : nullptr;
        if (!rt || !pillar) return;
        panel->SetParent(石柱);
        // Same place on the screen, now measured from the pillar's centre.
        rt->anchoredPosition = {rt->anchoredPosition.x - pillar->anchoredPosition.x,
                                rt->anchoredPosition.y - pillar->anchoredPosition.y};
    }
};

// The three speed buttons of the settings panel: the one of the running speed
// is lit, so the player sees which speed is on.
class 倍速按钮显示 : public Component {
    COMPONENT(倍速按钮显示)
public:
    struct Choice {
        Image* button = nullptr;
        Text* caption = nullptr;
        float scale = 1;
    };
    std::vector<Choice> choices;
    Color on = Color::Rgb(235, 185, 60);
    Color off = Color::Rgb(70, 90, 140);
    void Update() override {
        float now = time().timeScale;
        if (now == shown_) return;
        shown_ = now;
        for (auto& c : choices) {
            bool lit = c.scale == now;
            if (c.button) c.button->color = lit ? on : off;
            if (c.caption) c.caption->color = lit ? Color::Rgb(40, 24, 0) : Color::White();
        }
    }

private:
    float shown_ = -1;
};

// The settings' two switches say what they are set to, not only what they do;
// the idle extras' button is lit while they are on, like the chosen speed.
class 开关按钮显示 : public Component {
    COMPONENT(开关按钮显示)
public:
    GameManager* gm = nullptr;
    Image* idleButton = nullptr;
    Text* idleCaption = nullptr;
    Text* modeCaption = nullptr;
    Color on = Color::Rgb(235, 185, 60);
    Color off = Color::Rgb(70, 90, 140);
    void Update() override {
        if (!gm) return;
        bool idle = gm->是否自动挖矿;
        bool keys = gm->上下操作面板 && gm->上下操作面板->activeSelf;
        int now = (idle ? 1 : 0) | (keys ? 2 : 0);
        if (now == shown_) return;
        shown_ = now;
        if (idleButton) idleButton->color = idle ? on : off;
        if (idleCaption) {
            idleCaption->text = idle ? "自动挖矿下楼：开" : "自动挖矿下楼：关";
            idleCaption->color = idle ? Color::Rgb(40, 24, 0) : Color::White();
        }
        if (modeCaption) modeCaption->text = keys ? "操作方式：按键" : "操作方式：摇杆";
    }

private:
    int shown_ = -1;
};

Image* panel(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h,
             const std::string& title, Color titleColor = kGold) {
    Image* p = Box(s, parent, name, x, y, w, h, kPanelColor);
    Fit(p->entity);
    Label(s, p->entity, "标题", title, 0, h / 2 - 60, w - 40, 80, 52, TextAnchor::MiddleCenter, titleColor);
    p->entity->SetActive(false);
    return p;
}

// Caption on the left, value on the right.
Text* stat(Scene& s, Entity* parent, const std::string& name, const std::string& caption, float x, float y,
           float captionW, float valueW, float size) {
    Label(s, parent, name + "名", caption, x - captionW / 2, y, captionW, size * 1.4f, size, TextAnchor::MiddleRight,
          Color::Rgb(200, 200, 210));
    Text* value = Label(s, parent, name, "", x + valueW / 2, y, valueW, size * 1.4f, size, TextAnchor::MiddleLeft);
    value->bestFit = true;  // large numbers shrink to the box instead of running into the next stat
    return value;
}

// ---- status bar and details panel ----

void buildStatusBar(Scene& s, MainSceneRefs& refs) {
    // Across the top of the window; its contents spread across wide windows
    // and shrink on windows too narrow for them.
    Image* back = Box(s, refs.canvas, "玩家状态栏", 0, 0, 0, 0, Color::Rgb(16, 14, 26, 210));
    back->raycastTarget = false;
    PinTop(back->entity, screen_layout::kStatusBarH);
    auto* info = back->entity->AddComponent<PlayerInfo>();
    Entity* e = Node(s, back->entity, "内容", 0, 0, 0, screen_layout::kStatusBarH);
    {
        auto* rt = e->GetComponent<RectTransform>();
        rt->anchorMin = {0, 0.5f};
        rt->anchorMax = {1, 0.5f};
        rt->pivot = {0, 0.5f};
        rt->anchoredPosition = {screen_layout::kEdge, 0};
        rt->sizeDelta = {-2 * screen_layout::kEdge, screen_layout::kStatusBarH};
        rt->minSize = {screen_layout::kStatusContentW, 0};
    }
    Fit(e, 0);
    info->Player = refs.player;
    // Each caption with its value or bar is one group, spread as one.
    size_t made = 0;
    auto group = [&](float x) {
        for (; made < e->children.size(); ++made) SpreadX(e->children[made], screen_layout::kStatusContentW, x);
    };
    // Clear of the life caption's box, which starts at -592.
    info->player_LvName_text = Label(s, e, "等级", "", -670, 26, 140, 50, 36, TextAnchor::MiddleLeft, kGold);
    info->player_LvName_text->bestFit = true;
    group(-670);
    auto bar = [&](const char* name, const char* caption, float x, Color c, Image*& trail, Image*& actual,
                   Text*& text) {
        Label(s, e, std::string(name) + "名", caption, x - 180, 26, 64, 40, 28);
        Bar b = MakeBar(s, e, name, x, 26, 290, 36, c);
        b.trailing->fillAmount = 0;  // catches up on the first frame instead of draining from full
        trail = b.trailing;
        actual = b.actual;
        text = b.text;
        group(x);
    };
    bar("生命", "生命", -380, kHpColor, info->player_hpEffectImg, info->player_hp_Img, info->player_hp_text);
    bar("魔法", "魔法", -10, kMpColor, info->player_mp_EffectImg, info->player_mp_Img, info->player_mp_text);
    bar("经验", "经验", 360, kExpColor, info->player_exp_EffectImg, info->player_exp_Img, info->player_exp_text);
    // Each value's box ends short of the next caption's box, so a long number
    // (it shrinks to its box) never runs into the next caption.
    auto shown = [&](const char* name, float x, float valueW) {
        Text* t = stat(s, e, name, name, x, -28, 64, valueW, 28);
        group(x);
        return t;
    };
    info->player_Patk_text = shown("物攻", -660, 100);
    info->player_Pdef_text = shown("物防", -490, 100);
    info->player_Matk_text = shown("魔攻", -320, 100);
    info->player_Mdef_text = shown("魔防", -150, 100);
    info->Player_Gemstone = shown("宝石", 20, 92);
    info->Player_Pos = shown("位置", 180, 180);
    info->Player_难度显示 = shown("难度", 420, 320);
}

void buildDetailsPanel(Scene& s, MainSceneRefs& refs) {
    // The panel slides to the centre of its area, near the left edge, and rests
    // wholly off screen to the left of it whatever the window's width. The area
    // keeps above the joystick and below the status bar.
    using namespace screen_layout;
    Entity* room = Inset(s, refs.canvas, "玩家详情层", 0, kControlW + 2 * kEdge, kStickInset + kStickSize, kStatusBarH);
    Entity* area = Node(s, room, "玩家详情区", 40, 0, 700, 700);
    Pin(area, {0, 0.5f});
    Fit(area);
    Image* p = Box(s, area, "玩家详情面板", -900, 0, 700, 700, kPanelColor);
    Entity* e = p->entity;
    auto* ui = refs.player->AddComponent<ShowPlayerUI>();
    ui->怪物信息面板 = e;
    Label(s, e, "标题", "玩家详情", 0, 300, 600, 60, 40, TextAnchor::MiddleCenter, kGold);
    ui->player_LvName_text = Label(s, e, "等级名字", "", 0, 185, 600, 100, 36);
    auto bar = [&](const char* name, float y, Color c, Image*& trail, Image*& actual, Text*& text) {
        Label(s, e, std::string(name) + "名", name, -290, y, 80, 40, 28);
        Bar b = MakeBar(s, e, name, 50, y, 560, 40, c);
        b.trailing->fillAmount = 0;
        trail = b.trailing;
        actual = b.actual;
        text = b.text;
    };
    bar("生命", 100, kHpColor, ui->player_hpEffectImg, ui->player_hp_Img, ui->player_hp_text);
    bar("魔法", 50, kMpColor, ui->player_mp_EffectImg, ui->player_mp_Img, ui->player_mp_text);
    bar("经验", 0, kExpColor, ui->player_exp_EffectImg, ui->player_exp_Img, ui->player_exp_text);
    ui->player_Patk_text = stat(s, e, "物攻", "物理攻击", 0, -60, 200, 240, 32);
    ui->player_Pdef_text = stat(s, e, "物防", "物理防御", 0, -110, 200, 240, 32);
    ui->player_Matk_text = stat(s, e, "魔攻", "魔法攻击", 0, -160, 200, 240, 32);
    ui->player_Mdef_text = stat(s, e, "魔防", "魔法防御", 0, -210, 200, 240, 32);
    MakeSkillIconRow(s, e, "技能栏", 0, -258, 620, 44)->fighter = refs.player;
    // Right of the stats; many learned talents shrink to fit.
    MakeTalentIconRow(s, e, "天赋图标栏", 290, -135, 110, 52)->fighter = refs.player;
    Press(s, e, "收起", "收起", 0, -310, 200, 60, "收起玩家详情", [ui] { ui->close_panel(); });
    ControlButton(s, refs, screen_layout::kDetailsSlot, "详情", "详情", "显示玩家详情", [ui] { ui->showPlayerInfo(); });
}

// ---- monster info panels ----

// The prototype every monster copies for its own panel (hidden, never used itself).
void buildMonsterPanelPrototype(Scene& s, MainSceneRefs& refs) {
    namespace n = info_panel_layout;
    // The layer leaves the status bar and the control column uncovered, so an
    // open panel never hides the settings or idle buttons.
    using namespace screen_layout;
    Entity* layer = Inset(s, refs.canvas, "怪物信息面板层", 0, kControlW + 2 * kEdge, 0, kStatusBarH);
    Image* p = Box(s, layer, n::kPrototype, 520, -50, 660, 660, kPanelColor);
    Entity* e = p->entity;
    Fit(e);
    Label(s, e, n::kLvName, "", 70, 250, 420, 100, 36);
    Box(s, e, n::kPortrait, -220, 245, 120, 120, Color::Grey())->raycastTarget = false;
    float y = 150;
    using Part = std::pair<const char*, Color>;
    for (auto [name, c] : {Part{n::kHp, kHpColor}, Part{n::kMp, kMpColor}, Part{n::kExp, kExpColor}}) {
        MakeBar(s, e, name, 40, y, 500, 40, c).trailing->fillAmount = 0;
        Label(s, e, std::string(name) + "名", name, -270, y, 80, 40, 28);
        y -= 50;
    }
    stat(s, e, n::kPatk, "物理攻击", 0, -20, 220, 220, 32);
    stat(s, e, n::kPdef, "物理防御", 0, -75, 220, 220, 32);
    stat(s, e, n::kMatk, "魔法攻击", 0, -130, 220, 220, 32);
    stat(s, e, n::kMdef, "魔法防御", 0, -185, 220, 220, 32);
    UnboundButton(s, e, n::kStart, "开始战斗", -150, -265, 240, 70, "开始战斗")->SetActive(false);
    UnboundButton(s, e, n::kChallenge, "挑战魔王", -150, -265, 240, 70, "挑战魔王")->SetActive(false);
    UnboundButton(s, e, n::kClose, "关闭", 150, -265, 240, 70, "关闭怪物信息面板");
    MakeSkillIconRow(s, e, n::kSkills, 0, -224, 620, 40)->maxIcon = 40;
    MakeTalentIconRow(s, e, n::kTalents, 275, -100, 100, 52);
    e->SetActive(false);
}

// The open monster panel on top, for the scripts' presses.
Entity* openPanelButton(Scene& s, const char* part) {
    ShowMonsterUI* top = nullptr;
    for (auto* c : s.components()) {
        auto* m = ComponentCast<ShowMonsterUI>(c);
        if (!m || m->removed || !m->怪物信息面板 || !m->怪物信息面板->activeInHierarchy()) continue;
        if (!top || m->怪物信息面板->SiblingIndex() > top->怪物信息面板->SiblingIndex()) top = m;
    }
    return top ? top->怪物信息面板->Find(part) : nullptr;
}

void bindOpenPanelPresses(Scene& s) {
    namespace n = info_panel_layout;
    using Binding = std::pair<const char*, const char*>;
    for (auto [op, part] : {Binding{"开始战斗", n::kStart}, Binding{"挑战魔王", n::kChallenge},
                            Binding{"关闭怪物信息面板", n::kClose}})
        s.BindOperation(op, [&s, part = part] {
            if (Entity* b = openPanelButton(s, part))
                if (auto* button = b->GetComponent<Button>()) button->Click();
        });
}

// ---- the panel manager's panels ----

void buildPillarPanel(Scene& s, MainSceneRefs& refs, UIManager* ui) {
    // The new-game panels stack on one spot: each one closed uncovers the next.
    Image* p = panel(s, refs.canvas, "地城石柱界面", 0, -40, 1200, 960, "地城石柱");
    ui->地城石柱界面 = p->entity;
    Label(s, p->entity, "说明", "历任魔王在此留名。选择一位，它将在地城深处等你挑战。", 0, 330, 760, 60, 28);
    Entity* shelf = s.CreateEntity("历任魔王展示");
    shelf->localPosition = {0, 10000, 0};  // far from every floor
    float y = 250;
    for (int id = 99; id <= 105; ++id) {
        Entity* tmpl = nullptr;
        for (Entity* t : refs.monsterTemplates)
            if (auto* u = t ? t->GetComponent<FightUnit>() : nullptr; u && u->ID == id) tmpl = t;
        if (!tmpl) continue;
        Entity* king = s.Instantiate(tmpl, shelf->localPosition, shelf);
        for (auto& c : king->components)
            if (ComponentCast<FightUnit>(c.get()) || ComponentCast<Collider2D>(c.get()) ||
                ComponentCast<SpriteRenderer>(c.get()) || ComponentCast<Rigidbody2D>(c.get()))
                c->enabled = false;
        Image* row = Box(s, p->entity, "历任魔王_" + std::to_string(id), 0, y, 760, 74, Color::Rgb(40, 36, 60));
        row->raycastTarget = false;
        auto* entry = row->entity->AddComponent<历任魔王>();
        entry->魔王 = king;
        auto* shown = king->AddComponent<魔王展示>();
        shown->石柱 = p->entity;
        shown->名字 = Label(s, row->entity, "名字", tmpl->GetComponent<FightUnit>()->Name, -170, 0, 380, 60, 34,
                            TextAnchor::MiddleLeft);
        Press(s, row->entity, "查看魔王详情", "查看详情", 230, 0, 240, 60, "查看魔王详情_" + std::to_string(id),
              [entry] { entry->查看魔王详情(); });
        y -= 85;
    }
    Press(s, p->entity, "关闭", "关闭", 0, -390, 240, 70, "关闭地城石柱界面", [ui] { ui->关闭地城石柱界面(); });
    s.BindOperation("打开地城石柱界面", [ui] { ui->打开地城石柱界面(); });
}

void buildTutorial(Scene& s, MainSceneRefs& refs, UIManager* ui) {
    Image* p = panel(s, refs.canvas, "新手指引界面", 0, -40, 1200, 960, "新手指引");
    ui->新手指引界面 = p->entity;
    Label(s, p->entity, "内容",
          "1. 用左下角的摇杆（或方向按键）移动史莱姆，在地城里自由行走。\n"
          "2. 走到怪物身边会打开它的信息面板，点「开始战斗」后双方自动攻击，直到一方生命耗尽。\n"
          "3. 击败怪物获得经验升级，还能分析它的技能来学习，掉落的基因碎片可以学习怪物天赋。\n"
          "4. 每层都有带特殊标志的区域领主，击败它才能解锁新区域、前往下一层。\n"
          "5. 矿石、宝箱、泉水和问号事件都有奖励，走过去看看吧。地城最上方那一排问号是事件，"
          "未完成的事件会跟着你到下一层；第一层还藏着一台未来机器。\n"
          "6. 地城深处有你在地城石柱选定的魔王，击败它就能加冕为新王！\n"
          "7. 右上角「设置」里可以切换倍速、操作方式和挂机设置，也可以保存和读取游戏。\n"
          "8. 键盘：H 挂机，N 下一层，B 召唤魔王，K 技能，M 拟态，R 轮回，P 商店，I 详情，O 设置；"
          "Esc 关闭最上面的面板，F11 全屏。\n"
          "9. 新手难度只靠挂机就能打到魔王；更高难度要先学技能、买遗物。史莱姆倒下时挂机会停下。\n"
          "10. 挂机时关闭游戏，下次读取存档可以「继续挂机」：离线的时间（最多 24 小时）按真实规则快速打完。",
          0, -15, 1080, 760, 31, TextAnchor::UpperLeft);
    Press(s, p->entity, "关闭", "我知道了", 0, -390, 260, 70, "关闭新手指引界面", [ui] { ui->关闭新手指引界面(); });
    s.BindOperation("打开新手指引界面", [ui] { ui->打开新手指引界面(); });
}

void buildSettings(Scene& s, MainSceneRefs& refs, UIManager* ui, GameManager* gm) {
    ControlButton(s, refs, screen_layout::kSettingsSlot, "设置", "设置", "打开设置页面", [ui] { ui->打开设置页面(); });
    Image* p = panel(s, refs.panels, "设置页面", 0, 0, 900, 760, "设置");
    ui->设置页面 = p->entity;
    Entity* e = p->entity;
    Label(s, e, "倍速说明", "游戏速度", 0, 260, 600, 50, 30);
    Button* one = Press(s, e, "一倍速", "1倍速", -280, 190, 240, 80, "设置一倍速", [gm] { gm->设置一倍速(); });
    Button* two = Press(s, e, "二倍速", "2倍速", 0, 190, 240, 80, "设置二倍速", [gm] { gm->设置二倍速(); });
    Button* four = Press(s, e, "四倍速", "4倍速", 280, 190, 240, 80, "设置四倍速", [gm] { gm->设置四倍速(); });
    auto* look = e->AddComponent<倍速按钮显示>();
    for (auto [b, scale] : {std::pair{one, 1.0f}, std::pair{two, 1.7f}, std::pair{four, 3.5f}})
        look->choices.push_back({b->GetComponent<Image>(), b->entity->GetComponentInChildren<Text>(true), scale});
    Button* mode = Press(s, e, "切换操作方式", "切换操作方式", -190, 60, 340, 80, "切换操作方式",
                         [gm] { gm->切换操作方式(); });
    Button* idle = Press(s, e, "切换挂机设置", "切换挂机设置", 190, 60, 340, 80, "切换挂机设置",
                         [gm] { gm->切换挂机设置(); });
    auto* switches = e->AddComponent<开关按钮显示>();
    switches->gm = gm;
    switches->idleButton = idle->GetComponent<Image>();
    switches->idleCaption = idle->entity->GetComponentInChildren<Text>(true);
    switches->modeCaption = mode->entity->GetComponentInChildren<Text>(true);
    Press(s, e, "返回主界面", "返回主界面", -190, -70, 340, 80, "返回主界面", [gm] { gm->返回主界面(); });
    Press(s, e, "退出游戏", "退出游戏", 190, -70, 340, 80, "退出游戏", [gm] { gm->退出游戏(); },
          Color::Rgb(140, 60, 60));
    Press(s, e, "关闭", "关闭", 190, -290, 340, 80, "关闭设置页面", [ui] { ui->关闭设置页面(); });
    // The tutorial opens by itself on the first game only; here it is again, in place of the settings.
    Press(s, e, "新手指引", "新手指引", -320, 320, 200, 64, "查看新手指引", [ui] {
        ui->关闭设置页面();
        ui->打开新手指引界面();
    });
}

void buildGameOver(Scene& s, MainSceneRefs& refs, UIManager* ui, GameManager* gm) {
    // The whole window, behind the panel: while the slime lies dead nothing else can be
    // pressed, since a hunt or a save started then would carry on, or keep, the dead run.
    Entity* root = Stretch(s, refs.canvas, "游戏结束界面");
    root->AddComponent<Image>()->color = Color::Rgb(0, 0, 0, 150);
    root->SetActive(false);
    ui->游戏结束界面 = root;
    // The panel's texts and choices (those of other parts too) sit on the root, centred on the panel.
    Box(s, root, "面板", 0, 0, 800, 480, kPanelColor)->raycastTarget = false;
    Label(s, root, "标题", "游戏结束", 0, 180, 760, 80, 52, TextAnchor::MiddleCenter, Color::Rgb(255, 90, 90));
    Label(s, root, "说明", "你的史莱姆倒下了……", 0, 60, 700, 60, 34);
    Press(s, root, "返回主界面", "返回主界面", 170, -150, 300, 80, "返回主界面", [gm] { gm->返回主界面(); });
}

void buildVictory(Scene& s, MainSceneRefs& refs, UIManager* ui) {
    Image* p = panel(s, refs.canvas, "新王加冕界面", 420, -60, 980, 900, "新王加冕");
    ui->新王加冕界面 = p->entity;
    Entity* e = p->entity;
    ui->新王加冕解释 = Label(s, e, "新王加冕解释", "", 0, 90, 900, 480, 30, TextAnchor::UpperLeft);
    Label(s, e, "序列号名", "序列号", -330, -220, 160, 60, 32, TextAnchor::MiddleRight);
    ui->新王加冕代码 = Label(s, e, "新王加冕代码", "", 90, -220, 640, 60, 32, TextAnchor::MiddleLeft, kGold);
    Press(s, e, "复制", "复制序列号", -170, -340, 280, 74, "复制新王加冕序列号", [ui] { ui->复制新王加冕序列号(); });
    Press(s, e, "关闭", "关闭", 170, -340, 280, 74, "关闭新王加冕界面", [ui] { ui->关闭新王加冕界面(); });
}

// Under the new-game panels, over everything else of the game: while one of
// them is open (the panel manager shows it), nothing behind can be pressed.
void buildNewGameShade(Scene& s, MainSceneRefs& refs, UIManager* ui) {
    Entity* shade = Stretch(s, refs.canvas, "新游戏遮罩");
    shade->AddComponent<Image>()->color = Color::Rgb(0, 0, 0, 150);
    shade->SetActive(false);
    // The dream panel is the lowest of them: it was built first (in its own room).
    Entity* lowest = ui->梦境模式界面;
    while (lowest && lowest->parent && lowest->parent != refs.canvas) lowest = lowest->parent;
    if (lowest && lowest->parent == refs.canvas) shade->SetSiblingIndex(lowest->SiblingIndex());
    ui->新游戏遮罩 = shade;
}

// ---- movement and camera ----

void wireMovement(Scene& s, MainSceneRefs& refs, GameManager* gm) {
    auto* walker = refs.player->AddComponent<PlayerController>();
    walker->speed = 5;
    if (gm && gm->摇杆操作面板) walker->moveStick = gm->摇杆操作面板->GetComponentInChildren<Joystick>(true);
    if (gm && gm->上下操作面板) {
        int dir = 1;
        for (const char* key : {"上", "下", "左", "右"}) {
            Entity* k = gm->上下操作面板->Find(key);
            auto* handler = k ? k->GetComponent<PointerHandler>() : nullptr;
            int d = dir++;
            if (!handler) continue;
            auto* move = k->AddComponent<PlayerMove>();
            move->Player = refs.player;
            move->方向 = d;
            handler->onPointerDown = [move] { move->OnPointerDown(); };
            handler->onPointerUp = [move] { move->OnPointerUp(); };
        }
    }
    // The camera keeps the floor and its fog ring whole beside the status bar,
    // the control column and the joystick, whatever the window's shape.
    if (Entity* cam = s.FindEntity("Main Camera"))
        if (auto* camera = cam->GetComponent<Camera>()) {
            camera->frame = {-5.5f, -5.5f, 11, 11};
            camera->keepClear = {s.FindEntity("Canvas/玩家状态栏"), refs.controls};
            if (gm) camera->keepClear.insert(camera->keepClear.end(), {gm->摇杆操作面板, gm->上下操作面板});
            std::erase(camera->keepClear, nullptr);
        }
}
}  // namespace

void BuildPanelContent(Scene& s, MainSceneRefs& refs) {
    auto* ui = refs.managers->GetComponent<UIManager>();
    auto* gm = refs.managers->GetComponent<GameManager>();
    for (Entity* t : refs.monsterTemplates)
        if (t && !t->GetComponent<ShowMonsterUI>()) t->AddComponent<ShowMonsterUI>();

    // Creation order is drawing order: later panels cover earlier ones.
    buildStatusBar(s, refs);
    buildDetailsPanel(s, refs);
    if (ui) buildNewGameShade(s, refs, ui);
    if (ui) buildPillarPanel(s, refs, ui);
    buildMonsterPanelPrototype(s, refs);
    bindOpenPanelPresses(s);
    if (ui) buildTutorial(s, refs, ui);
    {
        using namespace screen_layout;
        refs.panels = Inset(s, refs.canvas, "面板层", 0, kControlW + 2 * kEdge, 0, kStatusBarH);
    }
    if (ui && gm) buildSettings(s, refs, ui, gm);
    if (ui && gm) buildGameOver(s, refs, ui, gm);
    if (ui) buildVictory(s, refs, ui);
    wireMovement(s, refs, gm);
}
