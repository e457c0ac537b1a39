// Floor rewards: the offers after a descent, re-rolling, what each reward does,
// idle hunting taking them, and "loucengdata.dat".
#include <array>
#include <cstdio>
#include <set>
#include <sys/wait.h>

#include "combat/fight_manager.h"
#include "combat/player_unit.h"
#include "core/save_load_manager.h"
#include "engine/json_record.h"
#include "engine/persistent_files.h"
#include "engine/text_format.h"
#include "map_support.h"
#include "meta/floor_rewards_manager.h"
#include "program_run.h"
#include "relics/relics_catalogue.h"
#include "relics/relics_manager.h"
#include "talents/talent_catalogue.h"

namespace {
// Adds the reward manager and the player's unit to the map fixture, with helpers that descend,
// find the open panel and pick a chosen reward, so that tests need not depend on the random draw.
class FloorRewards : public MapFixture {
protected:
    FloorRewardsManager* rewards = nullptr;
    FightUnit* hero = nullptr;

    // The base SetUp must run first, because the manager instance and the player are taken from
    // the scene it builds. Difficulty 0 keeps the tests out of endless mode, where a descent
    // offers no rewards.
    void SetUp() override {
        MapFixture::SetUp();
        rewards = FloorRewardsManager::instance;
        ASSERT_NE(rewards, nullptr);
        hero = player->GetComponent<FightUnit>();
        map->当前难度 = 0;
    }
    // The lord is beaten before the descent, and one frame runs before a test looks at the new
    // floor.
    void descend() {
        beatLord();
        map->GoToNextLayers();
        scene.Frame(0.02f);
    }
    // Searches the whole scene instead of asking the manager, so a second panel left behind would
    // be counted too. Removed, destroyed and hidden panels are skipped.
    std::vector<楼层奖励面板*> panels() {
        std::vector<楼层奖励面板*> out;
        for (auto* c : scene.components())
            if (auto* p = dynamic_cast<楼层奖励面板*>(c);
                p && !p->removed && !p->entity->destroyed && p->entity->activeInHierarchy())
                out.push_back(p);
        return out;
    }
    // The panel's list has an entry for every handled reward, and the active ones are the current
    // offers. The ids come in list order, so two results can be compared directly.
    std::vector<int> shownIds(楼层奖励面板* p) {
        std::vector<int> ids;
        for (Entity* e : p->奖励选项列表)
            if (e->activeSelf) ids.push_back(e->GetComponent<FloorChoose>()->chooseID);
        return ids;
    }
    // An offer of the open panel, shown whatever was drawn.
    FloorChoose* offer(int id) {
        auto* p = rewards->OpenPanel();
        // Null when no panel is open or the id is not in its list; tests that read the result's
        // texts rely on 显示() having run after activation.
        if (!p) return nullptr;
        for (Entity* e : p->奖励选项列表)
            if (auto* c = e->GetComponent<FloorChoose>(); c->chooseID == id) {
                e->SetActive(true);
                c->显示();
                return c;
            }
        return nullptr;
    }
    int count(const std::string& text) const { return int(std::count(posted.begin(), posted.end(), text)); }
    // Skips null and destroyed entries in the unit's list. One unit can hold several relics of the
    // same name, so the result is a list and its size matters to the callers.
    std::vector<RelicsBase*> relicsOf(Entity* e, const std::string& name) {
        std::vector<RelicsBase*> out;
        for (Entity* r : e->GetComponent<FightUnit>()->mon_relics_list)
            if (auto* b = r && !r->destroyed ? r->GetComponent<RelicsBase>() : nullptr; b && b->relicsName == name)
                out.push_back(b);
        return out;
    }
};
}  // namespace

TEST_F(FloorRewards, EachDescentOffersThreeDifferentRewardsOutsideEndlessMode) {
    EXPECT_TRUE(panels().empty()) << "the first floor offers nothing";
    for (int floor = 2; floor <= 4; ++floor) {
        descend();
        ASSERT_EQ(panels().size(), 1u);
        auto ids = shownIds(panels()[0]);
        EXPECT_EQ(ids.size(), 3u);
        // A set drops duplicates, so a size of 3 means that the three ids differ.
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u);
        EXPECT_EQ(rewards->当前选项, ids) << "the dump shows what is offered";
        EXPECT_EQ(panels()[0]->奖励选项列表.size(), FloorChoose::HandledIds().size());
        // Each shown offer names itself from the floor table.
        for (Entity* e : panels()[0]->奖励选项列表) {
            if (e->activeSelf) {
                EXPECT_FALSE(e->GetComponent<FloorChoose>()->name_text->text.empty());
            }
        }
        // Each floor's offer is claimed before the next descent; otherwise that descent would add
        // an owed pick to the open panel.
        press("领取第1项楼层奖励");
        scene.Frame(0.02f);
        EXPECT_TRUE(panels().empty());
        EXPECT_TRUE(rewards->当前选项.empty());
    }
    map->当前难度 = 6;
    descend();
    EXPECT_TRUE(panels().empty()) << "endless floors offer no rewards";
}

TEST_F(FloorRewards, ReRollingSpendsAChargeOrIsRefused) {
    descend();
    auto* p = rewards->OpenPanel();
    ASSERT_NE(p, nullptr);
    scene.Frame(0.02f);
    EXPECT_EQ(p->choose_text->text, "1") << "one charge per descent";
    // Zero and negative charges are refused and left as they were, so -3 stays -3; otherwise one
    // charge is spent, 5 to 4.
    struct Case {
        int charges;
        int after;
        bool refused;
    } cases[] = {{0, 0, true}, {-3, -3, true}, {1, 0, false}, {5, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charges);
        gm->refreshChooseTimes = c.charges;
        auto before = shownIds(p);
        int refusals = count("刷新次数不足");
        press("刷新楼层奖励");
        scene.Frame(0.02f);
        EXPECT_EQ(gm->refreshChooseTimes, c.after);
        EXPECT_EQ(count("刷新次数不足"), refusals + (c.refused ? 1 : 0));
        EXPECT_EQ(shownIds(p).size(), 3u);
        // Unchanged offers are required only after a refusal. A paid re-roll is random and could
        // draw the same three again, so no difference is asserted for it.
        if (c.refused) {
            EXPECT_EQ(shownIds(p), before);
        }
        EXPECT_EQ(p->choose_text->text, std::to_string(c.after));
        EXPECT_EQ(rewards->OpenPanel(), p) << "re-rolling keeps the panel";
    }
}

// Each case descends three times: two picks, then a look at the sum. For id 101 the first pick
// gives 1000 and the third panel shows 2000.
TEST_F(FloorRewards, TheBonusRewardsRaiseTheirBonusAndShowTheSum) {
    struct Case {
        int id;
        float once;
        const char* shown;  // 累计 after two picks
    } cases[] = {{5, 0.4f, "累计：0.8秒"},  {6, 0.4f, "累计：0.8秒"}, {101, 1000, "累计：2000"},
                 {103, 10, "累计：20"},      {104, 2, "累计：4"},      {105, 100, "累计：200"},
                 {108, 1, "累计：2"},        {111, 100, "累计：200"},  {112, 100, "累计：200"},
                 {114, 0.01f, "累计：0.02"}, {116, 2, "累计：4"},      {118, 200, "累计：400"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Put back for each case, so that the repeated descents do not carry the test ever deeper.
        map->map_layers = 2;
        descend();
        FloorChoose* o = offer(c.id);
        ASSERT_NE(o, nullptr);
        o->领取楼层奖励();
        EXPECT_FLOAT_EQ(rewards->BonusOf(c.id), c.once);
        // What the talents and relics read is the same bonus.
        float read = c.id == 5 ? relic_meta::世界强化_5() : c.id == 6 ? relic_meta::绯红之王强化_6() : talent_hearts::Of(c.id);
        // Ids 5 and 6 are read through the relic functions and the others through
        // talent_hearts::Of(), so both routes are compared with the stored bonus.
        EXPECT_FLOAT_EQ(read, c.once);
        scene.Frame(0.02f);
        descend();
        o = offer(c.id);
        ASSERT_NE(o, nullptr);
        o->领取楼层奖励();
        scene.Frame(0.02f);
        descend();
        EXPECT_EQ(offer(c.id)->text->text, c.shown);
        // Closes the panel without claiming, so the next case's descent opens a new one instead of
        // owing a pick on this one.
        rewards->OpenPanel()->领取完成();
        scene.Frame(0.02f);
    }
    // Rewards without a bonus show no sum.
    descend();
    for (int id : {0, 1, 2, 3, 4}) EXPECT_EQ(offer(id)->text->text, "") << id;
}

// The usual jump is two floors, 1 to 3. At the lower difficulties the rows near the end differ: 22
// stays, 23 gains one, 24 and 25 stay. A plain cap on layers + 2 would not give these values.
// Difficulty 6 has no such limit, so 40 goes to 42.
TEST_F(FloorRewards, SpaceMovingSkipsFloorsUpToTheLastButOne) {
    struct Case {
        int layers, difficulty, after;
    } cases[] = {{21, 0, 23}, {22, 0, 22}, {23, 0, 24}, {24, 3, 24}, {25, 5, 25},
                 {1, 0, 3},   {20, 2, 22}, {23, 6, 25}, {40, 6, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers * 10 + c.difficulty);
        EXPECT_EQ(FloorChoose::空间移动后楼层(c.layers, c.difficulty), c.after);
    }
    descend();
    // Set after the descent, which changes the floor itself; the claim then starts from 21 and
    // ends on 23.
    map->map_layers = 21;
    offer(4)->领取楼层奖励();
    EXPECT_EQ(map->map_layers, 23);
}

TEST_F(FloorRewards, TheRewardsThatActAtOnce) {
    // 升级啦: one level's worth of experience; the player's own frame levels it up.
    descend();
    int lv = hero->LV;
    // Read before the claim, because levelling up changes needExp. The claim only adds experience;
    // the level rises in the next frame.
    float need = hero->needExp;
    offer(0)->领取楼层奖励();
    EXPECT_FLOAT_EQ(hero->Exp, need);
    scene.Frame(0.02f);
    EXPECT_EQ(hero->LV, lv + 1);

    // 意外之财: 5 to 29 gems, and the message says how many.
    for (int i = 0; i < 6; ++i) {
        // Every claim uses up its panel, so each of the six samples of the random amount needs its
        // own descent.
        descend();
        int before = gm->gemstone;
        size_t messages = posted.size();
        offer(1)->领取楼层奖励();
        int got = gm->gemstone - before;
        EXPECT_GE(got, 5);
        EXPECT_LE(got, 29);
        // Stops the test unless the claim posted something new; otherwise back() could return an
        // older message.
        ASSERT_GT(posted.size(), messages);
        EXPECT_EQ(posted.back(), Format("恭喜获得{0}颗宝石", got));
        scene.Frame(0.02f);
    }

    // 战力增幅: nothing without the broken horn, and the panel still closes; a level with it.
    descend();
    offer(2)->领取楼层奖励();
    scene.Frame(0.02f);
    EXPECT_TRUE(panels().empty());
    EXPECT_TRUE(relicsOf(player, "断裂的兽角").empty());
    // Gives the player the horn at level 4, so the same reward now has something to raise and the
    // level becomes 5.
    RelicsManager::instance->AddRelicsAndLv(10, player, 4);
    descend();
    offer(2)->领取楼层奖励();
    EXPECT_EQ(relicsOf(player, "断裂的兽角").at(0)->relicsLv, 5);
}

TEST_F(FloorRewards, TheContradictionArmsThePlayerAndEveryMonsterAlive) {
    descend();
    // A copy of the list, so the checks below run over the monsters that were alive before the
    // claim.
    std::vector<Entity*> first = monsters->live_mon_List;
    ASSERT_FALSE(first.empty());
    offer(3)->领取楼层奖励();
    scene.Frame(0.02f);
    ASSERT_EQ(relicsOf(player, "骨棒").size(), 1u);
    EXPECT_EQ(relicsOf(player, "骨棒")[0]->relicsLv, 1);
    for (Entity* m : first) {
        ASSERT_EQ(relicsOf(m, "骨棒").size(), 1u);
        EXPECT_EQ(relicsOf(m, "骨棒")[0]->relicsLv, 3);
    }
    // Again on the same floor: the player's club grows, each monster alive gets one more.
    rewards->showFloorRerwards();
    // The panel was reopened without a descent, so the same monsters are still alive and receive a
    // second club.
    offer(3)->领取楼层奖励();
    scene.Frame(0.02f);
    ASSERT_EQ(relicsOf(player, "骨棒").size(), 1u);
    EXPECT_EQ(relicsOf(player, "骨棒")[0]->relicsLv, 2);
    // The copy in the row at the top shows the new level too.
    int shownLv = 0;
    for (Entity* e : RelicsManager::instance->屏幕上方遗物显示网格->children)
        if (auto* r = e->GetComponent<RelicsBase>(); r && r->relicsName == "骨棒") shownLv = r->relicsLv;
    EXPECT_EQ(shownLv, 2);
    // The player's one club went up to level 2, whereas a monster gathers separate clubs, each at
    // level 3.
    for (Entity* m : monsters->live_mon_List) {
        auto clubs = relicsOf(m, "骨棒");
        EXPECT_EQ(clubs.size(), 2u);
        for (auto* c : clubs) EXPECT_EQ(c->relicsLv, 3);
    }
}

TEST_F(FloorRewards, ADescentWhileAPanelIsOpenOwesOneMorePickOnTheSamePanel) {
    descend();
    descend();
    ASSERT_EQ(panels().size(), 1u);
    auto* p = panels()[0];
    // The second descent opens no second panel; it raises the count of picks still owed on the
    // first.
    EXPECT_EQ(p->待选次数, 1);
    scene.Frame(0.02f);
    EXPECT_EQ(p->待选次数_text->text, "还可再选1次");
    press("领取第2项楼层奖励");
    scene.Frame(0.02f);
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_EQ(shownIds(p).size(), 3u) << "the owed pick draws three new offers";
    EXPECT_EQ(p->待选次数_text->text, "");
    press("领取第3项楼层奖励");
    scene.Frame(0.02f);
    EXPECT_TRUE(panels().empty());
    press("领取第1项楼层奖励");  // nothing left to claim: nothing happens
}

TEST_F(FloorRewards, IdleHuntingTakesAnOfferByItselfWhileThePlayerDecides) {
    descend();
    auto* p = rewards->OpenPanel();
    ASSERT_NE(p, nullptr);
    step(10);
    EXPECT_EQ(rewards->OpenPanel(), p) << "without idle hunting the panel waits for the player";
    // Idle hunting with its extras descends by itself and goes on after the offer is taken.
    p->领取完成();
    gm->是否自动挖矿 = true;
    // Given before the frame that turns experience into levels, so the hero is stronger when the
    // hunt starts.
    hero->Exp = 30000;
    scene.Frame(0.02f);
    monsters->开始挂机();
    // Counts messages that begin with the given text; rfind with position 0 tests the start alone,
    // since the reward's name follows.
    auto taken = [&] {
        int n = 0;
        for (auto& m : posted)
            if (m.rfind("挂机自动领取了楼层奖励：", 0) == 0) ++n;
        return n;
    };
    int floor = map->map_layers;
    // Runs until two offers have been taken, or at most 6000 frames of 0.1 s, 600 seconds of game
    // time, so a hunt that gets stuck fails the checks below instead of hanging.
    for (int i = 0; i < 6000 && taken() < 2; ++i) scene.Frame(0.1f);
    EXPECT_GT(map->map_layers, floor + 1);
    EXPECT_EQ(taken(), 2) << "one for each descent made by idle hunting";
    EXPECT_LE(panels().size(), 1u);
    EXPECT_TRUE(monsters->is_begin || map->is_begin || !monsters->live_mon_List.empty());
}

TEST_F(FloorRewards, SavedBonusesComeBackExactly) {
    // Three picks of 0.01f are added one by one. The check below adds the same way and compares
    // exactly, because a float sum need not equal 0.03f to the last bit.
    for (int i = 0; i < 3; ++i) {
        descend();
        offer(114)->领取楼层奖励();
        scene.Frame(0.02f);
    }
    descend();
    offer(5)->领取楼层奖励();
    rewards->石像鬼之心_117 = 7;  // stored only, kept all the same
    rewards->SaveFloorRewards();
    ASSERT_TRUE(PersistentFiles::Exists(FloorRewardsManager::LOUCENG_DATA));
    // Loading default data wipes the bonuses in memory, so the values checked next can only have
    // come from the file.
    FloorRewardsData zero;
    rewards->FloorRewardsDataToGame(zero);
    EXPECT_EQ(rewards->洞穴蜘蛛之心_114, 0);
    rewards->LoadFloorRewards();
    EXPECT_EQ(rewards->洞穴蜘蛛之心_114, 0.01f + 0.01f + 0.01f);
    EXPECT_EQ(rewards->世界强化_5, 0.4f);
    EXPECT_EQ(rewards->石像鬼之心_117, 7);
    rewards->delectFloorRewards();
    EXPECT_FALSE(PersistentFiles::Exists(FloorRewardsManager::LOUCENG_DATA));
    // A missing or damaged file leaves the bonuses as they are.
    for (const char* text : {"", "{\"世界强化_5\": ", "[1,2]"}) {
        SCOPED_TRACE(text);
        // A row that writes nothing leaves the file missing, since it was deleted just above; it
        // has to come before the rows that write one.
        if (*text) PersistentFiles::WriteAllText(FloorRewardsManager::LOUCENG_DATA, text);
        rewards->LoadFloorRewards();
        EXPECT_EQ(rewards->世界强化_5, 0.4f);
        EXPECT_EQ(rewards->洞穴蜘蛛之心_114, 0.01f + 0.01f + 0.01f);
    }
}

// Loading limits each bonus to a range: negatives become 0, and the upper limits equal a hundred
// picks, such as 100 * 0.4 = 40 and 100 * 1000 = 100000. The stored-only 117 is kept as it is,
// even at the largest int.
TEST_F(FloorRewards, AFileCannotMakeABonusRunAway) {
    PersistentFiles::WriteAllText(FloorRewardsManager::LOUCENG_DATA,
                                  R"({"世界强化_5":1e30,"绯红之王强化_6":-4,"水史莱姆之心_101":2147483647,)"
                                  R"("蓝沼蛙之心_104":-9,"洞穴蜘蛛之心_114":1e9,"牛头人之心_109":-1,"石像鬼之心_117":2147483647})");
    rewards->LoadFloorRewards();
    EXPECT_EQ(rewards->世界强化_5, 40.0f);
    EXPECT_EQ(rewards->绯红之王强化_6, 0.0f);
    EXPECT_EQ(rewards->水史莱姆之心_101, 100000);
    EXPECT_EQ(rewards->蓝沼蛙之心_104, 0);
    EXPECT_EQ(rewards->洞穴蜘蛛之心_114, 1.0f);
    EXPECT_EQ(rewards->牛头人之心_109, 0);
    EXPECT_EQ(rewards->石像鬼之心_117, 2147483647);
}

namespace {
using GameRun = ProgramRun;
// Runs the game's executable headless and collects what it prints.
GameRun runGame(const std::string& args) { return RunProgram("--headless " + args, true); }
}  // namespace

TEST(FloorRewardsHeadless, AScriptTakesTheOfferAfterADescentAndIdleHuntingTakesTheNext) {
    TempDir saves;
    saves.Write("t.txt",
                "new-game\n"
                "step 0.1\n"
                "press 选择难度_0\n"
                "press 关闭新手指引界面\n"
                "press 关闭地城石柱界面\n"
                "set PlayerUnit.Exp 30000\n"
                "step 1\n"
                "press 切换挂机设置\n"
                "press 开始挂机\n"
                "step 400\n"
                "press 停止挂机\n"
                "step 0.1\n"
                "press 领取第1项楼层奖励\n"
                "step 0.1\n"
                "dump\n");
    // The fixed seed makes the run repeatable. The script starts a hunt, stops it after 400
    // seconds and claims the first offer by hand before dumping the state.
    GameRun r = runGame("--seed 3 --data-dir " + saves.str() + " --script " + (saves.path / "t.txt").string());
    ASSERT_EQ(r.code, 0) << r.out.substr(0, 3000);
    EXPECT_NE(r.out.find("挂机自动领取了楼层奖励："), std::string::npos) << r.out.substr(0, 3000);
    // The dump comes last in the output, so the last line that opens with a brace is its start; +
    // 1 steps over the newline.
    auto start = r.out.rfind("\n{");
    ASSERT_NE(start, std::string::npos);
    // With exceptions turned off, bad JSON gives a discarded value, which the next check reports.
    auto dump = OrderedJson::parse(r.out.substr(start + 1), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_GE(dump["MapManager"]["map_layers"].get<int>(), 3);
    EXPECT_TRUE(dump.contains("FloorRewardsManager"));
    EXPECT_TRUE(dump["FloorRewardsManager"].contains("洞穴蜘蛛之心_114"));
}

TEST_F(FloorRewards, IdleHuntingPassesOverAnOfferThatWouldDoNothing) {
    struct Case {
        bool horn;
        int taken;
    } cases[] = {{false, 5}, {true, 2}};
    // The horn stays on the player once given, so the case without it must run first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horn);
        if (c.horn) RelicsManager::instance->AddRelicsAndLv(10, player, 1);
        map->map_layers = 2;
        descend();
        auto* p = rewards->OpenPanel();
        ASSERT_NE(p, nullptr);
        // Hides whatever was drawn, then shows 2 and 5, so automatic claiming has just these to
        // choose from. Without the horn, 2 would do nothing and 5 is taken; with it, 2 is taken.
        for (Entity* e : p->奖励选项列表) e->SetActive(false);
        offer(2);
        offer(5);
        float before = rewards->世界强化_5;
        p->自动领取();
        scene.Frame(0.02f);
        EXPECT_EQ(rewards->世界强化_5 > before, c.taken == 5);
        EXPECT_EQ(posted.back(), std::string("挂机自动领取了楼层奖励：") + (c.taken == 5 ? "世界强化" : "战力增幅"));
    }
}
