#pragma once
// The unit world with the skill manager and its twenty templates, a player and
// one monster (水史莱姆, kind 1) set to plain numbers: no defence, no attack,
// life 1000, mana 500.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/buff_base.h"
#include "skills/skill_base.h"
#include "skills/skill_catalogue.h"
#include "skills/skill_manager.h"
#include "units_fixture.h"

class SkillsTest : public ::testing::Test {
protected:
    GameFolders folders;
    LogCapture log;
    std::unique_ptr<UnitWorld> w;
    SkillManager* sm = nullptr;
    PlayerUnit* player = nullptr;
    MonsterUnit* mon = nullptr;

    void SetUp() override {
        Random::Seed(5);
        build();
    }

    void build() {
        w.reset();
        w = std::make_unique<UnitWorld>(std::vector<int>{1, 2, 99, 100, 101, 105}, true);
        sm = w->skills;
        player = w->player;
        mon = w->Spawn(1, 10);
        w->fm->Monster = mon->entity;
        plain(*player);
        plain(*mon);
    }

    static void plain(FightUnit& f) {
        f.Hp = f.MaxHp = 1000;
        f.Mp = f.MaxMp = 500;
        f.PhysicalAtk = f.MagicAtk = f.PhysicalDef = f.MagicDef = 0;
        f.ExtraPhysicalAtk = f.ExtraMagicAtk = f.ExtraPhysicalDef = f.ExtraMagicDef = 0;
        f.MonShield = 0;
    }

    // Skill `id` on a fighter at `lv`, first activated (so it has read the table), then free.
    SkillBase* give(FightUnit* who, int id, int lv) {
        sm->AddSkill(who->entity, id, lv, who->skillGird);
        SkillBase* s = who->mon_skill_list.back();
        w->scene.Frame(0);
        s->needHp = s->needMp = s->growNeedHp = s->growNeedMp = 0;
        return s;
    }
    FightUnit* other(FightUnit* who) const {
        return who == player ? static_cast<FightUnit*>(mon) : static_cast<FightUnit*>(player);
    }
    void cast(FightUnit* who, int id) { sm->ReleaseById(id, who == player); }

    std::vector<std::string> battleLines() const { return units::Lines(w->posted, "battle"); }
    std::string lastBattleLine() const {
        auto lines = battleLines();
        return lines.empty() ? std::string() : lines.back();
    }
    BuffBase* buffOn(FightUnit* f, const std::string& name) const { return units::BuffOn(f, name); }
    // Starts a battle with the monster through its own start button's operation.
    void startBattle() { mon->StartFihgt(); }
};
