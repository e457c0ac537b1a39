// The nine event tiles: pages open on contact, quests and trades pay their
// relics, kills are counted, and progress survives a save and a new scene.
#include <functional>
#include <memory>
#include <set>

#include "combat/fight_manager.h"
#include "map/event_manager.h"
#include "map/event_tiles.h"
#include "map/tiles.h"
#include "engine/state_probe.h"
#include "map_support.h"
#include "relics/relics_manager.h"

namespace {
// Tests reach a tile in three ways: walkTo moves the slime and lets the scene find the contact,
// touch calls the contact handler directly, and press runs a named operation as a button would.
// Results are read from the tile's own fields, the player's unit, the gem count and the messages
// gathered in posted.
class EventTiles : public MapFixture {
protected:
    EventManager* events = nullptr;
    FightUnit* me = nullptr;

    void SetUp() override {
        MapFixture::SetUp();
        // An open panel keeps event pages shut, so the difficulty panel is closed before a test
        // touches a tile. Messages from the set-up are cleared further down, which lets last()
        // report what the test itself caused.
        ui->关闭难度选择界面();
        emptyFloor();
        player->SetPosition({0, 0, 0});
        posted.clear();
        events = EventManager::instance;
        ASSERT_NE(events, nullptr);
        me = unit(player);
    }
    template <class T>
    T* event(int id, int x = 2, int y = 0) {
        Entity* t = place(id, x, y);
        return t ? t->GetComponent<T>() : nullptr;
    }
    void walkTo(int x, int y) {
        player->SetPosition({float(x), float(y), 0});
        // Changing the position does not run the contact handler by itself. The three short frames
        // give the scene time to notice that the slime has entered or left a tile.
        for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
    }
    void touch(EventTile* t) { t->OnTriggerEnter2D(player->GetComponent<Collider2D>()); }
    // Asks for exactly one entry, so a tile listed twice fails just like a missing one.
    bool listed(Entity* t) const { return std::count(map->tile_List.begin(), map->tile_List.end(), t) == 1; }
    // Looks at the newest entry of the dead list, so it must be asked before another tile of the
    // same id goes back to that pool.
    bool pooled(EventTile* t) const { return tiles->FindPoolByTileId(t->tileID)->deadTiles.back() == t->entity; }
    bool holds(const char* relic) const { return RelicsManager::Holds(me, relic); }
    std::string last() const { return posted.empty() ? "" : posted.back(); }
    Text* text(Entity* page, const char* name) const {
        for (Entity* c : page->children)
            if (c->name == name) return c->GetComponent<Text>();
        return nullptr;
    }
    // A monster of `kind` on the floor, dying in its next frame.
    void killMonster(int kind) {
        Entity* m = ObjectPoolManager::instance->monsterPool.SpawnMonster(kind);
        ASSERT_NE(m, nullptr);
        m->SetPosition({-3, -3, 0});
        auto* u = unit(m);
        u->LV = 1;
        u->monsterGetData(kind);
        monsters->live_mon_List.push_back(m);
        // The monster gets one frame alive before its health drops to 0, and the next frame
        // handles the death. Kill counting thus runs through the normal death path instead of
        // being called by hand.
        scene.Frame(0.02f);
        u->Hp = 0;
        scene.Frame(0.02f);
        ASSERT_FALSE(m->activeSelf);
    }
};

// ---- pages ----

TEST_F(EventTiles, WalkingOntoEveryEventOpensItsPageAndItsLeaveControlClosesIt) {
    for (int id = 14; id <= 22; ++id) {
        SCOPED_TRACE(id);
        auto* t = event<EventTile>(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tileType, TileType::事件);
        walkTo(2, 0);
        ASSERT_NE(t->事件页面, nullptr);
        EXPECT_TRUE(t->事件页面->activeSelf);
        EXPECT_TRUE(t->PageShown());
        EXPECT_TRUE(ui->is_open);
        press("关闭事件页面");
        EXPECT_FALSE(t->事件页面->activeSelf);
        EXPECT_FALSE(ui->is_open);
        // The slime steps off first, so that the next tile placed at (2, 0) sees a fresh contact.
        // The tile then leaves the map list, where it is the last entry, and returns to its pool;
        // otherwise tiles would pile up on the same cell.
        walkTo(0, 0);
        map->tile_List.pop_back();
        tiles->KillTile(id, t->entity);
    }
}

TEST_F(EventTiles, NoPageOpensWhileAnotherPanelIsOpenYetTheQuestsStillNoteTheTouch) {
    auto* t16 = event<事件问号16>(16, 2, 0);
    auto* t19 = event<事件问号19>(19, -2, 0);
    auto* t17 = event<事件问号17>(17, 0, 2);
    ui->is_open = true;
    for (EventTile* t : {static_cast<EventTile*>(t16), static_cast<EventTile*>(t19), static_cast<EventTile*>(t17)}) {
        touch(t);
        EXPECT_FALSE(t->事件页面->activeSelf) << t->tileID;
    }
    // The touch has different effects on the two quests even with the page held back. Tile 16 sets
    // its goal of 5 but stays not started, since it waits for an explicit yes. Tile 19 counts as
    // accepted at once and raises its flag in the manager.
    EXPECT_EQ(t16->needKill_9, 5);
    EXPECT_EQ(t16->eventState_9, "未开始");
    EXPECT_EQ(t19->eventState_3, "接受任务");
    EXPECT_TRUE(events->事件问号19);
}

// ---- 14 and 15: trades ----

TEST_F(EventTiles, GivingLifeTakesAThousandAtATime) {
    // The limits differ by one point: 999 is refused with a message, while exactly 1000 passes
    // that check but is still not taken, so the gift needs more than 1000. With 1500, one call
    // takes 1000 and leaves 500, even though the wish to give more may remain.
    struct Case {
        float hp;
        float hpAfter, given;
        std::string message;
    } cases[] = {
        {999, 999, 0, "每次贡献血量不能少于1000！"},
        {1000, 1000, 0, ""},  // exactly 1000: nothing at all
        {1500, 500, 1000, "贡献成功！"},
    };
    auto* t = event<事件问号14>(14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        posted.clear();
        t->addUpHp = 0;
        me->Hp = c.hp;
        t->贡献血量();
        EXPECT_EQ(me->Hp, c.hpAfter);
        EXPECT_EQ(t->addUpHp, c.given);
        EXPECT_EQ(last(), c.message);
    }
}

TEST_F(EventTiles, TradingExperienceTakesAHundredAtATime) {
    auto* t = event<事件问号15>(15);
    me->Exp = 99;
    t->交易经验值();
    EXPECT_EQ(last(), "你需要更多的战斗！");
    EXPECT_EQ(t->addUpExp, 0);
    // One call trades a single batch however much is held: 250 becomes 150 and not 50.
    me->Exp = 250;
    t->交易经验值();
    EXPECT_EQ(last(), "成功交易100点经验值！");
    EXPECT_EQ(me->Exp, 150);
    EXPECT_EQ(t->addUpExp, 100);
}

// Each quest: the claim refused below its goal, then paid with its relic, and the tile gone.
TEST_F(EventTiles, ClaimsPayTheRelicOnlyAtTheGoal) {
    struct Case {
        int id;
        // Sets progress just below the goal or exactly on it. The shortfall is one unit of each
        // quest: 49000 of 50000 life is one gift of 1000 short, 7900 of 8000 experience is one
        // trade of 100 short, and the kill quests lack one kill.
        std::function<void(EventTile*, bool full)> fill;
        std::string refusal, won;
        const char* relic;
    } cases[] = {
        {14, [](EventTile* t, bool f) { static_cast<事件问号14*>(t)->addUpHp = f ? 50000 : 49000; },
         "吸血鬼表示还不够，还需要更多！", "<color=red>恭喜获得遗物：世界！</color>", "世界"},
        {15, [](EventTile* t, bool f) { static_cast<事件问号15*>(t)->addUpExp = f ? 8000 : 7900; },
         "请遵守你我之间契约内容！", "<color=red>恭喜获得遗物：绯红之王！</color>", "绯红之王"},
        {16,
         [](EventTile* t, bool f) {
             auto* q = static_cast<事件问号16*>(t);
             q->needKill_9 = 5;
             q->addUpKill_9 = f ? 5 : 4;
         },
         "请喊出我们的口号！", "<color=red>恭喜获得遗物：纯爱砍刀！</color>", "纯爱砍刀"},
        {19, [](EventTile* t, bool f) { static_cast<事件问号19*>(t)->addUpKill_3 = f ? 10 : 9; },
         "那就麻烦你了！", "<color=red>恭喜获得遗物：神奇宝珠！</color>", "神奇宝珠"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* t = event<EventTile>(c.id);
        walkTo(2, 0);
        // Tile 16 starts unaccepted, unlike tile 19, which accepts on contact, so its quest is
        // taken on before the claim is tried.
        if (auto* q = dynamic_cast<事件问号16*>(t)) q->一刀一个牛头人();
        c.fill(t, false);
        press("领取事件奖励");
        EXPECT_EQ(last(), c.refusal);
        EXPECT_FALSE(holds(c.relic));
        EXPECT_TRUE(listed(t->entity));
        // The same tile is claimed again after the refusal, which shows that a refused claim
        // leaves the tile and its page usable.
        c.fill(t, true);
        press("领取事件奖励");
        EXPECT_EQ(last(), c.won);
        EXPECT_TRUE(holds(c.relic));
        EXPECT_FALSE(listed(t->entity));
        EXPECT_TRUE(pooled(t));
        EXPECT_FALSE(t->事件页面->activeSelf);
        EXPECT_FALSE(ui->is_open);
        walkTo(0, 0);
    }
}

TEST_F(EventTiles, ThePagesShowTheProgress) {
    auto* t14 = event<事件问号14>(14);
    walkTo(2, 0);
    t14->addUpHp = 3000;
    scene.Frame(0.02f);
    EXPECT_EQ(t14->任务进度->text, "贡献进度:3000/50000");
    press("关闭事件页面");
    walkTo(0, 0);
    auto* t20 = event<事件问号20>(20, 0, 2);
    walkTo(0, 2);
    EXPECT_EQ(t20->机器人等级->text, "未来机器等级:0");
    // At level 0 the price is 45. The upgrade cases further down fit 45 plus half the level,
    // rounded down: 50 at level 10 and 92 at level 95.
    EXPECT_EQ(t20->升级所需宝石->text, "升级所需宝石：45");
}

// ---- 16 and 19: kill quests ----

TEST_F(EventTiles, TheMinotaurQuestCountsMinotaursOnlyOnceAccepted) {
    auto* t = event<事件问号16>(16);
    walkTo(2, 0);
    EXPECT_EQ(t->needKill_9, 5);
    EXPECT_TRUE(t->未开始任务显示->activeSelf);
    EXPECT_FALSE(t->接受任务显示->activeSelf);
    killMonster(9);
    EXPECT_EQ(t->addUpKill_9, 0);  // not accepted yet
    press("一刀一个牛头人");
    scene.Frame(0.02f);
    EXPECT_EQ(t->eventState_9, "接受任务");
    EXPECT_TRUE(events->事件问号16);
    EXPECT_FALSE(t->未开始任务显示->activeSelf);
    EXPECT_TRUE(t->接受任务显示->activeSelf);
    killMonster(9);
    // A monster of kind 4 dies as well and must leave the count at 1, since this quest counts kind
    // 9.
    killMonster(4);
    EXPECT_EQ(t->addUpKill_9, 1);
    scene.Frame(0.02f);
    EXPECT_EQ(t->任务进度->text, "击杀牛头人:1/5");
}

TEST_F(EventTiles, RefusingTheMinotaurQuestSendsItsTileAwayForGood) {
    auto* t = event<事件问号16>(16);
    // The entity pointer is kept because the tile is gone after the refusal. Later lines compare
    // its address and do not read through it.
    Entity* e = t->entity;
    walkTo(2, 0);
    press("牛头人天下第一");
    EXPECT_EQ(last(), "<color=red>纯爱战神离开了地下城！</color>");
    EXPECT_FALSE(events->事件问号16);
    EXPECT_FALSE(listed(e));
    EXPECT_FALSE(ui->is_open);  // the page goes with it, so other panels open again
    auto* pool = tiles->FindPoolByTileId(16);
    // A refused tile is in neither list of its pool, so the pool cannot hand it out again. A
    // claimed tile differs: it goes to the dead list and can be reused. The closing frame runs the
    // scene once with the tile gone.
    EXPECT_EQ(std::count(pool->liveTiles.begin(), pool->liveTiles.end(), e), 0);
    EXPECT_EQ(std::count(pool->deadTiles.begin(), pool->deadTiles.end(), e), 0);
    scene.Frame(0.02f);
}

TEST_F(EventTiles, TheChestQuestStopsCountingOnceClaimed) {
    auto* t = event<事件问号19>(19);
    walkTo(2, 0);
    // Feeds kinds straight to the manager, without real monsters. Ten of kind 3 reach the goal,
    // and the one of kind 9 must not raise the count to 11.
    for (int i = 0; i < 10; ++i) events->判断怪物ID是否为事件目标(3);
    events->判断怪物ID是否为事件目标(9);
    EXPECT_EQ(t->addUpKill_3, 10);
    scene.Frame(0.02f);
    EXPECT_EQ(t->任务进度->text, "击杀宝箱怪:10/10");
    press("领取事件奖励");
    EXPECT_TRUE(holds("神奇宝珠"));
    // The manager's flag stays true after the claim, yet a further kill leaves the count at 10.
    // The flag alone therefore does not tell whether kills are still being counted.
    EXPECT_TRUE(events->事件问号19);
    events->判断怪物ID是否为事件目标(3);
    EXPECT_EQ(t->addUpKill_3, 10);
}

// ---- shops ----

TEST_F(EventTiles, ShopsSellTheirRelicForGems) {
    struct Case {
        int id, price;
        const char* operation;
        const char* relic;
    } cases[] = {
        {17, 200, "购买黄金矿镐", "黄金矿镐"},
        {18, 400, "购买秘术宝典", "秘术宝典"},
        {21, 500, "购买黄金圣杯", "黄金圣杯"},
        {22, 100, "购买蓝零王的项链", "蓝零王的项链"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* t = event<EventTile>(c.id);
        walkTo(2, 0);
        gm->gemstone = c.price - 1;
        press(c.operation);
        EXPECT_EQ(last(), "不要总想着白嫖!!!");
        EXPECT_EQ(gm->gemstone, c.price - 1);
        EXPECT_FALSE(holds(c.relic));
        // The 7 spare gems show that the exact price is taken and the rest kept: at 200 the player
        // holds 207 and ends with 7. The refusal just before, one gem short, must leave the gems
        // untouched.
        gm->gemstone = c.price + 7;
        press(c.operation);
        EXPECT_EQ(last(), std::string("<color=red>恭喜获得遗物：") + c.relic + "！</color>");
        EXPECT_EQ(gm->gemstone, 7);
        EXPECT_TRUE(holds(c.relic));
        EXPECT_FALSE(listed(t->entity));
        EXPECT_FALSE(ui->is_open);
        walkTo(0, 0);
    }
}

TEST_F(EventTiles, TheNecklaceIsSoldOnce) {
    // Relic 9 is the necklace, given here without the shop. With 1000 gems against a price of 100,
    // the refusal can come from ownership alone, and it must cost nothing.
    RelicsManager::instance->AddRelics(9, player);
    auto* t = event<事件问号22>(22);
    walkTo(2, 0);
    gm->gemstone = 1000;
    press("购买蓝零王的项链");
    EXPECT_EQ(last(), "无法重复购买!!!");
    EXPECT_EQ(gm->gemstone, 1000);
    EXPECT_TRUE(listed(t->entity));
}

// ---- 20: the future machine ----

TEST_F(EventTiles, TheMachineIsBoughtOnceAndUpgradedUpToLevelAHundred) {
    auto* t = event<事件问号20>(20);
    walkTo(2, 0);
    // The order walks through the machine's states: upgrading before owning it is refused, 49 gems
    // are one too few, and 50 buy it at level 10.
    press("升级未来机器");
    EXPECT_EQ(last(), "没有，我咋升级哇!");
    gm->gemstone = 49;
    press("购买未来机器");
    EXPECT_EQ(last(), "不要总想着白嫖!!!");
    gm->gemstone = 50;
    press("购买未来机器");
    EXPECT_EQ(last(), "<color=red>恭喜获得遗物：未来机器！</color>");
    EXPECT_EQ(gm->gemstone, 0);
    EXPECT_EQ(t->robot_Lv, 10);
    EXPECT_FALSE(ui->is_open);
    EXPECT_TRUE(listed(t->entity));  // the tile stays
    // No gems are left at this point, yet the answer is about owning the machine and not about the
    // price, so ownership is checked first. The page is closed too, and the operation still
    // answers.
    press("购买未来机器");
    EXPECT_EQ(last(), "这玩意没多的，只有这一个!");

    struct Case {
        int lv, gems;
        int lvAfter, gemsAfter;
        std::string message;
    } cases[] = {
        {10, 49, 10, 49, "不要总想着白嫖!!!"},
        {10, 50, 15, 0, "<color=red>遗物：未来机器升级成功！</color>"},
        {95, 92, 100, 0, "<color=red>遗物：未来机器升级成功！</color>"},
        {100, 999, 100, 999, "你让它去打魔王，不太现实！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lv);
        // Level and gems are set afresh per case, so the cases do not build on one another. An
        // upgrade adds 5 levels: 10 becomes 15 for 50 gems, and 95 reaches the cap of 100 for 92.
        // At the cap nothing is charged, even with 999 gems.
        t->robot_Lv = c.lv;
        gm->gemstone = c.gems;
        press("升级未来机器");
        EXPECT_EQ(t->robot_Lv, c.lvAfter);
        EXPECT_EQ(gm->gemstone, c.gemsAfter);
        EXPECT_EQ(last(), c.message);
    }
}

TEST_F(EventTiles, TheMachineHuntsOncePerIntervalOfGameTime) {
    // The expected values fit 30 seconds per unit of speed plus the floor times a factor of 1, 4
    // or 5 for difficulty 0, 3 or 5. So 1.7 x 30 + 10 x 4 = 91, and 3.5 x 30 + 25 x 5 = 230. At
    // speed 0 the floor part remains: 40.
    struct Case {
        float speed;
        int difficulty, floor;
        float interval;
    } cases[] = {{0, 3, 10, 40}, {1.7f, 3, 10, 91}, {1, 0, 1, 31}, {3.5f, 5, 25, 230}};
    for (const Case& c : cases) {
        gm->当前倍速 = c.speed;
        map->当前难度 = c.difficulty;
        map->map_layers = c.floor;
        EXPECT_FLOAT_EQ(事件问号20::HuntInterval(), c.interval) << c.speed << " " << c.difficulty;
    }
    // Speed 1, difficulty 0 and floor 1 give the 31-second interval that the steps below rely on.
    gm->当前倍速 = 1;
    map->当前难度 = 0;
    map->map_layers = 1;
    auto* t = event<事件问号20>(20, 4, 4);
    RelicsManager::instance->AddRelics(6, player);
    t->robot_Lv = 10;
    // One prey: a level-5 minotaur, which also counts for the minotaur quest.
    auto* quest = event<事件问号16>(16, -4, 4);
    quest->一刀一个牛头人();
    Entity* prey = ObjectPoolManager::instance->monsterPool.SpawnMonster(9);
    prey->SetPosition({-3, -3, 0});
    unit(prey)->LV = 5;
    unit(prey)->monsterGetData(9);
    monsters->live_mon_List.push_back(prey);
    t->狩猎计时器 = 0;
    // Stops just short of 31 seconds, so the prey must still be alive; the next 0.2 seconds cross
    // the limit. Frames of 0.1 keep the timer's overshoot small.
    step(30.9f, 0.1f);
    EXPECT_TRUE(prey->activeSelf);
    step(0.2f, 0.1f);
    EXPECT_FALSE(prey->activeSelf);
    EXPECT_EQ(std::count(monsters->live_mon_List.begin(), monsters->live_mon_List.end(), prey), 0);
    EXPECT_EQ(quest->addUpKill_9, 1);
    EXPECT_LT(t->狩猎计时器, 0.15f);  // back to 0 at the hunt
    EXPECT_NE(std::find(posted.begin(), posted.end(), "未来机器狩猎-LV.5 牛头人成功！"), posted.end());
    // A second full interval passes with no monster left, and the machine reports that it found no
    // target.
    step(31.1f, 0.1f);
    EXPECT_EQ(last(), "未来机器未寻找到目标！");
}

TEST_F(EventTiles, TheMachineWaitsWhileTheSlimeLiesDeadAndHuntsOnceRevived) {
    auto* t = event<事件问号20>(20, 4, 4);
    RelicsManager::instance->AddRelics(6, player);
    t->robot_Lv = 10;
    Entity* prey = ObjectPoolManager::instance->monsterPool.SpawnMonster(9);
    prey->SetPosition({-3, -3, 0});
    unit(prey)->LV = 5;
    unit(prey)->monsterGetData(9);
    monsters->live_mon_List.push_back(prey);
    // Stands in for the slime's death. The 40 seconds that follow would otherwise bring a hunt.
    FightManager::instance->fightType = FightType::gameOver;
    t->狩猎计时器 = 0;
    step(40, 0.1f);
    EXPECT_TRUE(prey->activeSelf) << "no hunt for a dead slime";
    FightManager::instance->fightType = FightType::fightEnd;  // revived
    // The 0.2 seconds after the revival are far less than an interval, so the hunt must come from
    // time gathered earlier. A timer that restarted at the revival would fail here.
    step(0.2f, 0.1f);
    EXPECT_FALSE(prey->activeSelf) << "the hunt it waited for";
}

TEST_F(EventTiles, AHuntedMonsterPaysItsExperienceMoreWithTheOrb) {
    auto* t = event<事件问号20>(20);
    // The run without the orb comes first because the relic stays once it is added.
    for (bool orb : {false, true}) {
        SCOPED_TRACE(orb);
        if (orb) RelicsManager::instance->AddRelics(5, player);
        Entity* prey = ObjectPoolManager::instance->monsterPool.SpawnMonster(4);
        unit(prey)->LV = 12;
        unit(prey)->monsterGetData(4);
        monsters->live_mon_List.push_back(prey);
        // The drop is read before the kill, while the monster still holds its data. With the orb
        // the gain is 1.2 times the drop, rounded to a whole number: a drop of 12 would give 14.4,
        // so 14.
        int drop = unit(prey)->DropExp;
        me->Exp = 0;
        t->杀死狩猎目标(prey);
        EXPECT_EQ(me->Exp, orb ? RoundHalfEven(1.2f * float(drop)) : float(drop));
        EXPECT_FALSE(prey->activeSelf);
        EXPECT_TRUE(monsters->live_mon_List.empty());
    }
}

using NewGameEvents = MapFixture;
}  // namespace

// A new game of its own: the events wait where the player finds them.
TEST_F(NewGameEvents, ThePlayerFindsThemOnTheRowAboveTheFloorAndTheyTravelDown) {
    for (int id = 14; id <= 22; ++id) {
        SCOPED_TRACE(id);
        Entity* t = map->findTileById(id);
        ASSERT_NE(t, nullptr);
        if (id == 20) continue;  // the machine stands on the first floor
        EXPECT_EQ(cy(t), 5);
    }
    // Every event cell is its own, so every page can be reached.
    std::set<int> xs;
    for (int id : {14, 15, 16, 17, 18, 19, 21, 22}) xs.insert(cx(map->findTileById(id)));
    EXPECT_EQ(xs.size(), 8u);
    for (Entity* m : monsters->live_mon_List) unit(m)->isLock = "no";
    ui->关闭难度选择界面();
    map->GoToNextLayers();
    std::set<int> parked;
    for (int id = 14; id <= 22; ++id) {
        Entity* t = map->findTileById(id);
        ASSERT_NE(t, nullptr) << id;
        // On the next floor the machine joins the row as well, so nine separate columns are
        // expected instead of eight.
        EXPECT_EQ(cy(t), 5) << id;
        parked.insert(cx(t));
    }
    EXPECT_EQ(parked.size(), 9u);
}

// ---- persistence: a save, then a new scene on the same data folder ----

namespace {
// A whole game for the save tests. Its helpers go through the managers' shared instances and not
// through its own scene, so they must be used while this game is the current one.
struct Game {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    Game() {
        BuildMainScene(*scene);
        scene->Start();
        scene->Frame(0.001f);
    }
    template <class T>
    T* event(int id) const {
        Entity* e = MapManager::instance->findTileById(id);
        return e ? e->GetComponent<T>() : nullptr;
    }
    // What map persistence does for every tile of the floor.
    void saveEvents() const {
        for (Entity* e : MapManager::instance->tile_List)
            EventManager::instance->保存所有事件属性(e->GetComponent<Tile>()->tileID, e);
    }
    void loadEvents() const {
        for (Entity* e : MapManager::instance->tile_List)
            EventManager::instance->读取所有事件属性(e->GetComponent<Tile>()->tileID, e);
    }
};
}  // namespace

TEST(EventProgress, QuestsAndTradesKeepTheirProgressAcrossASaveAndANewScene) {
    GameFolders folders;
    LogCapture log;
    LoginManager::gameType = "开始游戏";
    Random::Seed(3);
    {
        // The inner block destroys the first game before the second is built, so progress can
        // reach the second one through the stored settings alone.
        Game first;
        first.event<事件问号14>(14)->addUpHp = 7000;
        first.event<事件问号15>(15)->addUpExp = 300;
        auto* q16 = first.event<事件问号16>(16);
        // Set by hand because nobody touches the tile here, and it is the touch that normally sets
        // the goal. The goal is saved with the rest and must come back as 5.
        q16->needKill_9 = 5;
        q16->一刀一个牛头人();
        q16->addUpKill_9 = 2;
        auto* q19 = first.event<事件问号19>(19);
        q19->eventState_3 = "接受任务";
        q19->addUpKill_3 = 4;
        first.event<事件问号20>(20)->robot_Lv = 25;
        first.saveEvents();
    }
    SettingsStore::Reload();  // what the next start reads: the file
    EXPECT_EQ(SettingsStore::GetFloat("addUpHp"), 7000);
    EXPECT_EQ(SettingsStore::GetString("eventState_9"), "接受任务");
    EXPECT_EQ(SettingsStore::GetInt("robot_Lv"), 25);

    Game second;
    // A new game starts from the tiles' own values; a load brings the stored ones.
    EXPECT_EQ(second.event<事件问号14>(14)->addUpHp, 0);
    EXPECT_EQ(second.event<事件问号16>(16)->eventState_9, "未开始");
    EXPECT_FALSE(EventManager::instance->事件问号16);
    second.loadEvents();
    EXPECT_EQ(second.event<事件问号14>(14)->addUpHp, 7000);
    EXPECT_EQ(second.event<事件问号15>(15)->addUpExp, 300);
    auto* q16 = second.event<事件问号16>(16);
    EXPECT_EQ(q16->addUpKill_9, 2);
    EXPECT_EQ(q16->needKill_9, 5);
    EXPECT_EQ(q16->eventState_9, "接受任务");
    auto* q19 = second.event<事件问号19>(19);
    EXPECT_EQ(q19->addUpKill_3, 4);
    EXPECT_EQ(q19->needKill_3, 10);
    EXPECT_EQ(q19->eventState_3, "接受任务");
    EXPECT_EQ(second.event<事件问号20>(20)->robot_Lv, 25);
    // A restored accepted quest counts again from its first frame.
    second.scene->Frame(0.02f);
    // Loading restores the tiles' fields, while the manager's flags, false in a new game, are
    // raised again by the frame. The counts then go on from the stored values: 2 becomes 3 and 4
    // becomes 5.
    EXPECT_TRUE(EventManager::instance->事件问号16);
    EXPECT_TRUE(EventManager::instance->事件问号19);
    EventManager::instance->判断怪物ID是否为事件目标(9);
    EventManager::instance->判断怪物ID是否为事件目标(3);
    EXPECT_EQ(q16->addUpKill_9, 3);
    EXPECT_EQ(q19->addUpKill_3, 5);
}

TEST(EventProgress, TheShopsAndAbsentKeysKeepNothing) {
    GameFolders folders;
    LogCapture log;
    LoginManager::gameType = "开始游戏";
    Random::Seed(4);
    Game game;
    game.loadEvents();  // nothing stored yet: zero and empty
    EXPECT_EQ(game.event<事件问号14>(14)->addUpHp, 0);
    // A fresh tile holds 未开始, so the empty text shows that loading overwrites the tile's own value
    // even when nothing was stored.
    EXPECT_EQ(game.event<事件问号16>(16)->eventState_9, "");
    EXPECT_EQ(game.event<事件问号20>(20)->robot_Lv, 0);
    for (int id : {17, 18, 21, 22}) EventManager::instance->保存所有事件属性(id, MapManager::instance->findTileById(id));
    EXPECT_FALSE(SettingsStore::HasKey("addUpHp"));
}

TEST_F(NewGameEvents, TheDumpShowsTheEventsProgress) {
    auto* t = map->findTileById(14)->GetComponent<事件问号14>();
    t->addUpHp = 4000;
    // The dump follows the manager's tile fields into the tiles' own components, so a value set on
    // tile 14 appears under the manager's entry for it.
    OrderedJson j = probe::DumpComponent(EventManager::instance);
    EXPECT_EQ(j["事件问号16"], false);
    EXPECT_EQ(j["事件地砖14"]["addUpHp"], 4000.0);
    EXPECT_EQ(j["事件地砖20"]["robot_Lv"], 0);
    EXPECT_EQ(j["事件地砖16"]["eventState_9"], "未开始");
}
