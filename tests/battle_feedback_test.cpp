// How a battle feels: floating numbers beside the log, the portrait's hit
// flash, and the marks of a kill and a level-up. They only show what the
// fighters' operations report.
#include <algorithm>

#include "combat/battle_feedback.h"
#include "combat/fight_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "map_support.h"

namespace {
class BattleFeel : public MapFixture {
protected:
    BattleFeedback* fx = nullptr;
    FightManager* fm = nullptr;
    FightUnit* hero = nullptr;
    FightUnit* foe = nullptr;

    void SetUp() override {
        MapFixture::SetUp();
        fx = BattleFeedback::instance;
        fm = FightManager::instance;
        ASSERT_TRUE(fx && fm);
        hero = player->GetComponent<FightUnit>();
        hero->Hp = hero->MaxHp = 1e6f;
        // Not a 水史莱姆: its 分裂 would bring it back from the kill the tests make.
        for (Entity* m : monsters->live_mon_List)
            if (unit(m)->isLock == "no" && unit(m)->ID != 1) foe = unit(m);
        ASSERT_NE(foe, nullptr);
        foe->Hp = foe->MaxHp = 1e6f;
    }
    void fight() {
        foe->entity->GetComponent<MonsterUnit>()->StartFihgt();
        scene.Frame(0.001f);
    }
    std::vector<FloatingText*> playing(const std::vector<FloatingText*>& pool) const {
        std::vector<FloatingText*> out;
        for (FloatingText* f : pool)
            if (f->Playing()) out.push_back(f);
        return out;
    }
    static const Text* textOf(const FloatingText* f) { return f->GetComponent<Text>(); }
    static float xOf(const FloatingText* f) { return f->GetComponent<RectTransform>()->anchoredPosition.x; }
    static float yOf(const FloatingText* f) { return f->GetComponent<RectTransform>()->anchoredPosition.y; }
};
}  // namespace

// Adding the target's own defence to a blow makes the number shown independent of its stats:
// defence + 40 always leaves 40. True damage ignores defence, so 7 is passed as it is.
TEST_F(BattleFeel, EachKindOfHitFloatsBesideTheLogInItsColour) {
    fight();
    struct Case {
        const char* what;
        std::function<void()> hit;
        const char* text;
        Color colour;
        bool monsterSide;
    } cases[] = {
        {"physical on the monster", [&] { foe->takePhysicalDamage(foe->PhysicalDef + 40); }, "-40",
         Color::Rgb(255, 84, 84), true},
        {"magic on the player", [&] { hero->takeMagicDamage(hero->MagicDef + 25); }, "-25", Color::Rgb(96, 168, 255),
         false},
        {"true damage on the monster", [&] { foe->takeTrueDamage(7); }, "-7", Color::Rgb(240, 240, 240), true},
        {"healing of the player", [&] { hero->ReplyHp(12); }, "+12", Color::Rgb(96, 230, 120), false},
    };
    for (auto& c : cases) {
        // Healing needs room below full life to have something to show, so the gap of 100 is
        // restored for each case.
        hero->Hp = hero->MaxHp - 100;
        size_t before = playing(fx->numbers()).size();
        c.hit();
        auto now = playing(fx->numbers());
        ASSERT_EQ(now.size(), before + 1) << c.what;
        FloatingText* f = fx->numberParent->children.back()->GetComponent<FloatingText>();  // the newest on top
        EXPECT_EQ(textOf(f)->text, c.text) << c.what;
        // Red and blue are enough to tell the four colours apart: 255/84, 96/255, 240/240 and
        // 96/120.
        EXPECT_EQ(textOf(f)->color.r, c.colour.r) << c.what;
        EXPECT_EQ(textOf(f)->color.b, c.colour.b) << c.what;
        EXPECT_EQ(xOf(f) > 0, c.monsterSide) << c.what;  // the monster's side is on the right
        EXPECT_GT(std::abs(xOf(f)), 270) << c.what;       // beside the log (270 either side), not on it
    }
}

// Follows one number through its life: after 0.4 s it has climbed, after 0.8 s it is fainter than
// before, and after 1 s it has stopped playing.
TEST_F(BattleFeel, NumbersClimbFadeAndComeFromABoundedPool) {
    fight();
    size_t pool = fx->numbers().size();
    ASSERT_EQ(pool, size_t(fx->numberPoolSize));
    foe->takePhysicalDamage(foe->PhysicalDef + 10);
    foe->Hp = foe->MaxHp;  // no regeneration numbers meanwhile
    FloatingText* f = playing(fx->numbers()).at(0);
    float y0 = yOf(f);
    for (int i = 0; i < 20; ++i) scene.Frame(0.02f);
    EXPECT_GT(yOf(f), y0);
    float alpha = f->GetComponent<CanvasGroup>()->alpha;
    for (int i = 0; i < 20; ++i) scene.Frame(0.02f);
    EXPECT_LT(f->GetComponent<CanvasGroup>()->alpha, alpha);
    for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
    EXPECT_FALSE(f->Playing());  // switched off, ready to be used again

    // At 4x a number still stays up for the same real time.
    press("设置四倍速");
    foe->takePhysicalDamage(foe->PhysicalDef + 10);
    foe->Hp = foe->MaxHp;
    FloatingText* fast = fx->numberParent->children.back()->GetComponent<FloatingText>();
    // 25 frames are 0.5 s of real time but 2 s of game time at 4x, longer than the whole life seen
    // above, so a number aged by game time would be gone by now.
    for (int i = 0; i < 25; ++i) scene.Frame(0.02f);
    EXPECT_TRUE(fast->Playing());
    press("设置一倍速");

    // No frame runs between these hits, so none of the numbers can end meanwhile. Once the pool is
    // full a further hit has to take over a number already in use, which the unchanged pool and
    // child counts prove.
    for (int i = 0; i < 50; ++i) foe->takePhysicalDamage(foe->PhysicalDef + 10);
    EXPECT_EQ(fx->numbers().size(), pool);
    EXPECT_EQ(playing(fx->numbers()).size(), pool);
    EXPECT_EQ(fx->numberParent->children.size(), pool);
}

// The flash is set by the hit itself, before any frame runs, and has faded back to exactly 0
// within 15 × 0.02 = 0.3 s.
TEST_F(BattleFeel, PortraitFlashesWhenTheMonsterIsHit) {
    fight();
    ASSERT_NE(fx->monsterFlash, nullptr);
    EXPECT_EQ(fx->monsterFlash->color.a, 0);
    hero->takePhysicalDamage(hero->PhysicalDef + 10);  // the player's hit does not flash the monster
    EXPECT_EQ(fx->monsterFlash->color.a, 0);
    foe->takePhysicalDamage(foe->PhysicalDef + 10);
    EXPECT_GT(fx->monsterFlash->color.a, 0.5f);
    for (int i = 0; i < 15; ++i) scene.Frame(0.02f);
    EXPECT_EQ(fx->monsterFlash->color.a, 0);
}

TEST_F(BattleFeel, NothingFloatsOutsideABattleOrForOthers) {
    hero->Hp = hero->MaxHp - 100;
    hero->ReplyHp(10);                                  // between battles
    foe->takePhysicalDamage(foe->PhysicalDef + 10);
    EXPECT_TRUE(playing(fx->numbers()).empty());
    // Both are filled up again before the battle, since regeneration on a wounded fighter would
    // float a number of its own.
    hero->Hp = hero->MaxHp;
    foe->Hp = foe->MaxHp;
    fight();
    for (Entity* m : monsters->live_mon_List)
        if (unit(m) != foe) {
            unit(m)->takePhysicalDamage(unit(m)->PhysicalDef + 10);  // not in this battle
            break;
        }
    foe->MonShield = 100;
    foe->takePhysicalDamage(50);  // the shield takes it all: no life lost, nothing shown
    EXPECT_TRUE(playing(fx->numbers()).empty());
}

TEST_F(BattleFeel, AKillAndItsLevelUpAreMarkedOneAboveTheOther) {
    fight();
    std::string name = foe->Name;
    // With 100 needed and a drop of 20, the player starts at 81 and the kill brings 101, one point
    // past the level.
    hero->Exp = hero->needExp - float(foe->DropExp) + 1;  // the kill is worth exactly one level
    int lv = hero->LV;
    foe->Hp = 0;
    scene.Frame(0.02f);
    scene.Frame(0.02f);
    auto marks = playing(fx->marks());
    ASSERT_EQ(marks.size(), 2u);
    // Oldest first, so the kill comes before the level-up it caused.
    std::sort(marks.begin(), marks.end(), [](auto* a, auto* b) { return a->age > b->age; });
    EXPECT_EQ(textOf(marks[0])->text, "击败 " + name + "！");
    EXPECT_EQ(textOf(marks[1])->text, "升级！LV." + std::to_string(lv + 1));
    EXPECT_LT(yOf(marks[1]) + 60, yOf(marks[0]));  // not on one spot
    // The marks stay over the map, although the battle panel has closed.
    EXPECT_FALSE(fm->战斗面板->activeSelf);
    EXPECT_TRUE(marks[0]->entity->activeInHierarchy());

    // Levels in a row update the one level-up mark.
    hero->Exp = 1e7f;
    // The pointers taken earlier stay valid here: the same mark gets the new text instead of a
    // further one appearing for each level.
    for (int i = 0; i < 5; ++i) scene.Frame(0.02f);
    EXPECT_EQ(playing(fx->marks()).size(), 2u);
    EXPECT_EQ(textOf(marks[1])->text, "升级！LV." + std::to_string(hero->LV));
}

// Plays the same seeded battle twice for 500 × 0.02 = 10 s, with and without the feedback. If the
// feedback drew from Random, later rolls would shift and the two results would part.
TEST(BattleFeelOnly, ChangesNoNumberAndNoMessage) {
    struct Outcome {
        std::string log;
        float heroHp, foeHp;
    };
    auto run = [](bool feedback) {
        GameFolders folders;
        LoginManager::gameType = "开始游戏";
        // Seeded before the scene is built, so whatever the building draws is the same in both
        // runs too.
        Random::Seed(21);
        Scene s;
        BuildMainScene(s);
        s.Start();
        // Cleared after the start, so both runs share the same set-up and differ only in the
        // reporting.
        if (!feedback) BattleFeedback::instance = nullptr;  // the fighters report to no one
        s.Frame(0.02f);
        Entity* m = MonsterManager::instance->live_mon_List.front();
        m->GetComponent<MonsterUnit>()->StartFihgt();
        for (int i = 0; i < 500; ++i) s.Frame(0.02f);
        auto* fm = FightManager::instance;
        // The outcome holds copies, because the scene and its units are gone when the lambda
        // returns.
        return Outcome{fm->fightMes->text, fm->Player->GetComponent<FightUnit>()->Hp, m->GetComponent<FightUnit>()->Hp};
    };
    Outcome with = run(true), without = run(false);
    // Two empty logs would also be equal, so this shows that a battle really took place.
    EXPECT_FALSE(with.log.empty());
    EXPECT_EQ(with.log, without.log);
    EXPECT_EQ(with.heroHp, without.heroHp);
    EXPECT_EQ(with.foeHp, without.foeHp);
}
