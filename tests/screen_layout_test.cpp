// The main screen at every window size: the interface keeps to the window's
// edges, panels stay whole and usable, the floor stays clear of the controls,
// and a panel put away never peeks in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/desktop/canvas_mapping.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/physics2d.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "relics/relic_icons.h"
#include "relics/relics_manager.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "talents/talent_space.h"
#include "ui/mes_manager.h"
#include "game/rewarded_video.h"
#include "ui/ui_manager.h"

namespace {

// A window size in pixels. Nothing in the scene is resized between sizes: each check hands a size
// to the layout functions, which work out the rectangles for it, so one scene state is measured
// against every entry of kSizes.
struct Size {
    int w, h;
};
// The shapes matter as much as the pixel counts: two windows of 4:3, two of 16:9 and one of about
// 2.37:1. Controls tied to the left and right edges come closest together in the 4:3 ones.
constexpr Size kSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}};

// Names the size in a failure message, such as "1280x720", since the loops run many sizes within
// one test.
std::string sizeName(const Size& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// Edges may touch, and a rectangle may stick out by up to 0.01 on any side. Callers use it both in
// canvas units and in window pixels, so both rectangles must be in the same one.
bool inside(const Rect& r, const Rect& area) {
    const float e = 0.01f;  // rounding of the layout sums
    return r.x >= area.x - e && r.y >= area.y - e && r.x + r.w <= area.x + area.w + e &&
           r.y + r.h <= area.y + area.h + e;
}
// The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0 to
// 10 and one starting at 10 fail 10 < 10. Unlike inside, there is no rounding allowance.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// Decides which entities ExpectControlsInside measures. Plain containers are left out, as they may
// be larger than the window without anything showing. A text counts only while it has characters;
// the other components count by being there.
bool drawsSomething(const Entity* e) {
    auto* text = e->GetComponent<Text>();
    return e->GetComponent<Image>() || (text && !text->text.empty()) || e->GetComponent<Button>() ||
           e->GetComponent<Slider>() || e->GetComponent<Joystick>() ||
           e->GetComponent<InputField>() || e->GetComponent<PointerHandler>();
}
// The walk starts at the entity itself, so a panel counts as under itself and its own background
// is judged together with its children.
bool under(const Entity* e, const Entity* ancestor) {
    for (; e; e = e->parent)
        if (e == ancestor) return true;
    return false;
}

// Shared setup and checks. Each test brings the scene into one state, then asks the Expect
// functions whether that state fits. They use rectangles and hit tests alone, so no renderer or
// window surface is needed.
class ScreenLayout : public ::testing::Test {
  protected:
    // The folders and the log stand before the scene because members are built in this order and
    // destroyed in reverse: both exist before the scene does and outlive it.
    GameFolders folders;
    LogCapture log;
    Scene s;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override {
        // Seeding comes before the scene is built, so whatever draws from Random while building or
        // starting begins from the same state in each test.
        Random::Seed(5);
        BuildMainScene(s);
        s.Start();
        Frames(2);
        // The managers are read only after the scene has been built and started; these pointers
        // are borrowed and never deleted here.
        ui = UIManager::instance;
        gm = GameManager::instance;
        ASSERT_NE(ui, nullptr);
    }
    // Runs the game in steps of a sixtieth of a second, so Frames(30) is half a second of play.
    // Nothing is drawn.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) s.Frame(1.0f / 60);
    }
    // Puts away the four panels a new game opens with, without making the choices they offer.
    // Tests of the play screen call it first; a panel left open would be measured along with the
    // controls and could take the clicks meant for them.
    void CloseNewGamePanels() {
        ui->关闭新手指引界面();
        ui->关闭地城石柱界面();
        ui->关闭难度选择界面();
        ui->关闭梦境模式界面();
        Frames(2);
    }
    // The first live monster that is active and has a MonsterUnit, or null when there is none, so
    // callers must check before using it.
    Entity* Monster() {
        for (Entity* m : MonsterManager::instance->live_mon_List)
            if (m->activeInHierarchy() && m->GetComponent<MonsterUnit>()) return m;
        return nullptr;
    }
    // Calls the monster's trigger handler directly with the player's collider, so the player need
    // not walk there and the result does not depend on where the monster stands. The two frames
    // let the panel settle.
    void Touch(Entity* monster) {
        monster->GetComponent<ShowMonsterUI>()->OnTriggerEnter2D(
            FightManager::instance->Player->GetComponent<Collider2D>());
        Frames(2);
    }
    // ShowPlayerUI keeps the player's details panel in this field. ShowMonsterUI has a field of
    // the same name for a monster's own panel, so which component it is read from matters.
    Entity* DetailsPanel() {
        return FightManager::instance->Player->GetComponent<ShowPlayerUI>()->怪物信息面板;
    }

    // Every drawn control lies wholly inside the window; the player's details
    // panel may instead rest wholly outside it, never partly in.
    void ExpectControlsInside(const Size& size) {
        // Measured in canvas units: the height is kReferenceHeight for every window and only the
        // width follows the window's shape.
        float canvasW = ui::CanvasWidth(size.w, size.h);
        Rect window{0, 0, canvasW, kReferenceHeight};
        Entity* details = DetailsPanel();
        // Judged on the whole panel. If even a part of it reaches into the window this is false,
        // and its controls then face the ordinary inside check below, which a half-shown panel
        // fails.
        bool detailsOut = !overlaps(ui::RectOf(details, canvasW), window);
        int checked = 0;
        for (Entity* e : ui::DrawOrder(s)) {
            // Entities without a parent are skipped as roots, and so is whatever has faded to
            // nothing, since neither shows a control of its own.
            if (!e->parent || ui::AlphaOf(e) <= 0 || !drawsSomething(e)) continue;
            Rect r = ui::RectOf(e, canvasW);
            if (detailsOut && under(e, details)) {
                EXPECT_FALSE(overlaps(r, window))
                    << e->name << " of the put-away details panel peeks in";
                continue;
            }
            ++checked;
            EXPECT_TRUE(inside(r, window))
                << e->name << " (" << (e->parent ? e->parent->name : "") << ") at " << r.x << ","
                << r.y << " " << r.w << "x" << r.h;
        }
        // Keeps the loop from passing on nothing: if the filter or the draw order lost the
        // controls, there would be no failure above, only a low count here. Parts of a put-away
        // details panel are not counted.
        EXPECT_GT(checked, 20);
    }

    // Each shown button of `panel` answers a click at its centre.
    void ExpectButtonsUsable(Entity* panel, const Size& size) {
        float canvasW = ui::CanvasWidth(size.w, size.h);
        std::vector<Button*> buttons;
        panel->GetComponentsInChildren(buttons);
        int shown = 0;
        for (Button* b : buttons) {
            // Hidden or disabled buttons are not expected to answer, so a panel may hold buttons
            // for another of its views.
            if (!b->IsActiveAndEnabled()) continue;
            ++shown;
            Rect r = ui::RectOf(b->entity, canvasW);
            // The hit test must give back the button's own entity. Anything lying over its centre
            // and taking the click, such as another panel, makes this fail even when the button is
            // well inside the window.
            EXPECT_EQ(ui::HitTest(s, canvasW, r.x + r.w / 2, r.y + r.h / 2), b->entity)
                << b->operation << " in " << panel->name;
        }
        // A panel without a shown button fails, so pass only panels that are open and have one.
        EXPECT_GT(shown, 0) << panel->name;
    }

    // The floor's 81 cells are on screen and under none of the screen's controls.
    void ExpectFloorClear(const Size& size) {
        Entity* cam = s.FindEntity("Main Camera");
        ASSERT_NE(cam, nullptr);
        // This check works in window pixels, not canvas units, because the floor is placed by the
        // camera. ppu is the side of one cell in pixels; nine of them must exceed 60% of the
        // height, so at 720 high a cell must be over 48 pixels.
        WorldView view = ui::ViewOf(*cam->GetComponent<Camera>(), size.w, size.h);
        CanvasMapping map{size.w, size.h};
        std::vector<std::pair<std::string, Rect>> controls;
        // Hidden controls are left out, so of the joystick and the direction buttons only what is
        // active now is held against the floor.
        auto add = [&](Entity* e) {
            if (e && e->activeInHierarchy())
                controls.push_back({e->name, map.ToScreen(ui::RectOf(e, map.canvasWidth()))});
        };
        add(s.FindEntity("Canvas/玩家状态栏"));
        add(s.FindEntity("Canvas/屏幕上方遗物栏"));
        add(gm->摇杆操作面板);
        add(gm->上下操作面板);
        for (Entity* b : s.FindEntity("Canvas/控制按钮")->children) add(b);
        // Since add skips what it cannot find, a renamed entity would quietly drop out. With the
        // status bar, the relic row and one movement panel present, this still asks for three
        // control buttons.
        ASSERT_GE(controls.size(), 6u);
        Rect window{0, 0, float(size.w), float(size.h)};
        for (int x = -4; x <= 4; ++x)
            for (int y = -4; y <= 4; ++y) {
                // Cells are centred on whole coordinates and world y grows upwards while window y
                // grows downwards, so the top left corner is half a cell left and half a cell up:
                // cell (-4, 4) starts at (-4.5, 4.5).
                Vec2 corner = view.ToScreen(float(x) - 0.5f, float(y) + 0.5f);
                Rect cell{corner.x, corner.y, view.ppu, view.ppu};
                EXPECT_TRUE(inside(cell, window)) << "cell " << x << "," << y;
                for (auto& [name, r] : controls)
                    EXPECT_FALSE(overlaps(cell, r))
                        << "cell " << x << "," << y << " under " << name;
            }
        // A floor worth looking at: at least a ninth of the window's height per cell row.
        EXPECT_GT(view.ppu * 9, float(size.h) * 0.6f);
    }

    // Pass null to check only that the controls fit, for a state with no panel to click in or one
    // whose panel has just been closed.
    void ExpectAtEverySize(Entity* panel) {
        for (const Size& size : kSizes) {
            SCOPED_TRACE(sizeName(size));
            ExpectControlsInside(size);
            if (panel) ExpectButtonsUsable(panel, size);
        }
    }
};

// The panels are all open from the start, so each is closed once checked: the next one's buttons
// must be reachable by the hit test.
TEST_F(ScreenLayout, TheNewGamePanelsFitEveryWindow) {
    ExpectAtEverySize(ui->难度选择界面);
    ui->关闭难度选择界面();
    ExpectAtEverySize(ui->梦境模式界面);
    ui->关闭梦境模式界面();
    ExpectAtEverySize(ui->地城石柱界面);
    ui->关闭地城石柱界面();
    ExpectAtEverySize(ui->新手指引界面);
}

TEST_F(ScreenLayout, TheFloorStaysClearOfTheControlsAtEverySize) {
    CloseNewGamePanels();
    for (const Size& size : kSizes) {
        SCOPED_TRACE(sizeName(size));
        ExpectFloorClear(size);
        ExpectControlsInside(size);
        ExpectButtonsUsable(s.FindEntity("Canvas/控制按钮"), size);
    }
    // The four direction buttons take the joystick's corner.
    gm->切换操作方式();
    // One frame for the switch to take effect before the same floor is measured with the other
    // controls.
    Frames(1);
    for (const Size& size : kSizes) {
        SCOPED_TRACE(sizeName(size));
        ExpectFloorClear(size);
        ExpectControlsInside(size);
    }
}

TEST_F(ScreenLayout, PanelsOpenedDuringPlayFitEveryWindow) {
    CloseNewGamePanels();
    struct Case {
        const char* name;
        // The panel returned here is also what close receives, which matters where it is only
        // known once opened, as with the skill choice and the floor rewards.
        std::function<Entity*()> open;  // returns the panel to click in
        std::function<void(Entity*)> close;
    };
    auto hide = [](Entity* p) { p->SetActive(false); };
    // For panels that need no game event to be looked at: they are simply switched on, and hide
    // switches them off again.
    auto shown = [this](Entity* p) {
        p->SetActive(true);
        Frames(1);
        return p;
    };
    MesManager* mes = MesManager::instance;
    // The cases share one scene and run in this order, so each close must undo all its open did,
    // including a panel opened underneath, or the later cases start from a different screen.
    const Case cases[] = {
        {"settings",
         [&] {
             ui->打开设置页面();
             return ui->设置页面;
         },
         [&](Entity*) { ui->关闭设置页面(); }},
        {"game over",
         [&] {
             ui->打开游戏结束界面();
             return ui->游戏结束界面;
         },
         [&](Entity*) { ui->关闭游戏结束界面(); }},
        {"victory",
         [&] {
             ui->打开新王加冕界面("深渊之眼", 0);
             return ui->新王加冕界面;
         },
         [&](Entity*) { ui->关闭新王加冕界面(); }},
        {"sound settings",
         [&] {
             ui->打开设置页面();
             ui->打开音效设置界面();
             Frames(1);
             return ui->音效设置界面;
         },
         [&](Entity*) {
             ui->关闭音效设置界面();
             ui->关闭设置页面();
         }},
        {"rewarded video",
         [&] {
             s.operations["观看视频获得宝石"]();
             Frames(1);
             return s.FindComponent<视频替身>()->画面;
         },
         [&](Entity*) { s.FindComponent<视频替身>()->关闭视频(); }},
        {"gift codes",
         [&] {
             ui->打开设置页面();
             ui->打开口令兑换界面();
             Frames(1);
             return ui->口令兑换界面;
         },
         [&](Entity*) {
             ui->关闭口令兑换界面();
             ui->关闭设置页面();
         }},
        {"ore", [&] { return shown(s.FindEntity("Canvas/矿石面板")); }, hide},
        {"chest", [&] { return shown(s.FindEntity("Canvas/宝箱面板")); }, hide},
        {"fountain", [&] { return shown(s.FindEntity("Canvas/祝福之泉面板")); }, hide},
        {"talent popup", [&] { return shown(mes->talent_Panle); }, hide},
        {"skill popup", [&] { return shown(mes->skill_Panle); }, hide},
        {"relic popup", [&] { return shown(mes->relics_Panle); }, hide},
        {"chest popup", [&] { return shown(mes->box_Panle); }, hide},
        {"skill space",
         [&] {
             ui->打开技能空间();
             Frames(1);
             return ui->技能空间;
         },
         [&](Entity*) { ui->关闭技能空间(); }},
        {"skill space help",
         [&] {
             // The help page is a child of the space it explains. Returning the child makes the
             // button check look at the help's own buttons, which must be on top of the space
             // behind them.
             ui->打开技能空间();
             ui->技能空间->GetComponent<技能空间>()->打开技能空间介绍();
             Frames(1);
             return ui->技能空间->Find("技能空间介绍面板");
         },
         [&](Entity* help) {
             help->SetActive(false);
             ui->关闭技能空间();
         }},
        {"mimic space",
         [&] {
             ui->打开拟态空间();
             Frames(1);
             return ui->拟态空间;
         },
         [&](Entity*) { ui->关闭拟态空间(); }},
        {"mimic space help",
         [&] {
             ui->打开拟态空间();
             ui->拟态空间->GetComponent<拟态空间>()->打开拟态空间介绍();
             Frames(1);
             return ui->拟态空间->Find("拟态空间介绍面板");
         },
         [&](Entity* help) {
             help->SetActive(false);
             ui->关闭拟态空间();
         }},
        {"reincarnation space",
         [&] {
             ui->打开轮回空间();
             Frames(1);
             return ui->轮回空间;
         },
         [&](Entity*) { ui->关闭轮回空间(); }},
        {"reincarnation space help",
         [&] {
             ui->打开轮回空间();
             ui->轮回空间->GetComponent<轮回空间>()->打开轮回空间介绍页面();
             Frames(1);
             return ui->轮回空间->Find("轮回空间介绍页面");
         },
         [&](Entity* help) {
             help->SetActive(false);
             ui->关闭轮回空间();
         }},
        {"skill choice with eight entries",
         [&] {
             Entity* m = Monster();
             auto* unit = m->GetComponent<FightUnit>();
             // Gives the monster skills 0 to 7 so that the choice has a long list to lay out, more
             // than an ordinary monster might offer.
             for (int id = 0; id < 8; ++id) SkillManager::instance->AddSkill(m, id, 5, unit->skillGird);
             Entity* p = OpenSkillChoice(m, 1)->entity;
             Frames(1);
             return p;
         },
         [&](Entity* p) {
             p->GetComponent<技能选择面板>()->关闭技能选择();
             Frames(1);
         }},
        {"floor rewards",
         [&] {
             FloorRewardsManager::instance->showFloorRerwards();
             Frames(1);
             return FloorRewardsManager::instance->OpenPanel()->entity;
         },
         [&](Entity* p) {
             p->GetComponent<楼层奖励面板>()->领取完成();
             Frames(1);
         }},
        {"relic shop",
         [&] {
             ui->打开遗物商店();
             Frames(1);
             return ui->遗物商店;
         },
         [&](Entity*) { ui->关闭遗物商店(); }},
        {"relic catalogue over the shop",
         [&] {
             // The shop stays open beneath, so the catalogue's buttons are tested with another
             // panel's controls behind them.
             ui->打开遗物商店();
             s.operations.at("打开遗物图鉴界面")();
             Frames(1);
             return ui->遗物图鉴界面;
         },
         [&](Entity*) {
             ui->关闭遗物图鉴界面();
             ui->关闭遗物商店();
         }},
        {"player details",
         [&] {
             FightManager::instance->Player->GetComponent<ShowPlayerUI>()->showPlayerInfo();
             // Half a second for the panel to come to rest, and the same after closing. Caught
             // part of the way in, it would fail the check that it is wholly inside or wholly
             // outside.
             Frames(30);
             return DetailsPanel();
         },
         [&](Entity*) {
             FightManager::instance->Player->GetComponent<ShowPlayerUI>()->close_panel();
             Frames(30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* panel = c.open();
        ASSERT_NE(panel, nullptr);
        // A failed ASSERT leaves the whole test, so the cases after this one are not run.
        ASSERT_TRUE(panel->activeInHierarchy());
        ExpectAtEverySize(panel);
        c.close(panel);
        // Looks at the screen again with the panel closed: whatever it left behind must still fit
        // the window.
        ExpectAtEverySize(nullptr);
    }
}

TEST_F(ScreenLayout, AMonsterPanelAndABattleFitEveryWindow) {
    CloseNewGamePanels();
    Entity* monster = Monster();
    ASSERT_NE(monster, nullptr);
    Touch(monster);
    Entity* panel = monster->GetComponent<ShowMonsterUI>()->怪物信息面板;
    ASSERT_TRUE(panel->activeInHierarchy());
    ExpectAtEverySize(panel);

    monster->GetComponent<MonsterUnit>()->StartFihgt();
    Frames(30);
    ASSERT_TRUE(FightManager::instance->战斗面板->activeInHierarchy());
    // Null because the battle panel is only required to fit; the button check would demand at
    // least one shown button in it.
    ExpectAtEverySize(nullptr);
    // The control column and the joystick stay within reach during the battle.
    for (const Size& size : kSizes) {
        SCOPED_TRACE(sizeName(size));
        ExpectButtonsUsable(s.FindEntity("Canvas/控制按钮"), size);
        float canvasW = ui::CanvasWidth(size.w, size.h);
        Rect stick = ui::RectOf(gm->摇杆操作面板, canvasW);
        // The joystick is not a Button, so ExpectButtonsUsable would not cover it; its centre is
        // tested by hand.
        EXPECT_EQ(ui::HitTest(s, canvasW, stick.x + stick.w / 2, stick.y + stick.h / 2), gm->摇杆操作面板);
    }
}

TEST_F(ScreenLayout, AKingShownOnThePillarFitsEveryWindow) {
    ui->关闭难度选择界面();  // the pillar comes after these two
    ui->关闭梦境模式界面();
    std::vector<历任魔王*> kings;
    ui->地城石柱界面->GetComponentsInChildren(kings);
    ASSERT_FALSE(kings.empty());
    kings[0]->查看魔王详情();
    Frames(1);
    // The panel belongs to the king's own entity, not to the pillar page, which this test leaves
    // open behind it.
    Entity* panel = kings[0]->魔王->GetComponent<ShowMonsterUI>()->怪物信息面板;
    ASSERT_TRUE(panel->activeInHierarchy());
    ExpectAtEverySize(panel);
}

TEST_F(ScreenLayout, APutAwayDetailsPanelRestsWhollyOffScreen) {
    CloseNewGamePanels();
    Entity* details = DetailsPanel();
    for (const Size& size : kSizes) {
        float canvasW = ui::CanvasWidth(size.w, size.h);
        Rect r = ui::RectOf(details, canvasW);
        // Stricter than ExpectControlsInside, which accepts a panel resting past any edge: here
        // its right edge must be at or left of 0, with no rounding allowance.
        EXPECT_LE(r.x + r.w, 0) << sizeName(size);
    }
}

TEST_F(ScreenLayout, EveryEventPageFitsEveryWindow) {
    CloseNewGamePanels();
    Collider2D* body = FightManager::instance->Player->GetComponent<Collider2D>();
    // Each of these nine ids must have an event tile in the freshly built map; a missing one ends
    // the test at the assertion below.
    for (int id = 14; id <= 22; ++id) {
        SCOPED_TRACE(id);
        Entity* tile = MapManager::instance->findTileById(id);
        ASSERT_NE(tile, nullptr);
        auto* event = tile->GetComponent<EventTile>();
        // The handler is called directly with the player's collider, so the page opens without
        // walking to the tile.
        event->OnTriggerEnter2D(body);
        Frames(1);
        ASSERT_TRUE(event->事件页面->activeInHierarchy());
        ExpectAtEverySize(event->事件页面);
        if (auto* quest = tile->GetComponent<事件问号16>()) {
            quest->一刀一个牛头人();  // the accepted view has its own controls
            Frames(1);
            ExpectAtEverySize(event->事件页面);
        }
        // Closed before the next tile is entered, so only one event page is open while the buttons
        // are tested.
        event->关闭事件页面();
        Frames(1);
    }
}

TEST_F(ScreenLayout, AFullRelicRowStaysBesideTheFloorAtEverySize) {
    CloseNewGamePanels();
    Entity* player = FightManager::instance->Player;
    // Adds ids 0 to 19 and then 0 to 9 a second time, enough to reach the row's limit, so the
    // layout is measured at its fullest.
    for (int i = 0; i < 30; ++i) RelicsManager::instance->AddRelics(i % 20, player);
    Frames(2);
    Entity* row = s.FindEntity("Canvas/屏幕上方遗物栏");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetComponent<RelicIconRow>()->shownCount(), RelicIconRow::kMaxIcons) << "the row has a bound";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(sizeName(size));
        ExpectFloorClear(size);
        ExpectControlsInside(size);
        ExpectButtonsUsable(row, size);
    }
}

// A battle leaves the relic row in view: the battle panel sits beside it, as beside the joystick.
TEST_F(ScreenLayout, TheRelicRowStaysInViewDuringABattle) {
    CloseNewGamePanels();
    Entity* player = FightManager::instance->Player;
    for (int i = 0; i < 24; ++i) RelicsManager::instance->AddRelics(i % 20, player);
    Entity* monster = Monster();
    ASSERT_NE(monster, nullptr);
    auto* unit = monster->GetComponent<MonsterUnit>();
    unit->Hp = unit->MaxHp = 1e9f;  // the battle lasts while it is looked at
    unit->StartFihgt();
    // The battle panel and the relic row have to be in place before their rectangles are compared.
    Frames(2);
    Entity* battle = FightManager::instance->战斗面板;
    ASSERT_TRUE(battle->activeInHierarchy());
    Entity* row = s.FindEntity("Canvas/屏幕上方遗物栏");
    for (const Size& size : kSizes) {
        SCOPED_TRACE(sizeName(size));
        float canvasW = ui::CanvasWidth(size.w, size.h);
        // Touching edges pass, since overlaps is strict; both rectangles are in canvas units for
        // the same width.
        EXPECT_FALSE(overlaps(ui::RectOf(battle, canvasW), ui::RectOf(row, canvasW)));
        // Being visible is not enough: the relic icons must still answer a click while the battle
        // runs.
        ExpectButtonsUsable(row, size);
    }
}

}  // namespace
