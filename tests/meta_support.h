#pragma once
// The unit world with relics and the reincarnation manager, its two relic
// items linked as the reincarnation space has them. Fighters get plain numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/badges.h"
#include "meta/reincarnation_manager.h"
#include "relics/relics_base.h"
#include "relics/relics_manager.h"
#include "units_fixture.h"

struct MetaWorld {
    std::unique_ptr<UnitWorld> w;
    ReincarnationManager* rm = nullptr;
    轮回_断裂的兽角* horn = nullptr;
    轮回_荣耀水晶* crystal = nullptr;
    PlayerUnit* player = nullptr;

    MetaWorld() {
        w = std::make_unique<UnitWorld>(std::vector<int>{1, 2, 3, 99, 100, 101, 102, 103, 104, 105}, false, false,
                                        true);
        Entity* e = w->scene.CreateEntity("轮回");
        rm = e->AddComponent<ReincarnationManager>();
        horn = w->scene.CreateEntity("轮回_断裂的兽角", e)->AddComponent<轮回_断裂的兽角>();
        crystal = w->scene.CreateEntity("轮回_荣耀水晶", e)->AddComponent<轮回_荣耀水晶>();
        rm->断裂的兽角 = horn->entity;
        rm->荣耀水晶 = crystal->entity;
        player = w->player;
        Plain(*player);
        w->scene.Frame(0);
    }

    static void Plain(FightUnit& f) { units::Plain(f, 100); }
    // A monster with plain numbers, placed and first activated.
    MonsterUnit* Monster(int kind, int lv = 1) {
        MonsterUnit* m = w->Spawn(kind, lv, {3, 3, 0});
        Plain(*m);
        w->scene.Frame(0);
        return m;
    }
    int Count(const std::string& part) const { return w->Count(part); }
    const std::string& Last() const { return w->posted.back(); }
};

class MetaTest : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    std::unique_ptr<MetaWorld> m;

    void SetUp() override {
        Random::Seed(7);
        m = std::make_unique<MetaWorld>();
    }
    // A fresh scene on the same save folder.
    void Reload() {
        m.reset();
        m = std::make_unique<MetaWorld>();
    }
};
