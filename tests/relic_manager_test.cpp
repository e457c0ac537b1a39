// The relic manager: giving relics with and without a level, the top-row
// copies, lookups, release dispatch and the fighters' saved relics.
#include "relics_support.h"

namespace {
bool logged(const LogCapture& log, const std::string& line) {
    for (const auto& d : log.debug)
        if (d == line) return true;
    return false;
}
}  // namespace

TEST_F(RelicsTest, LevelledAndPlainRelicsAndTheirTopRowCopies) {
    struct Case {
        int lv;  // -1: without a level
        int held, copy;
    } cases[] = {{6, 6, 6}, {-1, 1, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lv);
        build();
        rm->屏幕上方遗物显示网格->SetActive(true);  // shown, so its copies come to life
        RelicsBase* r = give(player, 10, c.lv);
        EXPECT_EQ(r->relicsLv, c.held);
        EXPECT_EQ(r->relicsName, "断裂的兽角");
        EXPECT_EQ(r->relicsState, "战斗开始");
        EXPECT_EQ(r->entity->parent, player->relicsGird);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0]->relicsLv, c.copy);
        EXPECT_EQ(shown()[0]->relicsId, 10);
        EXPECT_EQ(player->mon_relics_list.size(), 1u);  // the copy is in no list
    }
}

TEST_F(RelicsTest, MonstersGetNoTopRowCopyAndLookupsFindTheFirst) {
    MonsterUnit* m = monster(5);
    give(m, 10, 3);
    give(m, 10, 8);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(rm->findRelicsByName("断裂的兽角", m->entity));
    EXPECT_FALSE(rm->findRelicsByName("断裂的兽", m->entity));
    EXPECT_EQ(rm->findRelicsEntityByName("断裂的兽角", m->entity), m->mon_relics_list[0]);
    EXPECT_EQ(rm->findRelicsEntityByIDRelease(10, m->entity), m->mon_relics_list[0]);
    EXPECT_EQ(rm->getRelicsNameById(14), "爆裂手机");
    EXPECT_EQ(rm->getRelicsNameById(20), "");
    // Two copies release the first twice.
    rm->releaseAllRelics(m->entity, player->entity);
    EXPECT_FLOAT_EQ(m->MonShield, 2 * 0.3f * 1000);
}

TEST_F(RelicsTest, MissingRelicsAndTemplatesOnlyWriteTheirLines) {
    EXPECT_EQ(rm->findRelicsEntityByName("世界", player->entity), nullptr);
    EXPECT_TRUE(logged(log, "*******错误，没有相关圣人遗物"));
    log.debug.clear();
    rm->AddRelics(42, player->entity);
    EXPECT_TRUE(logged(log, "*******错误，没有相关圣人遗物预制体"));
    EXPECT_TRUE(player->mon_relics_list.empty());
    log.debug.clear();
    rm->releaseAllRelics(player->entity, nullptr);  // holds nothing
    give(player, 3);
    log.debug.clear();
    rm->releaseRelics(3, player->entity, nullptr);  // passive: nothing at all
    EXPECT_TRUE(log.debug.empty());
}

TEST_F(RelicsTest, SavedRelicsComeBackWithTheirLevelsAndTopRow) {
    give(player, 10, 6);
    give(player, 3);
    give(player, 18, 10);
    MonData saved = player->playerDate();
    ASSERT_EQ(saved.relicsList.relics_list.size(), 3u);
    EXPECT_EQ(saved.relicsList.relics_list[0].relicsLv, 6);
    EXPECT_EQ(saved.relicsList.relics_list[1].relicsLv, 1);
    EXPECT_TRUE(saved.relicsList.relics_list[0].relicsName.empty());

    // A damaged level is brought into range.
    saved.relicsList.relics_list.push_back(Relics{});
    saved.relicsList.relics_list.back().relicsId = 12;
    saved.relicsList.relics_list.back().relicsLv = -5;
    player->DataToPlayer(saved);
    w->scene.Frame(0);
    EXPECT_EQ(ids(player), (std::vector<int>{10, 3, 18, 12}));
    std::vector<int> levels;
    for (Entity* e : player->mon_relics_list) levels.push_back(e->GetComponent<RelicsBase>()->relicsLv);
    EXPECT_EQ(levels, (std::vector<int>{6, 1, 10, 1}));
    ASSERT_EQ(shown().size(), 4u);  // the old copies went
    EXPECT_EQ(shown()[0]->relicsLv, 6);

    // A monster's relics come back without touching the top row.
    MonsterUnit* m = monster(4);
    give(m, 7);
    give(m, 10, 9);
    MonData rec = PlayerUnit::RecordOf(*m);
    MonsterUnit* again = monster(4);
    w->mm->可存储数据转化为怪物遗物预制体(again->entity, rec.relicsList);
    w->scene.Frame(0);
    EXPECT_EQ(ids(again), (std::vector<int>{7, 10}));
    EXPECT_EQ(again->mon_relics_list[1]->GetComponent<RelicsBase>()->relicsLv, 9);
    EXPECT_EQ(shown().size(), 4u);
}

TEST_F(RelicsTest, RaisingAHeldRelicRaisesItsOwnTopRowCopy) {
    // Two clubs: each raise reaches the copy of the same club, and only that one.
    struct Case {
        int which, by;
        int first, second;  // levels of the two copies afterwards
    } cases[] = {{0, 1, 4, 7}, {1, 10, 3, 17}, {0, 0, 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        build();
        rm->屏幕上方遗物显示网格->SetActive(true);
        RelicsBase* clubs[] = {give(player, 18, 3), give(player, 18, 7)};
        give(player, 10, 5);
        rm->RaiseLevel(player, clubs[c.which], c.by);
        ASSERT_EQ(shown().size(), 3u);
        EXPECT_EQ(clubs[0]->relicsLv, shown()[0]->relicsLv);
        EXPECT_EQ(shown()[0]->relicsLv, c.first);
        EXPECT_EQ(shown()[1]->relicsLv, c.second);
        EXPECT_EQ(shown()[2]->relicsLv, 5);
    }
    // A monster's relic has no copy; its level still rises.
    MonsterUnit* m = monster(5);
    RelicsBase* horn = give(m, 10, 2);
    rm->RaiseLevel(m, horn, 1);
    EXPECT_EQ(horn->relicsLv, 3);
}
