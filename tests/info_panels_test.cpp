/*
 * Checks the player's status display, the monsters' info panels and the pillar with the kings.
 * InfoMainScene starts the real main scene as a new game; InfoSmallScene puts together managers, a
 * player and hand-placed monsters with known values. Tests write into units or managers, run
 * frames or call Update directly, and compare the texts, bar fills and visibility that result.
 * Buttons are pressed through the scene's named operations. In the small scene the order matters:
 * king templates first, then build(), then Start.
 */
#include <gtest/gtest.h>

#include "combat/fight_manager.h"
#include "combat/info_panel_layout.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "engine/physics2d.h"
#include "map/map_manager.h"
#include "map/object_pool.h"
#include "scenes/main_scene_parts.h"
#include "scenes/scenes.h"
#include "test_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
// The whole main scene, started as a new game.
class InfoMainScene : public ::testing::Test {
protected:
    GameFolders folders;
    Scene s;
    PlayerInfo* info = nullptr;
    void SetUp() override {
        // A fixed seed gives the same floor in each run. gameType comes before the scene is built
        // and started, because it decides whether a floor is made.
        Random::Seed(11);
        LoginManager::gameType = "开始游戏";
        BuildMainScene(s);
        s.Start();
        PutAwayNewGamePanels(UIManager::instance);
        info = s.FindComponent<PlayerInfo>();
        ASSERT_NE(info, nullptr);
    }
    Entity* playerEntity() { return info->Player; }
};

// Only the managers, the screen, the player and the panels: monsters are placed by hand.
class InfoSmallScene : public ::testing::Test {
protected:
    GameFolders folders;
    // gameType is static and outlives the test. It is saved here, before SetUp empties it, and
    // TearDown puts it back so that tests run later in the same process don't inherit the empty
    // value.
    std::string oldGameType = LoginManager::gameType;
    Scene s;
    // SetUp and kingTemplate fill this in and build() hands it to the panel code, so whatever is
    // added to it after build() comes too late.
    MainSceneRefs refs;
    UIManager* ui = nullptr;
    FightManager* fm = nullptr;
    MapManager* map = nullptr;

    void SetUp() override {
        LoginManager::gameType = "";  // no floor is built
        refs.managers = s.CreateEntity("Managers");
        refs.managers->AddComponent<SaveLoadManager>();
        refs.managers->AddComponent<GameManager>();
        map = refs.managers->AddComponent<MapManager>();
        refs.managers->AddComponent<MonsterManager>();
        fm = refs.managers->AddComponent<FightManager>();
        ui = refs.managers->AddComponent<UIManager>();
        s.CreateEntity("Main Camera")->AddComponent<Camera>();
        refs.world = s.CreateEntity("World");
        refs.player = s.CreateEntity("Player", refs.world);
        refs.player->tag = "Player";
        auto* unit = refs.player->AddComponent<PlayerUnit>();
        unit->LV = 1;
        unit->Hp = unit->MaxHp = 100;
        unit->needExp = 11;
        refs.player->AddComponent<Rigidbody2D>();
        // The collider decides what counts as a touch. From the player's start, a monster at x =
        // 0.5 is in reach and one at x = 3 is not, and the tests below rely on those two
        // distances.
        refs.player->AddComponent<Collider2D>()->size = {0.6f, 0.6f};
        fm->Player = refs.player;
        refs.canvas = s.CreateEntity("Canvas");
        refs.canvas->AddComponent<Canvas>();
        refs.overlay = s.CreateEntity("Overlay");
        refs.overlay->AddComponent<Canvas>();
    }
    void TearDown() override { LoginManager::gameType = oldGameType; }

    void build() { BuildPanelContent(s, refs); }
    // Adds no ShowMonsterUI of its own, yet tests find one on the template and its copies after
    // build(). The template therefore has to be in refs before build() runs.
    Entity* kingTemplate(int id) {
        Entity* t = s.CreateTemplate("魔王" + std::to_string(id));
        t->tag = "Monster";
        auto* u = t->AddComponent<MonsterUnit>();
        u->ID = id;
        u->Hp = u->MaxHp = 100;
        t->AddComponent<SpriteRenderer>()->label = "王";
        t->AddComponent<Collider2D>();
        refs.monsterTemplates.push_back(t);
        return t;
    }
    // The numbers come back in the expected texts and fills: 80/80 health, 20/20 mana and 0/33
    // experience. Unlike a king template, this one gets its ShowMonsterUI here and so may be
    // created after build().
    Entity* monster(const std::string& name, Vec3 at) {
        Entity* m = s.CreateEntity(name, refs.world);
        m->tag = "Monster";
        m->localPosition = at;
        auto* u = m->AddComponent<MonsterUnit>();
        u->ID = 1;
        u->Name = name;
        u->LV = 3;
        u->Hp = u->MaxHp = 80;
        u->Mp = u->MaxMp = 20;
        u->needExp = 33;
        auto* pic = m->AddComponent<SpriteRenderer>();
        pic->label = "怪";
        pic->color = Color::Rgb(200, 100, 50);
        m->AddComponent<Collider2D>();
        m->AddComponent<ShowMonsterUI>();
        return m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) s.Frame(0.02f);
    }
    static ShowMonsterUI* panelOf(Entity* m) { return m->GetComponent<ShowMonsterUI>(); }
    // A null entity counts as hidden. The whole parent chain is asked, so a button that is
    // switched on inside a closed panel isn't shown either.
    static bool shown(Entity* e) { return e && e->activeInHierarchy(); }
};
}  // namespace

// The dot in the text separates the two coordinates and is not a decimal point: x = 2.5 and y =
// -4.4 give 2 and -4, printed as [2.-4]. Halves go to the even neighbour, so -3.5 becomes -4 while
// 4.5 becomes 4.
TEST_F(InfoMainScene, PositionTextRoundsHalfToEven) {
    struct Case {
        int layers;
        float x, y;
        const char* text;
    } cases[] = {
        {3, 2.5f, -4.4f, ":3 [2.-4]"},
        {1, 0.0f, 0.0f, ":1 [0.0]"},
        {25, -3.5f, 4.5f, ":25 [-4.4]"},
        {12, 1.6f, -2.5f, ":12 [2.-2]"},
        // Just below zero rounds to a zero that prints without a sign.
        {1, -0.2f, -0.5f, ":1 [0.0]"},
        {2, -0.0f, 0.3f, ":2 [0.0]"},
    };
    for (const auto& c : cases) {
        MapManager::instance->map_layers = c.layers;
        playerEntity()->SetPosition({c.x, c.y, 0});
        // Update is called directly, without a frame, so that no movement or physics step can
        // shift the position first.
        info->Update();
        EXPECT_EQ(info->Player_Pos->text, c.text) << c.x << "," << c.y;
    }
}

TEST_F(InfoMainScene, TheMonsterOfTheOpenPanelGlowsOnTheMap) {
    s.Frame(0.02f);
    Entity* m = MonsterManager::instance->live_mon_List.at(0);
    auto* panel = m->GetComponent<ShowMonsterUI>();
    Entity* ring = m->Find(info_panel_layout::kSelectedRing);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeSelf);
    // The player's collider is handed to the trigger by hand, so the panel opens without the
    // player having to walk there.
    Collider2D* body = playerEntity()->GetComponent<Collider2D>();

    // Opened by touch, closed by its button, then by a battle start.
    panel->OnTriggerEnter2D(body);
    s.Frame(0.02f);
    EXPECT_TRUE(ring->activeInHierarchy());
    for (Entity* other : MonsterManager::instance->live_mon_List)
        if (other != m) {
            EXPECT_FALSE(other->Find(info_panel_layout::kSelectedRing)->activeSelf);
        }
    panel->close_panel();
    s.Frame(0.02f);
    EXPECT_FALSE(ring->activeSelf);
    panel->OnTriggerEnter2D(body);
    s.Frame(0.02f);
    ASSERT_TRUE(ring->activeSelf);
    // Starting the battle has to close the panel and put out the ring without a call to
    // close_panel.
    m->GetComponent<MonsterUnit>()->StartFihgt();
    s.Frame(0.02f);
    EXPECT_FALSE(ring->activeSelf);
}

TEST_F(InfoMainScene, DifficultyAndChosenKingText) {
    // Our own kings go first in the template list, so they are the ones found.
    auto king = [&](int id, const char* name) {
        Entity* t = s.CreateTemplate(name);
        auto* u = t->AddComponent<MonsterUnit>();
        u->ID = id;
        u->Name = name;
        return t;
    };
    auto& prefabs = MonsterManager::instance->mom_Prefab;
    // Id 101 is there twice, and the first match wins: the expected text names 测试魔王甲 and not the
    // later one.
    prefabs.insert(prefabs.begin(), {king(101, "测试魔王甲"), king(99, "测试魔王乙"), king(101, "后来的同类")});
    struct Case {
        int difficulty, kingId;
        const char* text;
    } cases[] = {
        {4, 101, ":噩梦 测试魔王甲"},
        {6, 99, ":无尽 测试魔王乙"},
        {0, 99, ":新手 测试魔王乙"},
        {7, 101, ": 测试魔王甲"},   // an unknown difficulty shows no name
        {2, 42, ":普通 "},           // no template of that kind
    };
    for (const auto& c : cases) {
        MapManager::instance->当前难度 = c.difficulty;
        MapManager::instance->魔王ID = c.kingId;
        s.Frame(0.02f);
        EXPECT_EQ(info->Player_难度显示->text, c.text);
        // 地图信息 holds the same text without the leading colon, which belongs to the display.
        EXPECT_EQ(":" + info->地图信息, c.text);
    }
}

TEST_F(InfoMainScene, StatusBarShowsBaseStatsAndTrailingBars) {
    auto* p = playerEntity()->GetComponent<FightUnit>();
    s.Frame(0.02f);
    p->MaxHp = 200;
    p->Hp = 100;
    p->PhysicalAtk = 12.5f;
    p->ExtraPhysicalAtk = 100;  // battle bonuses are not shown
    GameManager::instance->gemstone = 42;
    // Each direct Update is one step of the trailing bar. The front bar jumps to 100/200 = 0.5,
    // while the one behind it starts full and loses 0.005 per call: 0.995 here, then 0.99.
    info->Update();
    EXPECT_EQ(info->player_hp_text->text, "100/200");
    EXPECT_EQ(info->player_Patk_text->text, ":12.5");
    EXPECT_EQ(info->Player_Gemstone->text, ":42");
    EXPECT_FLOAT_EQ(info->player_hp_Img->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(info->player_hpEffectImg->fillAmount, 0.995f);
    info->Update();
    EXPECT_FLOAT_EQ(info->player_hpEffectImg->fillAmount, 0.99f);
    p->Hp = 200;  // a gain shows at once
    info->Update();
    EXPECT_FLOAT_EQ(info->player_hpEffectImg->fillAmount, 1.0f);
    EXPECT_EQ(info->player_LvName_text->text, "LV." + std::to_string(p->LV));
}

// Regeneration goes on under the game over; the slime's life is shown as 0 all the same.
TEST_F(InfoMainScene, ADeadSlimeShowsNoLifeWhileItRegenerates) {
    auto* p = playerEntity()->GetComponent<FightUnit>();
    s.Frame(0.02f);
    p->MaxHp = 200;
    p->Hp = 0;
    s.Frame(0.02f);
    ASSERT_EQ(FightManager::instance->fightType, FightType::gameOver);
    // 250 frames of 0.02 s make five seconds, long enough for regeneration to add life. The
    // assertion after it matters: if the health were still 0, the text "0/200" would prove
    // nothing.
    for (int i = 0; i < 5 * 50; ++i) s.Frame(0.02f);
    ASSERT_GT(p->Hp, 0) << "regeneration runs on while dead";
    EXPECT_EQ(info->player_hp_text->text, "0/200");
    EXPECT_FLOAT_EQ(info->player_hp_Img->fillAmount, 0.0f);
}

TEST_F(InfoSmallScene, TouchOpensOnlyOnePanelAtATime) {
    build();
    Entity* a = monster("甲", {0.5f, 0, 0});
    Entity* b = monster("乙", {3.0f, 0, 0});
    s.Start();
    frames(2);
    ASSERT_NE(panelOf(a)->怪物信息面板, nullptr);
    EXPECT_TRUE(shown(panelOf(a)->怪物信息面板));
    EXPECT_TRUE(shown(panelOf(a)->开始战斗按钮));
    // An ordinary monster offers the battle button; the challenge button belongs to the kings on
    // the pillar.
    EXPECT_FALSE(shown(panelOf(a)->挑战魔王按钮));
    EXPECT_TRUE(ui->is_open);

    // Now 0.4 from the second monster and 2.1 from the first. Walking away does not close the
    // first panel, and as long as it is open the touch of the second opens nothing.
    refs.player->SetPosition({2.6f, 0, 0});  // walks into the second one
    frames(2);
    EXPECT_FALSE(shown(panelOf(b)->怪物信息面板));
    EXPECT_TRUE(shown(panelOf(a)->怪物信息面板));

    panelOf(a)->close_panel();
    EXPECT_FALSE(ui->is_open);
    EXPECT_FALSE(shown(panelOf(a)->怪物信息面板));
}

TEST_F(InfoSmallScene, PanelShowsTheMonsterAndItsStartButtonFights) {
    build();
    Entity* a = monster("哥布林", {0.5f, 0, 0});
    s.Start();
    frames(2);
    ShowMonsterUI* p = panelOf(a);
    EXPECT_EQ(p->monster_LvName_text->text, "LV.3\n哥布林");
    EXPECT_EQ(p->monster_hp_text->text, "80/80");
    EXPECT_EQ(p->monster_exp_text->text, "0/33");
    ASSERT_NE(p->monster_png, nullptr);
    EXPECT_EQ(p->monster_png->label, "怪");
    EXPECT_EQ(p->怪物信息面板->children[1]->GetComponent<Image>(), p->monster_png);

    // Looked up before use, because indexing with a missing name would add an empty entry instead
    // of failing.
    ASSERT_TRUE(s.operations.count("开始战斗"));
    s.operations["开始战斗"]();
    EXPECT_EQ(fm->Monster, a);
    EXPECT_EQ(fm->fightType, FightType::fighting);
    // Starting the battle also closes the panel and clears is_open, which lets the next touch open
    // another monster's panel.
    EXPECT_FALSE(shown(p->怪物信息面板));
    EXPECT_FALSE(ui->is_open);
}

TEST_F(InfoSmallScene, StartButtonDuringAnotherBattleSaysWhy) {
    // The fixture leaves the message manager out, so the test that reads messages adds it. The
    // hook records the text of each posted message.
    refs.managers->AddComponent<MesManager>();
    std::vector<std::string> posted;
    s.services().onPost = [&](const std::string&, const std::string& t) { posted.push_back(t); };
    build();
    Entity* a = monster("甲", {0.5f, 0, 0});
    Entity* b = monster("乙", {3.0f, 0, 0});
    s.Start();
    frames(2);
    s.operations["开始战斗"]();
    ASSERT_EQ(fm->Monster, a);
    refs.player->SetPosition({2.6f, 0, 0});  // walks into the second one mid-battle
    frames(2);
    // The first battle closed its own panel, so a touch can open the second one while the fight is
    // still going on.
    ASSERT_TRUE(shown(panelOf(b)->开始战斗按钮));
    // Drops the messages of the first battle, so that the single one expected below must come from
    // the refused press.
    posted.clear();
    s.operations["开始战斗"]();
    EXPECT_EQ(fm->Monster, a);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], "<color=red>正在战斗中，这场战斗结束后才能开始新的战斗！</color>");
}

TEST_F(InfoSmallScene, EachMonsterCopyHasItsOwnPanel) {
    Entity* tmpl = kingTemplate(5);
    build();
    s.Start();
    // Both copies stand far from the player, so no touch opens their panels and the test sees just
    // the panels' creation.
    Entity* one = s.Instantiate(tmpl, Vec3{30, 30, 0}, refs.world);
    Entity* two = s.Instantiate(tmpl, Vec3{40, 30, 0}, refs.world);
    frames(1);
    ASSERT_NE(panelOf(one)->怪物信息面板, nullptr);
    EXPECT_NE(panelOf(one)->怪物信息面板, panelOf(two)->怪物信息面板);
    // The template is not a monster in play, so it has the component but no panel of its own.
    EXPECT_EQ(panelOf(tmpl)->怪物信息面板, nullptr);
    // The panel hangs under the canvas and not under its monster, so it has to be removed
    // separately when the monster goes.
    s.Destroy(one);
    frames(1);
    EXPECT_EQ(s.FindEntity("Canvas/怪物信息面板层")->children.size(), 2u);  // the prototype and the other's
}

TEST_F(InfoSmallScene, DetailsPanelSlidesAndStaysInAfterVictory) {
    build();
    s.Start();
    frames(1);
    auto* details = refs.player->GetComponent<ShowPlayerUI>();
    ASSERT_NE(details, nullptr);
    auto* rt = details->怪物信息面板->GetComponent<RectTransform>();
    // The resting place has a negative x, to the left of the shown position at 0. The panel starts
    // there and slides between the two.
    float rest = details->怪物信息面板位置.x;
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, rest);
    EXPECT_LT(rest, 0);

    struct Case {
        FightType state;
        bool staysIn;
    } cases[] = {{FightType::none, false}, {FightType::fightEnd, false}, {FightType::gameVictory, true}};
    for (const auto& c : cases) {
        fm->fightType = c.state;
        s.operations["显示玩家详情"]();
        // Twenty frames are 0.4 s, enough for the slide to finish in either direction.
        frames(20);
        EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);
        s.operations["收起玩家详情"]();
        frames(20);
        EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.staysIn ? 0 : rest) << int(c.state);
    }
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(details->player_LvName_text->text.rfind("LV.", 0), 0u);
    EXPECT_NE(details->player_LvName_text->text.find('\n'), std::string::npos);
}

TEST_F(InfoSmallScene, PillarListsTheKingsAndChoosesOne) {
    // The seven kings have to be registered before build(), which makes the pillar's entries from
    // them.
    for (int id = 99; id <= 105; ++id) kingTemplate(id);
    build();
    s.Start();
    frames(1);
    ASSERT_NE(ui->地城石柱界面, nullptr);
    ui->打开地城石柱界面();

    std::vector<历任魔王*> entries;
    ui->地城石柱界面->GetComponentsInChildren(entries, true);
    ASSERT_EQ(entries.size(), 7u);
    Entity* king101 = nullptr;
    // The pillar shows real copies of the kings, so what could make them act has to be off: a live
    // unit could fight and a live collider could open its panel on touch.
    for (auto* e : entries) {
        auto* unit = e->魔王->GetComponent<MonsterUnit>();
        EXPECT_FALSE(unit->enabled);  // a display copy never fights
        EXPECT_FALSE(e->魔王->GetComponent<Collider2D>()->enabled);
        EXPECT_EQ(unit->LV, 100);
        EXPECT_GT(unit->MaxHp, 0);
        EXPECT_EQ(e->entity->Find("名字")->GetComponent<Text>()->text, unit->Name);
        if (unit->ID == 101) king101 = e->魔王;
    }
    ASSERT_NE(king101, nullptr);
    // The display copies must stay out of the list of living monsters, or hunting would find them
    // on the floor.
    EXPECT_TRUE(MonsterManager::instance->live_mon_List.empty());

    ShowMonsterUI* kingPanel = panelOf(king101);
    EXPECT_FALSE(shown(kingPanel->怪物信息面板));  // shown and hidden again when it started
    // The operation's name ends in the king's id, so each king on the pillar has its own.
    s.operations["查看魔王详情_101"]();
    EXPECT_TRUE(shown(kingPanel->怪物信息面板));
    EXPECT_TRUE(shown(kingPanel->挑战魔王按钮));
    EXPECT_FALSE(shown(kingPanel->开始战斗按钮));
    frames(1);
    EXPECT_EQ(kingPanel->monster_LvName_text->text, "LV.100\n" + king101->GetComponent<FightUnit>()->Name);

    // Set to another king first, so that the 101 below can only come from the button.
    map->魔王ID = 99;
    s.operations["挑战魔王"]();
    EXPECT_EQ(map->魔王ID, 101);
    EXPECT_FALSE(shown(ui->地城石柱界面));
    EXPECT_FALSE(shown(kingPanel->挑战魔王按钮));
    EXPECT_FALSE(shown(kingPanel->怪物信息面板));  // it goes with the pillar
}

TEST_F(InfoSmallScene, EndlessModeHidesTheChallengeButton) {
    kingTemplate(102);
    build();
    s.Start();
    frames(1);
    ui->打开地城石柱界面();
    s.operations["查看魔王详情_102"]();
    ShowMonsterUI* p = nullptr;
    // The test holds no pointer to the display copy, so it looks through the scene's components
    // for the one whose panel is open.
    for (auto* c : s.components())
        if (auto* m = dynamic_cast<ShowMonsterUI*>(c); m && m->怪物信息面板 && shown(m->怪物信息面板)) p = m;
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown(p->挑战魔王按钮));
    // Difficulty 6 is the endless mode. The button is hidden by the next frame even though the
    // panel was already open when the mode changed.
    map->当前难度 = 6;
    frames(1);
    EXPECT_FALSE(shown(p->挑战魔王按钮));
}

TEST_F(InfoSmallScene, ClosedPanelTextsWaitAndOpeningShowsTheValuesOfNow) {
    build();
    Entity* a = monster("哥布林", {3, 0, 0});  // out of reach: the panel stays closed
    s.Start();
    frames(2);
    ShowMonsterUI* p = panelOf(a);
    ASSERT_FALSE(shown(p->怪物信息面板));
    std::string before = p->monster_hp_text->text;
    auto* u = a->GetComponent<MonsterUnit>();
    u->Hp = 41;
    u->LV = 4;
    frames(2);
    EXPECT_EQ(p->monster_hp_text->text, before) << "a closed panel formats nothing";
    EXPECT_LT(p->monster_hp_Img->fillAmount, 1.f) << "its bars still follow";
    // The monster is moved to the player here, not the other way round; for the touch it makes no
    // difference.
    a->localPosition = {0.5f, 0, 0};  // the player walks into it
    frames(2);
    ASSERT_TRUE(shown(p->怪物信息面板));
    EXPECT_EQ(p->monster_hp_text->text, "41/80");
    EXPECT_EQ(p->monster_LvName_text->text, "LV.4\n哥布林");
    // With the panel open, a change reaches the text in the next frame.
    u->Hp = 40;
    frames(1);
    EXPECT_EQ(p->monster_hp_text->text, "40/80");
}

namespace {
// Counts the entity itself and everything below it, so a leaf gives 1.
size_t treeSize(const Entity* e) {
    size_t n = 1;
    for (auto* c : e->children) n += treeSize(c);
    return n;
}
}  // namespace

TEST_F(InfoMainScene, PooledMonstersLendTheirPanelContentsAndGetTheirOwnStateBack) {
    for (int i = 0; i < 3; ++i) s.Frame(0.02f);
    auto* mm = MonsterManager::instance;
    auto& pool = ObjectPoolManager::instance->monsterPool;
    Entity* layer = s.FindEntity("Canvas/怪物信息面板层");
    ASSERT_TRUE(mm && layer && !mm->live_mon_List.empty());
    Entity* a = mm->live_mon_List.front();
    auto* pa = a->GetComponent<ShowMonsterUI>();
    int id = a->GetComponent<FightUnit>()->ID;
    ASSERT_NE(pa->开始战斗按钮, nullptr);
    // This and the bar below are marks that a freshly filled panel would not carry. If they are
    // there at the end, the state came back with the monster and not with the set of contents it
    // was lent.
    pa->开始战斗按钮->SetActive(true);  // as after a touch
    pa->monster_hpEffectImg->fillAmount = 0.25f;

    // Every monster of the floor goes back and comes out again, twice: the
    // panels' layer does not grow.
    std::vector<std::pair<int, Entity*>> out;
    // Keeps each monster with its kind, because the pool needs the kind both to take a monster
    // back and to give one out.
    for (Entity* m : mm->live_mon_List) out.push_back({m->GetComponent<FightUnit>()->ID, m});
    size_t before = 0;
    for (int round = 0; round < 2; ++round) {
        for (auto& [kind, m] : out) pool.KillMonster(kind, m);
        EXPECT_EQ(pa->开始战斗按钮, nullptr) << "lent";
        // m is a reference into out, so the list now holds whichever monsters the pool gave out,
        // and the next round returns exactly those.
        for (auto& [kind, m] : out) m = pool.SpawnMonster(kind);
        for (int i = 0; i < 3; ++i) s.Frame(0.02f);
        // Measured after the first round has filled the pool, so a set of contents created anew in
        // the second round would show as growth.
        if (round == 0) before = treeSize(layer);
    }
    EXPECT_EQ(treeSize(layer), before);
    // Whichever set it holds now, the first monster shows its own state.
    for (int i = 0; i < 200 && !a->activeSelf; ++i)
        if (!pool.SpawnMonster(id)) break;
    // The pool may hand out other monsters of the same kind first, so the loop above spawns until
    // this very one is out, at most 200 times. The test can go on only if it came.
    ASSERT_TRUE(a->activeSelf);
    ASSERT_NE(pa->开始战斗按钮, nullptr);
    EXPECT_TRUE(pa->开始战斗按钮->activeSelf);
    EXPECT_EQ(pa->monster_hpEffectImg->fillAmount, 0.25f);
    // Compared with the prototype, so a part lost or doubled while the contents were lent would
    // show.
    EXPECT_EQ(pa->怪物信息面板->children.size(), s.FindEntity("Canvas/怪物信息面板层/怪物信息面板原型")->children.size());
}

// A closed panel with nothing to step leaves the frame's run list; a value
// written straight into its monster (as scripts and tests do) still reaches
// its bars at once, and its texts when it opens. All within a second: no
// regeneration comes between.
TEST_F(InfoSmallScene, ARestingPanelWakesForAValueWrittenStraightIntoItsMonster) {
    // One row for each value a panel follows: how to write it, and which bar and text must show
    // it. The pointers to members let one loop check different bars and texts.
    struct Case {
        const char* field;
        void (*write)(MonsterUnit&);
        Image* ShowMonsterUI::*bar;
        float fill;
        Text* ShowMonsterUI::*text;
        const char* shown;
    };
    // The fills follow from the monster's starting values: 20/80 = 0.25, 80/160 = 0.5, 5/20 = 0.25
    // and 11/33 = 1/3. Raising MaxHp lowers the fill although no health is lost.
    const Case cases[] = {
        {"Hp", [](MonsterUnit& u) { u.Hp = 20; }, &ShowMonsterUI::monster_hp_Img, 0.25f,
         &ShowMonsterUI::monster_hp_text, "20/80"},
        {"MaxHp", [](MonsterUnit& u) { u.MaxHp = 160; }, &ShowMonsterUI::monster_hp_Img, 0.5f,
         &ShowMonsterUI::monster_hp_text, "80/160"},
        {"Mp", [](MonsterUnit& u) { u.Mp = 5; }, &ShowMonsterUI::monster_mp_Img, 0.25f,
         &ShowMonsterUI::monster_mp_text, "5/20"},
        {"Exp", [](MonsterUnit& u) { u.Exp = 11; }, &ShowMonsterUI::monster_exp_Img, 1.f / 3,
         &ShowMonsterUI::monster_exp_text, "11/33"},
    };
    build();
    std::vector<Entity*> ms;
    for (size_t i = 0; i < std::size(cases); ++i)
        ms.push_back(monster("哥布林", {3.f + float(i), 0, 0}));  // out of reach: closed
    s.Start();
    frames(3);
    // Taken while the panels are at rest, so that the panels woken below can be counted as the
    // difference.
    size_t listed = s.updateListSize();
    for (Entity* m : ms) ASSERT_TRUE(panelOf(m)->resting);
    for (size_t i = 0; i < std::size(cases); ++i) cases[i].write(*ms[i]->GetComponent<MonsterUnit>());
    frames(1);
    // Exactly one new entry for each monster written to: the four panels woke and nothing else
    // joined the list.
    EXPECT_EQ(s.updateListSize(), listed + std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].field);
        ShowMonsterUI* p = panelOf(ms[i]);
        EXPECT_FALSE(p->resting);
        // The bar is right in the very frame that woke the panel, not one frame later.
        EXPECT_FLOAT_EQ((p->*cases[i].bar)->fillAmount, cases[i].fill);
    }
    frames(1);
    EXPECT_TRUE(panelOf(ms[3])->resting) << "a gain shows at once: nothing left to step";
    EXPECT_FALSE(panelOf(ms[0])->resting) << "a loss trails off";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].field);
        ShowMonsterUI* p = panelOf(ms[i]);
        ms[i]->localPosition = {0.5f, 0, 0};  // the player walks into it
        frames(2);
        ASSERT_TRUE(shown(p->怪物信息面板));
        EXPECT_EQ((p->*cases[i].text)->text, cases[i].shown);
        // Only one panel can be open at a time, so this one is closed and its monster moved back
        // out of reach before the next one comes in.
        p->close_panel();
        ms[i]->localPosition = {3.f + float(i), 0, 0};
        frames(1);
    }
}
