/*
 * Checks automatic hunting, which fights the floor's monsters one after another and then stops,
 * summons a missing king or goes down a floor. The fixture uses a small world with three monsters
 * that tests kill by hand, while FullGame builds the real main scene for descending and loading.
 * Both work the same way: a test writes health, floor or difficulty straight into the objects,
 * runs frames of 0.02 s, and then reads the battle state, the buttons and the messages.
 */
#include "ui/login_manager.h"
#include "scenes/scenes.h"
#include "units_fixture.h"

namespace {
class IdleHuntingTest : public UnitTest {
protected:
    // In spawn order, which is the order hunting is expected to follow. The pointers lead into the
    // current world, so a test that rebuilds w must clear this list too.
    std::vector<MonsterUnit*> floor;
    void SetUp() override {
        UnitTest::SetUp();
        for (int kind : {1, 2, 3}) {
            MonsterUnit* m = w->Spawn(kind, 2, {float(kind), -1, 0});
            m->Hp = m->MaxHp = 1e6f;  // battles end only when a test says so
            floor.push_back(m);
        }
        w->scene.Frame(0.02f);
    }
    // Zeroing the regeneration timer along with the health keeps a regeneration tick from lifting
    // the monster above zero before the frame notices its death.
    void Kill(MonsterUnit* m) {
        m->Hp = 0;
        m->生命自动回复计时器 = 0;
        w->scene.Frame(0.02f);
    }
    // Null means that no battle has an opponent, which the tests use as the sign that hunting is
    // idle between steps.
    Entity* Fighting() const { return w->fm->Monster; }
};

// The whole game, for descending: a new game's first floor.
struct FullGame {
    Scene s;
    MonsterManager* mm = nullptr;
    MapManager* map = nullptr;
    FightManager* fm = nullptr;
    // gameType is static and decides what the scene builds, so it is set before the scene is built
    // and started. The manager pointers are read only after Start and one frame.
    FullGame() {
        LoginManager::gameType = "开始游戏";
        BuildMainScene(s);
        s.Start();
        s.Frame(0.02f);
        mm = MonsterManager::instance;
        map = MapManager::instance;
        fm = FightManager::instance;
        // This flag switches the extras on. With it off, hunting stops on an emptied floor instead
        // of going down.
        GameManager::instance->是否自动挖矿 = true;
        auto* p = fm->Player->GetComponent<FightUnit>();
        // Enough health that the slime outlasts the battles; a test that wants a game over sets it
        // to 0 itself.
        p->Hp = p->MaxHp = 1e9f;
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest whole frame: 3.1 s is 155 frames even if the float
        // division lands just below that.
        for (int i = 0, n = int(seconds / 0.02f + 0.5f); i < n; ++i) s.Frame(0.02f);
    }
    // Ends the battle and empties the floor, as if the last monsters had died.
    void ClearFloor() {
        // The battle is ended and its opponent dropped before the monsters go, so the fight
        // manager is not left pointing at a removed one.
        fm->fightType = FightType::fightEnd;
        fm->Monster = nullptr;
        mm->清理全部怪物();
    }
};
}  // namespace

TEST_F(IdleHuntingTest, EmptyFloorOnlySaysSo) {
    w->mm->清理全部怪物();
    w->scene.operations.at("开始挂机")();
    EXPECT_EQ(w->Count("message:当前楼层无怪物!"), 1);
    EXPECT_FALSE(w->mm->is_begin);
    EXPECT_TRUE(w->mm->开始挂机按钮->activeSelf);
    EXPECT_FALSE(w->mm->停止挂机按钮->activeSelf);
}

TEST_F(IdleHuntingTest, FightsTheFloorInListOrderEveryThreeSeconds) {
    w->scene.operations.at("开始挂机")();
    EXPECT_TRUE(w->mm->is_begin);
    EXPECT_EQ(Fighting(), floor[0]->entity);  // the first step comes at once
    EXPECT_EQ(w->player->entity->position(), floor[0]->entity->position());
    EXPECT_EQ(w->Count("message:开始挂机!"), 1);
    EXPECT_FALSE(w->mm->开始挂机按钮->activeSelf);
    EXPECT_TRUE(w->mm->停止挂机按钮->activeSelf);

    Kill(floor[0]);
    // Kill has already run one frame, so this brings the clock to 2.82 s, just short of the next
    // step; the 0.2 s that follow carry it past 3 s.
    w->Run(2.8f);
    EXPECT_EQ(Fighting(), nullptr);
    w->Run(0.2f);
    EXPECT_EQ(Fighting(), floor[1]->entity);
    w->Run(3.1f);
    EXPECT_EQ(Fighting(), floor[1]->entity);  // a running battle is waited for
    Kill(floor[1]);
    w->Run(3);
    EXPECT_EQ(Fighting(), floor[2]->entity);
    Kill(floor[2]);
    // The step after the last monster finds the floor empty and ends hunting by itself, with the
    // same message and button swap as a stop by hand.
    w->Run(3);
    EXPECT_FALSE(w->mm->is_begin);
    EXPECT_EQ(w->Count("message:停止挂机!"), 1);
    EXPECT_TRUE(w->mm->开始挂机按钮->activeSelf);
    EXPECT_FALSE(w->mm->停止挂机按钮->activeSelf);
}

TEST_F(IdleHuntingTest, StartingDuringABattleReplacesIt) {
    floor[1]->StartFihgt();
    w->mm->开始挂机();
    EXPECT_EQ(w->fm->fightType, FightType::fighting);
    EXPECT_EQ(Fighting(), floor[0]->entity);
    w->mm->开始挂机();  // already running: nothing
    EXPECT_EQ(w->Count("message:开始挂机!"), 1);
}

TEST_F(IdleHuntingTest, StopEndsTheLoop) {
    w->mm->开始挂机();
    w->scene.operations.at("停止挂机")();
    EXPECT_FALSE(w->mm->is_begin);
    EXPECT_EQ(w->Count("message:停止挂机!"), 1);
    EXPECT_TRUE(w->mm->开始挂机按钮->activeSelf);
    EXPECT_FALSE(w->mm->停止挂机按钮->activeSelf);
    Kill(floor[0]);
    // Seven seconds cover two three-second steps, so a loop that was still alive would have picked
    // the next monster by now.
    w->Run(7);
    EXPECT_EQ(Fighting(), nullptr);
    w->mm->停止挂机();  // not running: nothing
    EXPECT_EQ(w->Count("message:停止挂机!"), 1);
}

// Left on, a revival or a load would walk straight back into the fight just lost.
TEST_F(IdleHuntingTest, AGameOverStopsHuntingAndARevivalLeavesItStopped) {
    w->mm->开始挂机();
    ASSERT_EQ(Fighting(), floor[0]->entity);
    w->player->Hp = 0;
    w->player->生命自动回复计时器 = 0;
    w->scene.Frame(0.02f);
    EXPECT_EQ(w->fm->fightType, FightType::gameOver);
    EXPECT_FALSE(w->mm->is_begin);
    EXPECT_EQ(w->Count("message:停止挂机!"), 1);
    EXPECT_EQ(w->Count("挂机已停止"), 1);
    w->Run(0.2f);  // the game over repeats while dead, the message does not
    EXPECT_EQ(w->Count("挂机已停止"), 1);
    w->player->Hp = w->player->MaxHp;  // as the revival does
    w->fm->fightType = FightType::fightEnd;
    w->Run(7);
    EXPECT_EQ(Fighting(), nullptr);
    EXPECT_FALSE(w->mm->is_begin);
    EXPECT_TRUE(w->mm->开始挂机按钮->activeSelf);
    w->mm->开始挂机();  // the player starts it again
    EXPECT_EQ(Fighting(), floor[0]->entity);
}

// The game over has to win over the monster's death. If the death were handled last, the battle
// would count as won and hunting would go on with a dead slime.
TEST_F(IdleHuntingTest, ASlimeAndAMonsterFallingInOneFrameIsAGameOver) {
    w->mm->开始挂机();
    ASSERT_EQ(Fighting(), floor[0]->entity);
    w->player->Hp = 0;
    w->player->生命自动回复计时器 = 0;
    floor[0]->Hp = 0;
    floor[0]->生命自动回复计时器 = 0;
    w->scene.Frame(0.02f);
    EXPECT_EQ(w->fm->fightType, FightType::gameOver);
    EXPECT_FALSE(w->mm->is_begin);
    w->Run(4);
    EXPECT_EQ(w->fm->fightType, FightType::gameOver);
    EXPECT_EQ(Fighting(), nullptr);
}

TEST_F(IdleHuntingTest, AGameOverWithHuntingOffSaysNothingAboutIt) {
    floor[0]->StartFihgt();
    w->player->Hp = 0;
    w->player->生命自动回复计时器 = 0;
    w->scene.Frame(0.02f);
    EXPECT_EQ(w->fm->fightType, FightType::gameOver);
    EXPECT_EQ(w->Count("挂机已停止"), 0);
    EXPECT_EQ(w->Count("message:停止挂机!"), 0);
}

// The last floor can be built without its king; hunting must not wait there for ever.
TEST_F(IdleHuntingTest, TheLastFloorWithoutItsKingGetsItSummoned) {
    struct Case {
        int difficulty;
        bool summoned;
    } cases[] = {{0, true}, {5, true}, {6, false}};
    // Each case gets a fresh world: the old one is dropped, the stale pointers are cleared and
    // SetUp spawns three new monsters. Difficulty 6 is the endless mode, where floor 25 is not the
    // last and so no king is due.
    for (auto c : cases) {
        w.reset();
        floor.clear();
        SetUp();
        w->map->map_layers = 25;
        w->map->当前难度 = c.difficulty;
        w->map->魔王ID = 100;
        w->mm->开始挂机();
        // The three seconds after each kill bring the next step. After the third kill that step
        // finds the floor empty and summons the king; fighting him takes one more step, hence the
        // extra run below.
        for (MonsterUnit* m : floor) {
            ASSERT_EQ(Fighting(), m->entity);
            Kill(m);
            w->Run(3);
        }
        bool kingStands = !w->mm->live_mon_List.empty() && w->mm->live_mon_List.front()->GetComponent<FightUnit>()->ID == 100;
        EXPECT_EQ(kingStands, c.summoned) << c.difficulty;
        EXPECT_EQ(w->mm->is_begin, c.summoned) << c.difficulty;
        if (c.summoned) {
            w->Run(3);
            EXPECT_EQ(Fighting(), w->mm->live_mon_List.front()) << c.difficulty;
        }
        EXPECT_EQ(w->Count("召唤魔王"), 0) << "hunting needs no hint";
    }
}

TEST_F(IdleHuntingTest, ClearingTheLastFloorByHandSaysOnceHowToSummonTheKing) {
    struct Case {
        int floor, difficulty, hints;
    } cases[] = {{25, 0, 1}, {24, 0, 0}, {25, 6, 0}};
    for (auto c : cases) {
        w.reset();
        floor.clear();
        SetUp();
        w->map->map_layers = c.floor;
        w->map->当前难度 = c.difficulty;
        for (MonsterUnit* m : floor) {
            m->StartFihgt();
            Kill(m);
            w->Run(1);
        }
        ASSERT_TRUE(w->mm->live_mon_List.empty());
        // The count covers the hint given on clearing the floor as well as this direct call, so a
        // repeated hint would show up as 2.
        w->mm->提示召唤魔王();
        EXPECT_EQ(w->Count("点击“召唤魔王”"), c.hints) << c.floor << " " << c.difficulty;
    }
}

TEST_F(IdleHuntingTest, VictoryStopsHuntingAndBothButtonsStayHidden) {
    MonsterUnit* king = w->Spawn(100, 30);
    // The king was spawned last, so he is moved from the back of the list to the front, where
    // hunting looks first. His pointer is copied before the back is popped, or it would be lost.
    w->mm->live_mon_List.insert(w->mm->live_mon_List.begin(), w->mm->live_mon_List.back());
    w->mm->live_mon_List.pop_back();
    w->scene.Frame(0.02f);
    w->mm->开始挂机();
    ASSERT_EQ(Fighting(), king->entity);
    Kill(king);
    EXPECT_EQ(w->fm->fightType, FightType::gameVictory);
    // The three ordinary monsters still stand, so it is the victory and not an empty floor that
    // ends hunting here.
    w->Run(3);
    EXPECT_FALSE(w->mm->is_begin);
    EXPECT_EQ(w->Count("message:停止挂机!"), 1);
    EXPECT_FALSE(w->mm->开始挂机按钮->activeSelf);
    EXPECT_FALSE(w->mm->停止挂机按钮->activeSelf);
    EXPECT_EQ(Fighting(), nullptr);
}

TEST(IdleHuntingDescentTest, DescendsWithExtrasOnAndStopsOnTheLastFloor) {
    GameFolders folders;
    LogCapture log;
    Random::Seed(3);
    FullGame g;
    ASSERT_FALSE(g.mm->live_mon_List.empty());
    // Only the floor number changes; the monsters are still those of the first floor, which is
    // enough because ClearFloor removes them anyway.
    g.map->map_layers = 24;
    g.mm->开始挂机();
    ASSERT_TRUE(g.mm->is_begin);
    g.ClearFloor();
    g.Run(3.1f);
    EXPECT_EQ(g.map->map_layers, 25);
    EXPECT_FALSE(g.mm->is_begin);
    EXPECT_FALSE(g.mm->live_mon_List.empty());
    g.Run(1.6f);  // hunting starts again 1.5 s later
    EXPECT_TRUE(g.mm->is_begin);
    EXPECT_EQ(g.fm->fightType, FightType::fighting);

    // Cleared without its king: hunting summons it instead of going down.
    g.ClearFloor();
    g.Run(3.5f);
    EXPECT_TRUE(g.mm->is_begin);
    g.Run(2);
    EXPECT_EQ(g.map->map_layers, 25);  // no floor below the last one
    ASSERT_EQ(g.mm->live_mon_List.size(), 1u);
    // The main scene picks the king itself, so the test accepts an id from 99 upwards, where the
    // kings' ids begin.
    EXPECT_GE(g.mm->live_mon_List.front()->GetComponent<FightUnit>()->ID, 99);
}

TEST(IdleHuntingDescentTest, ALoadAfterAGameOverLeavesHuntingStopped) {
    GameFolders folders;
    LogCapture log;
    Random::Seed(3);
    FullGame g;
    g.mm->开始挂机();  // saves before the battle
    ASSERT_EQ(g.fm->fightType, FightType::fighting);
    auto* p = g.fm->Player->GetComponent<FightUnit>();
    p->Hp = 0;
    g.Run(0.1f);
    ASSERT_EQ(g.fm->fightType, FightType::gameOver);
    EXPECT_FALSE(g.mm->is_begin);
    g.s.operations.at("读取所有数据")();
    ASSERT_EQ(g.fm->fightType, FightType::fightEnd);
    g.Run(7);
    EXPECT_FALSE(g.mm->is_begin);
    EXPECT_NE(g.fm->fightType, FightType::fighting);
}

TEST(IdleHuntingDescentTest, ExtrasOffStopAndEndlessGoesOn) {
    struct Case {
        bool extras;
        int difficulty, floor, next;
    } cases[] = {{false, 0, 3, 3}, {true, 6, 30, 31}};
    for (auto c : cases) {
        GameFolders folders;
        LogCapture log;
        Random::Seed(4);
        FullGame g;
        GameManager::instance->是否自动挖矿 = c.extras;
        g.map->当前难度 = c.difficulty;
        g.map->map_layers = c.floor;
        g.mm->开始挂机();
        ASSERT_TRUE(g.mm->is_begin);
        g.ClearFloor();
        // Three seconds to the step that finds the floor empty, 1.5 s until hunting starts again
        // below, and a little slack. Without extras the floor stays 3 and hunting ends; in endless
        // mode floor 30 leads to 31, past the 25 of the other difficulties.
        g.Run(4.6f);
        EXPECT_EQ(g.map->map_layers, c.next);
        EXPECT_EQ(g.mm->is_begin, c.extras);
    }
}
