// Ore, chests and fountains on an emptied floor of the real main scene.
#include "map/tiles.h"
#include "map_support.h"
#include "ui/mes_manager.h"

namespace {
// Starts each test on a bare floor with the player at the origin, so the tiles a test places are
// the ones it meets. Cell (0, 0) serves as the resting place between touches.
class MapTiles : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        ui->关闭难度选择界面();
        emptyFloor();
        player->SetPosition({0, 0, 0});
        // Comes last, because the steps above may post messages and some tests expect an empty
        // list.
        posted.clear();
    }
    Entity* panel(const char* name) const { return scene.FindEntity(std::string("Canvas/") + name); }
    TilePoolItem* pool(int id) const { return tiles->FindPoolByTileId(id); }
    // Means listed exactly once, so a tile entered twice does not pass as listed.
    bool listed(Entity* t) const { return std::count(map->tile_List.begin(), map->tile_List.end(), t) == 1; }
    // Walk onto a cell and stand there for a few physics steps.
    void walkTo(int x, int y) {
        // The player is set down on the cell directly and touches nothing on the way; the frames
        // then let the physics notice the contact.
        player->SetPosition({float(x), float(y), 0});
        for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
    }
    // Gives an empty text when the popup has no label, so a comparison fails instead of crashing.
    std::string popup() const { return MesManager::instance->box_Des ? MesManager::instance->box_Des->text : ""; }
};
}  // namespace

// Follows each kind of ore from the first touch to its return to the pool, and checks both the
// payout and the state left for the next use.
TEST_F(MapTiles, OreMinesGemsUntilUsedUpThenGoesBack) {
    for (int id : {10, 11, 12}) {
        SCOPED_TRACE(id);
        Entity* t = place(id, 1, 0);
        auto* ore = t->GetComponent<矿石>();
        ASSERT_NE(ore, nullptr);
        // Ids 10, 11 and 12 allow 2, 3 and 4 mines.
        int mines = id - 8;
        EXPECT_EQ(ore->mineTimes, mines);
        walkTo(1, 0);
        EXPECT_TRUE(panel("矿石面板")->activeSelf);
        EXPECT_TRUE(ui->is_open);
        for (int i = 0; i < mines; ++i) {
            int before = gm->gemstone;
            press("开采矿石");
            // The payout is random, so the test takes the difference, checks its range and then
            // expects the same number in the message.
            int g = gm->gemstone - before;
            EXPECT_GE(g, 2);
            EXPECT_LE(g, 4);
            EXPECT_EQ(posted.back(), Format("一阵~铛铛铛后，恭喜获得<color=purple> {0} </color>颗宝石！", g));
        }
        // No extra call is made after the last mine: using up the count is what removes the tile
        // and closes the panel.
        EXPECT_FALSE(listed(t));
        EXPECT_FALSE(t->activeSelf);
        EXPECT_FALSE(ui->is_open);
        EXPECT_FALSE(panel("矿石面板")->activeSelf);
        EXPECT_EQ(pool(id)->deadTiles.back(), t);
        EXPECT_EQ(ore->mineTimes, mines);  // the pool puts the count back
        // Steps off the cell so that the next ore, placed on the same spot, gets a fresh touch.
        walkTo(0, 0);
    }
}

TEST_F(MapTiles, UsedUpOrePaysNothing) {
    auto* ore = place(12, 1, 0)->GetComponent<矿石>();
    ore->mineTimes = 0;
    // Called directly, without touch or panel, so that the count of zero alone has to stop the
    // payout.
    ore->开采矿石();
    EXPECT_EQ(gm->gemstone, 0);
    EXPECT_TRUE(posted.empty());
}

// Forces every outcome of the chest in turn by seeding the generator, then checks the text, the
// one value that should move and the ones that should not.
TEST_F(MapTiles, ChestGivesOnePrize) {
    struct Prize {
        // Upper bound of the draw for this prize, inclusive; the lower bound is the row before. A
        // draw of 2 gives the first row, 2.5 the second.
        float upTo;
        int GameManager::*counter;  // null: the player's experience, or nothing
        int amount;
        std::string text;
    };
    const std::string head = "你一阵鼓捣...打开宝箱 \n 发现宝箱里面藏着";
    const Prize prizes[] = {
        {2, &GameManager::gemstone, 99, head + "<color=purple>99颗宝石</color>！"},
        {7, &GameManager::forgetSkillTimes, 1,
         head + "一个颗<color=purple>遗忘果实</color>！\n 你食用过后，获得一次遗忘技能的机会。"},
        {12, &GameManager::forgetTalentTimes, 1,
         head + "一个颗<color=purple>敲除果实</color>！\n 你食用过后，获得一次敲除拟态天赋的机会。"},
        {19, &GameManager::skillPonit, 300, head + "一个颗<color=purple>技能果实</color>！\n 你食用过后，获得获得300技能点。"},
        {26, nullptr, 8, head + "一个颗<color=purple>经验果实</color>！\n 你食用过后，获得大量经验值。"},
        {33, &GameManager::gemstone, 59, head + "<color=purple>59颗宝石</color>！"},
        {65, &GameManager::gemstone, 10, head + "<color=purple>10颗宝石</color>！"},
        {101, nullptr, 0, "你一阵鼓捣...打开宝箱 \n 发现宝箱里面空空如也！"},
    };
    auto* me = unit(player);
    // The experience row's amount of 8 holds only while this much experience is needed for the
    // next level.
    ASSERT_FLOAT_EQ(me->needExp, 11);  // ⟦0.7 × 11⟧ = 8
    // Find a seed for every prize from the chest's own draw.
    std::vector<int> seedFor(std::size(prizes), -1);
    // The rarest prize takes about one draw in a hundred, so this many seeds reach every row; a
    // row without a seed is caught by the assertion in the loop below.
    for (int s = 1; s < 20000; ++s) {
        Random::Seed(uint64_t(s));
        float r = Random::Range(1.0f, 101.0f);
        // The last bound equals the top of the draw, which keeps the scan inside the table.
        size_t k = 0;
        while (r > prizes[k].upTo) ++k;
        // Keeps the first seed found for a row.
        if (seedFor[k] < 0) seedFor[k] = s;
    }
    for (size_t k = 0; k < std::size(prizes); ++k) {
        SCOPED_TRACE(prizes[k].text);
        ASSERT_GE(seedFor[k], 0);
        Entity* t = place(9, -1, 0);
        auto* chest = t->GetComponent<宝箱>();
        walkTo(-1, 0);
        ASSERT_TRUE(panel("宝箱面板")->activeSelf);
        // A null member pointer must not be applied to the manager, so rows without a counter take
        // zero.
        int before = prizes[k].counter ? gm->*prizes[k].counter : 0;
        float exp = me->Exp;
        const std::vector<int GameManager::*> all = {&GameManager::gemstone, &GameManager::forgetSkillTimes,
                                                     &GameManager::forgetTalentTimes, &GameManager::skillPonit};
        std::vector<int> counters;
        for (auto c : all) counters.push_back(gm->*c);
        // Seeded right before the unlock, after the frames of walkTo, so that the chest's draw is
        // the first one from this seed, just as in the search above.
        Random::Seed(uint64_t(seedFor[k]));
        press("解锁宝箱");
        EXPECT_EQ(popup(), prizes[k].text);
        EXPECT_TRUE(MesManager::instance->box_Panle->activeSelf);
        if (prizes[k].counter) {
            EXPECT_EQ(gm->*prizes[k].counter - before, prizes[k].amount);
        }
        // Experience must stay put for counter prizes; for the empty chest the amount is 0, so it
        // must stay put there too.
        EXPECT_FLOAT_EQ(me->Exp - exp, prizes[k].counter ? 0.0f : float(prizes[k].amount));
        // No other counter moves.
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] != prizes[k].counter) {
                EXPECT_EQ(gm->*all[i], counters[i]);
            }
        EXPECT_FALSE(listed(t));
        EXPECT_FALSE(t->activeSelf);
        EXPECT_FALSE(ui->is_open);
        EXPECT_FALSE(panel("宝箱面板")->activeSelf);
        EXPECT_EQ(chest->tileID, 9);
        // The popup outlives the chest's own panel and is closed here before the next round.
        MesManager::instance->close_box();
        walkTo(0, 0);
    }
}

TEST_F(MapTiles, TouchOpensNothingWhileAnotherPanelIsOpen) {
    place(10, 1, 0);
    place(9, -1, 0);
    // Set by hand to stand for some other open panel.
    ui->is_open = true;
    walkTo(1, 0);
    walkTo(-1, 0);
    EXPECT_FALSE(panel("矿石面板")->activeSelf);
    EXPECT_FALSE(panel("宝箱面板")->activeSelf);
    ui->is_open = false;
    // The player already stands on the chest's cell, and the panel opens on entering, so the touch
    // has to begin anew.
    walkTo(0, 0);
    walkTo(-1, 0);
    EXPECT_TRUE(panel("宝箱面板")->activeSelf);
    // The chest's panel is open: the ore stays shut.
    walkTo(0, 0);
    walkTo(1, 0);
    EXPECT_FALSE(panel("矿石面板")->activeSelf);
    press("关闭宝箱面板");
    EXPECT_FALSE(panel("宝箱面板")->activeSelf);
    EXPECT_FALSE(ui->is_open);
    // Monsters and other tiles only touch the player.
    Entity* other = scene.CreateEntity("石头");
    auto* box = other->AddComponent<Collider2D>();
    // The open flag is false by now, so only the foreign collider can be what keeps the panel
    // shut.
    place(10, 2, 2)->GetComponent<矿石>()->OnTriggerEnter2D(box);
    EXPECT_FALSE(panel("矿石面板")->activeSelf);
}

// Runs a fountain through a whole cycle: ready, drunk from, refilling and ready again, with label
// and colour following the state.
TEST_F(MapTiles, FountainHealsThenRefillsInSixtySeconds) {
    Entity* t = place(13, 0, 1);
    auto* f = t->GetComponent<祝福之泉>();
    ASSERT_NE(f->name_text, nullptr);
    ASSERT_NE(f->sp, nullptr);
    EXPECT_EQ(f->name_text->entity->parent->parent, t);  // its own label, not the template's
    auto* me = unit(player);
    me->MaxHp = 1000;
    me->Hp = 100;
    me->MaxMp = 200;
    me->Mp = 5;
    walkTo(0, 1);
    EXPECT_EQ(f->name_text->text, "<color='#02F635'>祝福之泉</color>");
    EXPECT_EQ(f->sp->color, Color::White());
    ASSERT_TRUE(panel("祝福之泉面板")->activeSelf);
    EXPECT_TRUE(ui->is_open);
    // Set again because the frames of walkTo may have changed them, and the sums below are exact.
    me->Hp = 100;
    me->Mp = 5;
    press("饮用祝福之泉");
    // The drink restores 30% of each maximum: 100 + 300 of 1000 health, and 5 + 60 of 200 mana.
    EXPECT_FLOAT_EQ(me->Hp, 400);
    EXPECT_FLOAT_EQ(me->Mp, 65);
    EXPECT_EQ(posted.back(), "~咕咕咕，饮用了泉水，神清气爽！");
    EXPECT_TRUE(panel("祝福之泉面板")->activeSelf);  // stays open
    press("饮用祝福之泉");
    EXPECT_EQ(posted.back(), "祝福泉水正在重新汇聚，等待一段时间再来吧！");
    press("关闭祝福之泉面板");
    EXPECT_FALSE(ui->is_open);

    // Refilling: grey until 60 s have passed; touching opens nothing meanwhile.
    walkTo(0, 0);
    step(30);
    walkTo(0, 1);
    EXPECT_FALSE(panel("祝福之泉面板")->activeSelf);
    EXPECT_EQ(f->name_text->text, "<color='#8C908D'>祝福之泉</color>");
    EXPECT_EQ(f->sp->color, Color::Rgb(0x8C, 0x90, 0x8D));
    walkTo(0, 0);
    // Runs 294 frames of 0.1 s. With the 30 s above and nine short frames of 0.02 s, about 59.6 s
    // have passed since the drink, just short of 60; one more second goes past it.
    step(29.5f - 0.12f);
    EXPECT_LT(f->泉水计时器, 60);
    step(1);
    EXPECT_GE(f->泉水计时器, 60);
    EXPECT_EQ(f->name_text->text, "<color='#02F635'>祝福之泉</color>");
    EXPECT_EQ(f->sp->color, Color::White());
    walkTo(0, 1);
    EXPECT_TRUE(panel("祝福之泉面板")->activeSelf);
}

TEST_F(MapTiles, AutoMiningUsesEveryChestAndOre) {
    // Nothing to use: nothing happens.
    map->自动挖矿和开启宝箱();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(gm->gemstone, 0);

    Entity* fountain = place(13, 3, 3);
    // Chests and ores are mixed in the list, with the fountain ahead of them, so the run has to
    // remove tiles between others and leave the fountain alone.
    std::vector<Entity*> used = {place(10, 1, 1), place(9, 2, 1), place(11, 1, 2), place(12, 2, 2), place(9, 3, 1)};
    auto* mined = used[3]->GetComponent<矿石>();
    mined->开采矿石();  // one of four already taken
    posted.clear();
    map->自动挖矿和开启宝箱();
    for (Entity* t : used) {
        EXPECT_FALSE(listed(t));
        EXPECT_FALSE(t->activeSelf);
    }
    EXPECT_TRUE(listed(fountain));
    for (int id : {9, 10, 11, 12}) EXPECT_TRUE(pool(id)->liveTiles.empty()) << id;
    // 2 + 3 + 3 mines: the mined ore pays only what it had left.
    EXPECT_EQ(std::count_if(posted.begin(), posted.end(),
                            [](const std::string& m) { return m.find("铛铛铛") != std::string::npos; }),
              8);
    // The pool restores the full count of 4, not the 3 the ore had when the run began.
    EXPECT_EQ(mined->mineTimes, 4);
    EXPECT_FALSE(ui->is_open);
    EXPECT_FALSE(panel("矿石面板")->activeSelf);
    EXPECT_FALSE(panel("宝箱面板")->activeSelf);
    // The two chests tell their prizes in the log, one line each; no popup stays over the hunt.
    EXPECT_FALSE(MesManager::instance->box_Panle->activeSelf);
    EXPECT_EQ(std::count_if(posted.begin(), posted.end(),
                            [](const std::string& m) {
                                // Position 0 makes this a test of how the message starts. The
                                // popup's space, line break and space must have become a single
                                // space: neither a break nor a double space may remain.
                                return m.rfind("你一阵鼓捣...打开宝箱 发现宝箱里面", 0) == 0 &&
                                       m.find('\n') == std::string::npos && m.find("  ") == std::string::npos;
                            }),
              2);
}

// Both ores use the same panel, so a press must reach the ore that was touched: it drops from 2 to
// 1 while the other keeps 2.
TEST_F(MapTiles, SharedPanelActsOnTheTileThatOpenedIt) {
    Entity* near = place(10, 1, 0);
    Entity* far = place(10, -3, -3);
    walkTo(1, 0);
    press("开采矿石");
    EXPECT_EQ(near->GetComponent<矿石>()->mineTimes, 1);
    EXPECT_EQ(far->GetComponent<矿石>()->mineTimes, 2);
    press("关闭矿石面板");
    EXPECT_FALSE(panel("矿石面板")->activeSelf);
    press("开采矿石");  // hidden panel: no tile to act on
    EXPECT_EQ(near->GetComponent<矿石>()->mineTimes, 1);
}

// Clears the floor under each kind of open panel; the panel must close and its button must no
// longer reach the pooled tile.
TEST_F(MapTiles, LeavingTheFloorTakesAwayAnOpenPanel) {
    struct Case {
        int id;
        const char* panel;
        const char* use;
    };
    for (const Case& c : {Case{10, "矿石面板", "开采矿石"}, Case{9, "宝箱面板", "解锁宝箱"},
                          Case{13, "祝福之泉面板", "饮用祝福之泉"}}) {
        SCOPED_TRACE(c.panel);
        Entity* t = place(c.id, 1, 0);
        walkTo(1, 0);
        ASSERT_TRUE(panel(c.panel)->activeSelf);
        // Down the stairs with the panel still up: the tile goes back untouched.
        map->清理所有地砖();
        EXPECT_FALSE(t->activeSelf);
        EXPECT_FALSE(panel(c.panel)->activeSelf);
        EXPECT_FALSE(ui->is_open);
        int gems = gm->gemstone;
        posted.clear();
        press(c.use);
        // Pressed twice, which would use up an ore of two mines if the button still held it.
        press(c.use);
        EXPECT_EQ(gm->gemstone, gems);
        EXPECT_TRUE(posted.empty());
        if (c.id == 10) {
            // The full count for id 10, so neither press was taken from it.
            EXPECT_EQ(t->GetComponent<Tile>()->mineTimes, 2);
        }
        walkTo(0, 0);
    }
}
