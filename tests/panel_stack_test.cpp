// Panels over panels, as a player meets them at every window size: what is
// opened from the settings closes with them, the new-game panels come one at a
// time and hold the game behind until answered, popups leave when a battle
// starts, and the column's panels keep the status bar and the column in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/desktop/input.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "core/game_manager.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "talents/talent_manager.h"
#include "talents/talent_space.h"
#include "screen_fixture.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
class PanelStack : public FloorScreen {
  protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }

    // Whether a press at the control's centre reaches it, as the window's input does.
    bool reachable(const Entity* e) const {
        CanvasMapping map{W, H};
        Rect r = ui::RectOf(e, map.canvasWidth());
        return ui::HitTest(scene, map.canvasWidth(), r.x + r.w / 2, r.y + r.h / 2) == e;
    }
    Button* shownButton(const std::string& operation) {
        for (auto* c : scene.components())
            if (auto* b = dynamic_cast<Button*>(c); b && b->operation == operation && b->IsActiveAndEnabled()) return b;
        return nullptr;
    }
    std::vector<Button*> controlColumn() {
        std::vector<Button*> out;
        scene.FindEntity("Canvas/控制按钮")->GetComponentsInChildren(out);
        return out;
    }
};
INSTANTIATE_TEST_SUITE_P(Windows, PanelStack,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768}, ScreenSize{1280, 720},
                                           ScreenSize{1920, 1080}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(PanelStack, WhatTheSettingsOpenedClosesWithThem) {
    auto* ui = UIManager::instance;
    struct Case {
        const char* open;
        Entity* panel;
    };
    for (const Case& c : {Case{"打开口令兑换界面", ui->口令兑换界面}, Case{"打开音效设置界面", ui->音效设置界面},
                          Case{"打开确认保存游戏界面", ui->确认保存游戏界面},
                          Case{"打开确认读取游戏界面", ui->确认读取游戏界面}}) {
        ASSERT_NE(c.panel, nullptr) << c.open;
        scene.operations["打开设置页面"]();
        Button* opener = nullptr;
        std::vector<Button*> onSettings;
        ui->设置页面->GetComponentsInChildren(onSettings);
        for (Button* b : onSettings)
            if (b->operation == c.open) opener = b;
        ASSERT_NE(opener, nullptr) << c.open << " is on the settings panel";
        opener->Click();
        Step(0.05f);
        Shot(std::string("settings_then_") + c.open);
        EXPECT_TRUE(c.panel->activeSelf) << c.open;
        scene.operations["关闭设置页面"]();
        Step(0.05f);
        EXPECT_FALSE(ui->设置页面->activeSelf) << c.open;
        EXPECT_FALSE(c.panel->activeSelf) << c.open << " outlived the settings";
    }
    Shot("settings_closed");
}

TEST_P(PanelStack, NewGamePanelsHoldTheGameUntilAnswered) {
    auto* ui = UIManager::instance;
    struct Case {
        const char* name;
        void (UIManager::*open)();
        const char* answer;  // the panel's own way out
    };
    const Case cases[] = {{"tutorial", &UIManager::打开新手指引界面, "关闭新手指引界面"},
                          {"pillar", &UIManager::打开地城石柱界面, "关闭地城石柱界面"},
                          {"difficulty", &UIManager::打开难度选择界面, "选择难度_0"},
                          {"dream", &UIManager::打开梦境模式界面, "选择完毕"}};
    auto column = controlColumn();
    ASSERT_GE(column.size(), 8u);
    for (const Case& c : cases) {
        (ui->*c.open)();
        Step(0.05f);
        Shot(std::string("new_game_") + c.name);
        for (Button* b : column)
            if (b->IsActiveAndEnabled()) {
                EXPECT_FALSE(reachable(b->entity)) << c.name << ": " << b->operation;
            }
        Button* out = shownButton(c.answer);
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_TRUE(reachable(out->entity)) << c.name << " cannot be answered";
        out->Click();
        Step(0.05f);
        for (Button* b : column)
            if (b->IsActiveAndEnabled()) {
                EXPECT_TRUE(reachable(b->entity)) << "after " << c.name << ": " << b->operation;
            }
    }
    // Answered, the game is the player's: idle hunting starts from its button.
    Button* idle = shownButton("开始挂机");
    ASSERT_NE(idle, nullptr);
    idle->Click();
    EXPECT_TRUE(MonsterManager::instance->停止挂机按钮->activeSelf);
}
TEST_P(PanelStack, TheColumnsPanelsOpenOneAtATimeOnTop) {
    auto* ui = UIManager::instance;
    struct Case {
        const char* open;
        Entity* panel;
        const char* close;
    };
    const Case cases[] = {{"打开设置页面", ui->设置页面, "关闭设置页面"},
                          {"打开技能空间", ui->技能空间, "关闭技能空间"},
                          {"打开拟态空间", ui->拟态空间, "关闭拟态空间"},
                          {"打开轮回空间", ui->轮回空间, "关闭轮回空间"},
                          {"打开遗物商店", ui->遗物商店, "关闭遗物商店"}};
    for (const Case& first : cases)
        for (const Case& then : cases) {
            if (&first == &then) continue;
            scene.operations[first.open]();
            scene.operations[then.open]();
            Step(0.02f);
            for (const Case& c : cases)
                EXPECT_EQ(c.panel->activeSelf, &c == &then) << first.open << " then " << then.open << ": " << c.open;
            // The one just opened is the one on top: its own close button takes the press.
            Button* close = shownButton(then.close);
            ASSERT_NE(close, nullptr) << then.close;
            EXPECT_TRUE(reachable(close->entity)) << first.open << " then " << then.open;
            scene.operations[then.close]();
        }
    // The catalogue opened from the shop goes with it.
    scene.operations["打开遗物商店"]();
    scene.operations["打开遗物图鉴界面"]();
    Step(0.02f);
    Shot("shop_then_catalogue");
    scene.operations["关闭遗物商店"]();
    EXPECT_FALSE(ui->遗物图鉴界面->activeSelf);
}
// Popups are read for a moment: a battle or a game over puts them away.
TEST_P(PanelStack, PopupsLeaveWhenABattleStartsAndAtAGameOver) {
    auto* ui = UIManager::instance;
    auto* mes = MesManager::instance;
    std::vector<Entity*> popups{mes->talent_Panle, mes->skill_Panle, mes->relics_Panle, mes->box_Panle};
    auto openAll = [&] {
        mes->showTalentInfo(1, "天赋", "说明");
        mes->showSkillInfo(1, "技能", "物理", 10, 2, 0, 5, "说明");
        mes->showRelicsInfo("遗物", 1, "效果", "说明", "");
        mes->showBoxInfo("宝箱");
        Step(0.05f);
    };
    openAll();
    Shot("popups_before_battle");
    Button* start = nullptr;
    {
        auto* info = firstMonster()->GetComponent<ShowMonsterUI>();
        info->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
        Step(0.05f);
        start = shownButton("开始战斗");
    }
    ASSERT_NE(start, nullptr);
    start->Click();
    Step(0.05f);
    Shot("battle_started_over_popups");
    ASSERT_EQ(FightManager::instance->fightType, FightType::fighting);
    for (Entity* p : popups) EXPECT_FALSE(p->activeSelf) << p->name << " stayed over the battle";

    // Dead, with popups and a space open: only the game-over panel's choices answer.
    openAll();
    scene.operations["打开技能空间"]();
    ui->打开游戏结束界面();
    Step(0.05f);
    Shot("game_over_over_everything");
    for (Entity* p : popups) EXPECT_FALSE(p->activeSelf) << p->name << " stayed over the game over";
    int answers = 0;
    for (auto* c : scene.components()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->IsActiveAndEnabled() || !reachable(b->entity)) continue;
        Rect r = screenOf(b->entity);  // a panel slid out of the window is no answer
        if (r.x + r.w / 2 < 0 || r.x + r.w / 2 > W || r.y + r.h / 2 < 0 || r.y + r.h / 2 > H) continue;
        bool own = false;
        for (Entity* e = b->entity; e && !own; e = e->parent) own = e == ui->游戏结束界面;
        EXPECT_TRUE(own) << b->operation << " answers at a game over";
        answers += own;
    }
    EXPECT_EQ(answers, 3) << "观看视频复活, 读取存档, 返回主界面";
}

// The settings' switches show what they are set to, as the lit speed button does.
TEST_P(PanelStack, TheSwitchesShowTheirState) {
    auto* gm = GameManager::instance;
    scene.operations["打开设置页面"]();
    auto caption = [&](const char* op) { return shownButton(op)->entity->GetComponentInChildren<Text>(true)->text; };
    auto lit = [&](const char* op) { return shownButton(op)->GetComponent<Image>()->color; };
    Step(0.05f);
    Color offColor = lit("切换挂机设置");
    struct Case {
        const char* press;
        const char* idle;
        const char* mode;
        bool idleOn;
        bool keys;
    };
    const Case cases[] = {{nullptr, "自动挖矿下楼：关", "操作方式：摇杆", false, false},
                          {"切换挂机设置", "自动挖矿下楼：开", "操作方式：摇杆", true, false},
                          {"切换操作方式", "自动挖矿下楼：开", "操作方式：按键", true, true},
                          {"切换挂机设置", "自动挖矿下楼：关", "操作方式：按键", false, true},
                          {"切换操作方式", "自动挖矿下楼：关", "操作方式：摇杆", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press ? c.press : "as the game starts");
        if (c.press) {
            Button* b = shownButton(c.press);
            ASSERT_TRUE(b && reachable(b->entity));
            b->Click();
        }
        Step(0.05f);
        EXPECT_EQ(gm->是否自动挖矿, c.idleOn);
        EXPECT_EQ(gm->上下操作面板->activeSelf, c.keys);
        EXPECT_EQ(caption("切换挂机设置"), c.idle);
        EXPECT_EQ(caption("切换操作方式"), c.mode);
        EXPECT_EQ(lit("切换挂机设置") == offColor, !c.idleOn);
        if (c.idleOn && c.keys) Shot("settings_switches_on");
    }
}

// In the skill and mimic spaces a learned card looks learned and says its level.
TEST_P(PanelStack, LearnedCardsAreMarkedWithTheirLevel) {
    auto* gm = GameManager::instance;
    gm->studySkillTimes = gm->studyTalentTimes = 1;
    gm->skillPonit = 1;  // one level up: it costs the level it leaves
    struct Space {
        const char* open;
        const char* close;
        const char* learn;
        const char* raise;
        const char* learned;
        const char* notYet;
        std::vector<std::pair<Image*, Text*>> cards;  // the first is the one learned
    };
    std::vector<std::pair<Image*, Text*>> skills, talents;
    for (Entity* e : SkillManager::instance->skill_Space_List)
        if (auto* c = e->GetComponent<SkillSpace>()) skills.push_back({c->card, c->learned_text});
    for (Entity* e : TalentManager::instance->talent_Space_List)
        if (auto* c = e->GetComponent<TalentSpace>()) talents.push_back({c->card, c->learned_text});
    auto* first = TalentManager::instance->talent_Space_List.front()->GetComponent<TalentSpace>();
    first->talentPiece = 1;
    std::string talentN = std::to_string(first->talentID);
    const Space spaces[] = {
        {"打开技能空间", "关闭技能空间", "领悟技能_0", "升级技能_0", "已领悟", "未领悟", skills},
        {"打开拟态空间", "关闭拟态空间", nullptr, nullptr, "已拟态", "未拟态", talents}};
    for (const Space& sp : spaces) {
        SCOPED_TRACE(sp.open);
        std::string learn = sp.learn ? sp.learn : "拟态天赋_" + talentN;
        std::string raise = sp.raise ? sp.raise : "升级天赋_" + talentN;
        ASSERT_GE(sp.cards.size(), 2u);
        shownButton(sp.open)->Click();
        Step(0.05f);
        Color plain = sp.cards[0].first->color;
        for (const auto& [card, tag] : sp.cards) {
            ASSERT_TRUE(card && tag);
            EXPECT_EQ(tag->text, sp.notYet);
        }
        for (const std::string& op : {learn, raise}) {
            Button* b = shownButton(op);
            ASSERT_TRUE(b && reachable(b->entity)) << op;
            b->Click();
            Step(0.05f);
        }
        Shot(std::string("learned_card_") + sp.open);
        EXPECT_EQ(sp.cards[0].second->text, std::string(sp.learned) + " LV.2");
        EXPECT_FALSE(sp.cards[0].first->color == plain) << "a learned card looks like the others";
        EXPECT_EQ(sp.cards[1].second->text, sp.notYet);
        EXPECT_TRUE(sp.cards[1].first->color == plain);
        shownButton(sp.close)->Click();
    }
}

// The control column's panels keep clear of the status bar and the column, and
// the message banner keeps clear of their titles.
TEST_P(PanelStack, PanelsLeaveTheStatusBarAndTheColumnInSight) {
    auto* ui = UIManager::instance;
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    Rect bar = screenOf(scene.FindEntity("Canvas/玩家状态栏"));
    Rect column = screenOf(scene.FindEntity("Canvas/控制按钮"));
    Rect banner = screenOf(MesManager::instance->toast->entity);
    struct Case {
        const char* name;
        std::function<void()> open;
        Entity* panel;
    };
    const Case cases[] = {
        {"settings", [&] { ui->打开设置页面(); }, ui->设置页面},
        {"gift codes", [&] { ui->打开设置页面(), ui->打开口令兑换界面(); }, ui->口令兑换界面},
        {"skill space", [&] { ui->打开技能空间(); }, ui->技能空间},
        {"mimic space", [&] { ui->打开拟态空间(); }, ui->拟态空间},
        {"reincarnation", [&] { ui->打开轮回空间(); }, ui->轮回空间},
        {"relic shop", [&] { ui->打开遗物商店(); }, ui->遗物商店},
        {"relic catalogue", [&] { ui->打开遗物商店(), ui->打开遗物图鉴界面(); }, ui->遗物图鉴界面},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Step(0.02f);
        Rect r = screenOf(c.panel);
        EXPECT_FALSE(overlap(r, bar)) << "covers the status bar";
        EXPECT_FALSE(overlap(r, column)) << "covers the control column";
        if (Entity* title = c.panel->Find("标题")) {
            EXPECT_FALSE(overlap(screenOf(title), banner)) << "the banner would hide the title";
        }
        for (Button* b : controlColumn())
            if (b->IsActiveAndEnabled()) {
                EXPECT_TRUE(reachable(b->entity)) << b->operation;
            }
        Shot(std::string("column_panel_") + c.name);
        ui->只留一个面板(nullptr);
        Step(0.02f);
    }
}

// The status bar uses the window's width: its groups spread across wide
// windows, each caption kept beside its value.
TEST_P(PanelStack, TheStatusBarSpansTheWindow) {
    Entity* content = scene.FindEntity("Canvas/玩家状态栏/内容");
    ASSERT_NE(content, nullptr);
    float right = 0;
    for (Entity* c : content->children) {
        Rect r = screenOf(c);
        EXPECT_GE(r.x, -1) << c->name;
        EXPECT_LE(r.x + r.w, W + 1) << c->name;
        right = std::max(right, r.x + r.w);
    }
    EXPECT_GT(right, 0.8f * W) << "the status bar ends short of the window's right side";
    for (const char* stat : {"物攻", "难度"}) {
        Rect caption = screenOf(content->Find(std::string(stat) + "名"));
        Rect value = screenOf(content->Find(stat));
        EXPECT_LT(std::abs(value.x - (caption.x + caption.w)), 2) << stat << " drifted from its caption";
    }
    Shot("status_bar");
}

// The arrow keys are a finger on the stick: under the new-game shade they walk nowhere.
TEST_P(PanelStack, KeysWalkOnlyWhenTheStickCanBeReached) {
    auto* ui = UIManager::instance;
    InputRouter input;
    float canvasW = CanvasMapping{W, H}.canvasWidth();
    Entity* player = FightManager::instance->Player;
    auto walked = [&] {
        Vec3 from = player->position();
        input.KeyDown(scene, InputRouter::Key::Right);
        for (int i = 0; i < 20; ++i) {
            input.Update(scene, canvasW);
            scene.Frame(1.0f / 60);
        }
        input.KeyUp(scene, InputRouter::Key::Right);
        input.Update(scene, canvasW);
        scene.Frame(1.0f / 60);
        return Distance(player->position(), from);
    };
    player->SetPosition({-4, 4, 0});
    ui->打开梦境模式界面();
    EXPECT_LT(walked(), 0.01f);
    scene.operations["选择完毕"]();
    EXPECT_GT(walked(), 0.5f);
}

// A new game as it opens, before any of its panels is answered.
class NewGamePanels : public PanelStack {
  protected:
    bool AnswersNewGamePanels() const override { return false; }
    bool whole(const Entity* e) const {
        Rect r = screenOf(e);
        return r.x >= -1 && r.y >= -1 && r.x + r.w <= W + 1 && r.y + r.h <= H + 1;
    }
    // A touch of the first monster: whether it opened the monster's panel (closed again after).
    bool touchOpensAPanel() {
        auto* info = firstMonster()->GetComponent<ShowMonsterUI>();
        info->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
        bool opened = info->怪物信息面板->activeSelf;
        if (opened) info->close_panel();
        return opened;
    }
};
INSTANTIATE_TEST_SUITE_P(Windows, NewGamePanels,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768}, ScreenSize{1280, 720},
                                           ScreenSize{1920, 1080}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(NewGamePanels, ComeOneAtATimeWholeOnTheShade) {
    auto* ui = UIManager::instance;
    struct Case {
        const char* name;
        Entity* panel;
        const char* answer;
    };
    const Case order[] = {{"difficulty", ui->难度选择界面, "选择难度_0"},
                          {"dream", ui->梦境模式界面, "选择完毕"},
                          {"pillar", ui->地城石柱界面, "关闭地城石柱界面"},
                          {"tutorial", ui->新手指引界面, "关闭新手指引界面"}};
    auto column = controlColumn();
    for (const Case& c : order) {
        SCOPED_TRACE(c.name);
        Step(0.05f);
        Shot(std::string("new_game_one_") + c.name);
        for (const Case& other : order) EXPECT_EQ(other.panel->activeSelf, &other == &c) << other.name;
        EXPECT_TRUE(ui->新游戏遮罩->activeSelf);
        EXPECT_TRUE(whole(c.panel)) << "cut by the window";
        if (c.panel == ui->梦境模式界面) {
            Rect r = screenOf(c.panel), column = screenOf(scene.FindEntity("Canvas/控制按钮"));
            EXPECT_LE(r.x + r.w, column.x) << "the dreams cover the control column";
            EXPECT_GE(r.y, screenOf(scene.FindEntity("Canvas/玩家状态栏")).y + screenOf(scene.FindEntity("Canvas/玩家状态栏")).h - 1)
                << "the dreams cover the status bar";
        }
        for (Button* b : column)
            if (b->IsActiveAndEnabled()) {
                EXPECT_FALSE(reachable(b->entity)) << b->operation;
            }
        EXPECT_FALSE(touchOpensAPanel()) << "a touch opened a monster's panel under it";
        EXPECT_FALSE(UIManager::instance->is_open);
        Button* out = shownButton(c.answer);
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(reachable(out->entity)) << "cannot be answered";
        out->Click();
    }
    Step(0.05f);
    for (const Case& c : order) EXPECT_FALSE(c.panel->activeSelf) << c.name;
    EXPECT_FALSE(ui->新游戏遮罩->activeSelf);
    EXPECT_TRUE(touchOpensAPanel()) << "answered, the floor is the player's";
}

TEST_P(NewGamePanels, TheTutorialComesOnceByItselfAndAlwaysFromTheSettings) {
    auto* ui = UIManager::instance;
    for (const char* op : {"选择难度_0", "选择完毕", "关闭地城石柱界面"}) shownButton(op)->Click();
    ASSERT_TRUE(ui->新手指引界面->activeSelf) << "the first game shows it";
    EXPECT_FALSE(SettingsStore::HasKey(UIManager::kTutorialSeenKey));
    shownButton("关闭新手指引界面")->Click();
    EXPECT_TRUE(SettingsStore::HasKey(UIManager::kTutorialSeenKey)) << "read once";

    // From the settings, in their place and on the shade.
    shownButton("打开设置页面")->Click();
    Button* again = shownButton("查看新手指引");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(reachable(again->entity));
    again->Click();
    Step(0.05f);
    Shot("tutorial_from_settings");
    EXPECT_FALSE(ui->设置页面->activeSelf);
    EXPECT_TRUE(ui->新手指引界面->activeSelf);
    EXPECT_TRUE(ui->新游戏遮罩->activeSelf);
    Button* close = shownButton("关闭新手指引界面");
    ASSERT_TRUE(close && reachable(close->entity));
    close->Click();
    EXPECT_FALSE(ui->新游戏遮罩->activeSelf);

    // The next new game goes from the pillar straight to the floor.
    Scene next;
    BuildMainScene(next);
    next.Start();
    for (const char* op : {"选择难度_0", "选择完毕", "关闭地城石柱界面"}) next.operations[op]();
    EXPECT_FALSE(UIManager::instance->新手指引界面->activeSelf);
    EXPECT_FALSE(UIManager::instance->新游戏遮罩->activeSelf);
}
// The slime may start on a monster's cell (a lord on its start): once the
// new-game panels are answered, that arrival opens the monster's panel, and so
// does every later one.
TEST_P(NewGamePanels, AMonsterUnderTheShadeIsTouchedOnceTheyAreAnswered) {
    Entity* player = FightManager::instance->Player;
    Entity* monster = firstMonster();
    auto* info = monster->GetComponent<ShowMonsterUI>();
    Vec3 cell = monster->position();
    player->SetPosition(cell);
    Step(0.1f);
    EXPECT_FALSE(info->怪物信息面板->activeSelf) << "opened under the shade";
    for (const char* op : {"选择难度_0", "选择完毕", "关闭地城石柱界面", "关闭新手指引界面"}) {
        Button* b = shownButton(op);
        ASSERT_TRUE(b && reachable(b->entity)) << op;
        b->Click();
    }
    Step(0.1f);
    Shot("monster_under_the_start");
    EXPECT_TRUE(info->怪物信息面板->activeSelf) << "answered, the cell it stands on is touched";
    for (int arrival = 0; arrival < 2; ++arrival) {
        SCOPED_TRACE(arrival);
        shownButton("关闭怪物信息面板")->Click();
        player->SetPosition({cell.x + (arrival ? -1.5f : 1.5f), cell.y, 0});  // off to one side, then the other
        Step(0.1f);
        // What the neighbour cell opened is closed again.
        for (const char* close : {"关闭怪物信息面板", "关闭矿石面板", "关闭宝箱面板", "关闭祝福之泉面板", "关闭事件页面"})
            while (Button* b = shownButton(close)) {
                b->Click();
                Step(0.02f);
            }
        player->SetPosition(cell);
        Step(0.1f);
        EXPECT_TRUE(info->怪物信息面板->activeSelf) << "arriving again opens it again";
    }
}
}  // namespace

TEST_P(PanelStack, EscClosesTheTopmostPanelButNeverTheGameOver) {
    auto* ui = UIManager::instance;
    float canvasW = CanvasMapping{W, H}.canvasWidth();
    InputRouter input;
    auto esc = [&] {
        bool closed = input.CloseTopPanel(scene, canvasW);
        Step(0.05f);
        return closed;
    };
    scene.operations["打开设置页面"]();
    scene.operations["打开音效设置界面"]();
    Step(0.05f);
    ASSERT_TRUE(ui->音效设置界面->activeInHierarchy());
    EXPECT_TRUE(esc());
    EXPECT_FALSE(ui->音效设置界面->activeSelf) << "the sound panel lies on top";
    EXPECT_TRUE(ui->设置页面->activeSelf);
    EXPECT_TRUE(esc());
    EXPECT_FALSE(ui->设置页面->activeSelf);

    scene.operations["打开设置页面"]();
    ui->游戏结束界面->SetActive(true);
    Step(0.05f);
    EXPECT_FALSE(esc()) << "the game-over panel is answered by its own choices only";
    EXPECT_TRUE(ui->游戏结束界面->activeSelf);
    EXPECT_TRUE(ui->设置页面->activeSelf) << "nothing under the game-over panel closes either";
}

TEST_P(PanelStack, ShortcutsPressOnlyWhatAFingerCouldReach) {
    auto* ui = UIManager::instance;
    float canvasW = CanvasMapping{W, H}.canvasWidth();
    InputRouter input;
    ASSERT_TRUE(input.ClickShown(scene, canvasW, "打开技能空间"));
    Step(0.05f);
    EXPECT_TRUE(ui->技能空间->activeSelf);
    EXPECT_TRUE(input.CloseTopPanel(scene, canvasW));
    Step(0.05f);
    EXPECT_FALSE(ui->技能空间->activeSelf);

    ui->打开新手指引界面();
    Step(0.05f);
    Shot("tutorial_lists_the_keys");
    ui->关闭新手指引界面();
    ui->游戏结束界面->SetActive(true);
    Step(0.05f);
    EXPECT_FALSE(input.ClickShown(scene, canvasW, "打开技能空间")) << "the game-over panel covers the column";
    EXPECT_FALSE(ui->技能空间->activeSelf);
    EXPECT_FALSE(input.ClickShown(scene, canvasW, "no such operation"));
}
