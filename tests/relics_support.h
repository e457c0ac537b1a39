/*
 * Gives relic tests a small world in which a fighter's relics can be handed out, levelled and read
 * back. build() makes the world and refreshes the raw pointers into it, monster() and give() add
 * to it and run one frame of zero length, and shown(), ids() and battleLines() read the outcome.
 * Calling build() again replaces everything, so units and relics from the earlier world must not
 * be used after it.
 */
#pragma once
// The unit world with the relic manager and its twenty templates, every
// ordinary kind and a demon king. Both fighters are set to plain numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/buff_base.h"
#include "relics/relics_base.h"
#include "relics/relics_catalogue.h"
#include "relics/relics_manager.h"
#include "units_fixture.h"

class RelicsTest : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    std::unique_ptr<UnitWorld> w;
    RelicsManager* rm = nullptr;
    PlayerUnit* player = nullptr;

    void SetUp() override {
        Random::Seed(5);
        build();
    }

    void build() {
        // Without this, the new world would be constructed while the old one still existed, and
        // the old one's destructor would run last.
        w.reset();
        std::vector<int> kinds;
        for (int k = 1; k <= 18; ++k) kinds.push_back(k);
        kinds.push_back(100);
        w = std::make_unique<UnitWorld>(kinds, false, false, true);
        rm = w->relics;
        player = w->player;
        plain(*player);
    }

    static void plain(FightUnit& f) { units::Plain(f, 100); }

    MonsterUnit* monster(int kind, int lv = 1) {
        MonsterUnit* m = w->Spawn(kind, lv);
        plain(*m);
        w->scene.Frame(0);
        return m;
    }
    // Relic `id` on `f` (at `lv`, or as its template gives it), first activated.
    RelicsBase* give(FightUnit* f, int id, int lv = -1) {
        // Only a negative level means none: 0 still goes through the call with a level.
        if (lv < 0) rm->AddRelics(id, f->entity);
        else rm->AddRelicsAndLv(id, f->entity, lv);
        w->scene.Frame(0);
        // Takes the last relic in the list, so `id` must have a template; otherwise nothing was
        // added and this would be an older relic or an empty list's back().
        return f->mon_relics_list.back()->GetComponent<RelicsBase>();
    }
    void fight(MonsterUnit* m) { m->StartFihgt(); }

    std::vector<std::string> battleLines() const { return units::Lines(w->posted, "battle"); }
    bool said(const std::string& text) const {
        for (const auto& l : battleLines())
            if (l == text) return true;
        return false;
    }
    BuffBase* buffOn(FightUnit* f, const std::string& name) const { return units::BuffOn(f, name); }
    std::vector<RelicsBase*> shown() const {
        std::vector<RelicsBase*> out;
        // A destroyed copy can still be among the children, so it is skipped here.
        for (Entity* c : rm->屏幕上方遗物显示网格->children)
            if (!c->destroyed) out.push_back(c->GetComponent<RelicsBase>());
        return out;
    }
    static std::vector<int> ids(const FightUnit* f) {
        std::vector<int> out;
        for (Entity* e : f->mon_relics_list) out.push_back(e->GetComponent<RelicsBase>()->relicsId);
        return out;
    }
};
