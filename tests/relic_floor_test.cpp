// The relics floors hand out: the lord's horn, the difficulty's relics, the
// endless horn, the potion's extra refresh on the way down and the pickaxe's gem.
#include "map/tiles.h"
#include "map_support.h"
#include "relics/relics_base.h"
#include "relics/relics_manager.h"

namespace {
// The defaulted comparison lets whole relic lists be matched, and the stream operator below prints
// them as id@level when they differ.
struct Held {
    int id, lv;
    bool operator==(const Held&) const = default;
};
// Keeps the order of the monster's list, so the comparisons check the order of the relics too.
std::vector<Held> relicsOf(const Entity* m) {
    std::vector<Held> out;
    for (Entity* e : m->GetComponent<FightUnit>()->mon_relics_list) {
        auto* r = e->GetComponent<RelicsBase>();
        out.push_back({r->relicsId, r->relicsLv});
    }
    return out;
}
std::ostream& operator<<(std::ostream& o, const Held& h) { return o << h.id << "@" << h.lv; }

class RelicFloor : public MapFixture {};
}  // namespace

TEST_F(RelicFloor, LordsAndDifficultiesCarryTheirRelics) {
    // Relic 10's level, then the further relics; levels of plain relics read 1 once they woke.
    const std::vector<Held> byDifficulty[] = {
        {},
        {{10, 1}},
        {{10, 6}},
        {{10, 9}, {2, 1}},
        {{10, 12}, {2, 1}, {8, 1}},
        {{10, 15}, {2, 1}, {8, 1}, {0, 1}},
    };
    for (int d = 0; d <= 5; ++d) {
        SCOPED_TRACE(d);
        map->当前难度 = d;
        beatLord();
        map->GoToNextLayers();
        scene.Frame(0.001f);
        ASSERT_EQ(lords().size(), 1u);
        for (Entity* m : monsters->live_mon_List) {
            if (unit(m)->ID >= 99) continue;
            std::vector<Held> want = byDifficulty[d];
            // A lord's horn comes before the difficulty's relics: at difficulty 3 a lord must hold
            // 7@1, 10@9 and 2@1, in that order.
            if (unit(m)->isLock == "yes") want.insert(want.begin(), Held{7, 1});
            EXPECT_EQ(relicsOf(m), want) << unit(m)->Name;
        }
    }
}

TEST_F(RelicFloor, EndlessMonstersCarryTheHornAtTheFloorsLevel) {
    map->当前难度 = 6;
    for (int i = 0; i < 3; ++i) {
        int L = map->map_layers;  // the floor being left sets the level
        map->GoToNextLayers();
        SCOPED_TRACE(L);
        int plain = 0;
        for (Entity* m : monsters->live_mon_List) {
            if (unit(m)->ID >= 99) {
                EXPECT_TRUE(relicsOf(m).empty());  // the king gets its own set-up
                continue;
            }
            ++plain;
            EXPECT_EQ(relicsOf(m), (std::vector<Held>{{10, L}}));
        }
        // Without this, a floor holding no ordinary monster would pass, since the loop would have
        // compared nothing.
        EXPECT_GT(plain, 0);
    }
}

TEST_F(RelicFloor, ThePotionAddsARefreshToEveryDescent) {
    // The plain pass has to come first: the fixture is not rebuilt between passes, so a potion
    // once added stays with the player. A descent then adds 2 refreshes instead of 1.
    for (bool potion : {false, true}) {
        SCOPED_TRACE(potion);
        if (potion) RelicsManager::instance->AddRelics(19, player);
        int before = gm->refreshChooseTimes;
        beatLord();
        map->GoToNextLayers();
        EXPECT_EQ(gm->refreshChooseTimes, before + (potion ? 2 : 1));
    }
}

TEST_F(RelicFloor, ThePickaxeDigsOneGemMore) {
    for (bool pickaxe : {false, true}) {
        SCOPED_TRACE(pickaxe);
        if (pickaxe) RelicsManager::instance->AddRelics(3, player);
        emptyFloor();
        auto* ore = place(12, 1, 0)->GetComponent<矿石>();
        int total = 0;
        // Each dig yields 2 to 4 gems, or 3 to 5 with the pickaxe, so four digs on the same ore
        // total 8 to 16 or 12 to 20.
        for (int i = 0; i < 4; ++i) {
            int before = gm->gemstone;
            ore->开采矿石();
            int g = gm->gemstone - before;
            EXPECT_GE(g, pickaxe ? 3 : 2);
            EXPECT_LE(g, pickaxe ? 5 : 4);
            // The last message must name the amount by which the gems rose, so the text and the
            // payout cannot drift apart.
            EXPECT_EQ(posted.back(), Format("一阵~铛铛铛后，恭喜获得<color=purple> {0} </color>颗宝石！", g));
            total += g;
        }
        EXPECT_GE(total, pickaxe ? 12 : 8);
        EXPECT_LE(total, pickaxe ? 20 : 16);
    }
}
