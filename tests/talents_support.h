#pragma once
// The unit world with the talent manager, its twenty-five templates and the
// mimic-space entries; every ordinary kind and two demon kings. The player and
// the monster are set to plain numbers: no defence, no attack, life 1000.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/buff_base.h"
#include "talents/talent_base.h"
#include "talents/talent_catalogue.h"
#include "talents/talent_manager.h"
#include "talents/talent_space.h"
#include "units_fixture.h"

class TalentsTest : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    std::unique_ptr<UnitWorld> w;
    TalentManager* tm = nullptr;
    PlayerUnit* player = nullptr;

    void SetUp() override {
        Random::Seed(7);
        build();
    }

    void build() {
        w.reset();
        std::vector<int> kinds;
        for (int k = 1; k <= 18; ++k) kinds.push_back(k);
        kinds.push_back(100);
        kinds.push_back(102);
        w = std::make_unique<UnitWorld>(kinds, false, true);
        tm = w->talents;
        player = w->player;
        plain(*player);
    }

    static void plain(FightUnit& f) { units::Plain(f, 0); }

    // A monster of `kind` at `lv` with its kind's talent, as floor generation gives it, in plain numbers.
    MonsterUnit* monster(int kind, int lv, bool withTalent = true) {
        MonsterUnit* m = w->Spawn(kind, lv);
        if (withTalent) m->initTalent();
        plain(*m);
        w->scene.Frame(0);  // first activation: the talent reads the table
        return m;
    }
    // Talent `id` on the player at `lv`, first activated.
    TalentBase* learn(int id, int lv) {
        tm->AddTalent(player->entity, id, lv, player->talentGird);
        TalentBase* t = player->mon_talent_list.back();
        w->scene.Frame(0);
        return t;
    }
    template <class T>
    T* talentOf(FightUnit* f, const char* name) {
        return tm->FindTalent<T>(name, f->entity);
    }
    void fight(MonsterUnit* m) {
        w->fm->Monster = m->entity;
        m->StartFihgt();
    }

    std::vector<std::string> lines(const std::string& channel) const { return units::Lines(w->posted, channel); }
    std::vector<std::string> battleLines() const { return lines("battle"); }
    int countLine(const std::string& text) const {
        int n = 0;
        for (const auto& l : battleLines())
            if (l == text) ++n;
        return n;
    }
    TalentBase* entry(int id) const { return tm->talent_Space_List[size_t(id - 1)]->GetComponent<TalentBase>(); }
    BuffBase* buffOn(FightUnit* f, const std::string& name) const { return units::BuffOn(f, name); }
};
