// Dream mode: toggling options, their battle-start and floor effects, the
// dream-level bonus, the points a victory pays, and "dream.css".
#include <gtest/gtest.h>

#include "combat/buff_base.h"
#include "ui/login_manager.h"
#include "engine/persistent_files.h"
#include "meta/dream_manager.h"
#include "relics/relics_base.h"
#include "relics/relics_manager.h"
#include "scenes/scenes.h"
#include "talents/talent_base.h"
#include "talents_support.h"
#include "ui/cheat_manager.h"

namespace {
// Fixture that builds a small world with one clickable object per dream option. Tests either click
// the options and confirm, or write dreamChooseList directly when only the effects matter and the
// panel and its file can be left out.
class DreamMode : public TalentsTest {
  protected:
    DreamManager* dm = nullptr;
    std::vector<DreamChoose*> options;

    void SetUp() override {
        // A fixed seed makes every test draw the same random numbers on each run.
        Random::Seed(7);
        rebuild();
    }
    // Replaces the whole world, also in the middle of a test. The raw pointers are dropped before
    // w is reset because they point into the old world, so a monster or manager fetched before a
    // call must not be used after it.
    void rebuild() {
        dm = nullptr;
        options.clear();
        w.reset();
        std::vector<int> kinds;
        for (int k = 1; k <= 18; ++k) kinds.push_back(k);
        kinds.push_back(100);
        kinds.push_back(102);
        w = std::make_unique<UnitWorld>(kinds, false, true, true);
        tm = w->talents;
        player = w->player;
        plain(*player);
        Entity* managers = w->gm->entity;
        dm = managers->AddComponent<DreamManager>();
        for (int id = 0; id < DreamManager::kDreamOptions; ++id) {
            Entity* e = w->scene.CreateEntity("梦境_" + std::to_string(id));
            auto* option = e->AddComponent<DreamChoose>();
            // The id equals the position in options, which is why tests can write options[id] for
            // option id.
            option->dreamId = id;
            option->image = e->AddComponent<Image>();
            // Options are added in ascending id, and this panel order is what a confirmed choice
            // is expected to follow.
            dm->allDreamObj.push_back(e);
            options.push_back(option);
        }
        w->scene.Frame(0);
    }
    int points(int id) const { return dm->getDreamvalue(id); }
    // Returns the first buff with this name, or null if the unit has none. Null entries and
    // entities without a BuffBase are skipped.
    BuffBase* buffOn(FightUnit* f, const std::string& name) {
        for (Entity* b : f->mon_buff_list)
            if (auto* buff = b ? b->GetComponent<BuffBase>() : nullptr;
                buff && buff->buffName == name)
                return buff;
        return nullptr;
    }
    // Counts copies instead of answering yes or no, so a relic handed out twice gives 2 and fails
    // a check for 1.
    static int holds(FightUnit* f, int relicsId) {
        int n = 0;
        for (Entity* e : f->mon_relics_list)
            if (auto* r = e ? e->GetComponent<RelicsBase>() : nullptr; r && r->relicsId == relicsId)
                ++n;
        return n;
    }
    TalentBase* talentOn(FightUnit* f, const std::string& name) {
        for (TalentBase* t : f->mon_talent_list)
            if (t && t->talentName == name) return t;
        return nullptr;
    }
};

TEST_F(DreamMode, TogglingAddsThePointsAndTogglingBackTakesThemAway) {
    for (int id : {0, 6, 12, 14}) {
        SCOPED_TRACE(id);
        // With an option worth 0 points, the dreamLv check below would pass even if the click did
        // nothing.
        ASSERT_GT(points(id), 0);
        options[size_t(id)]->Click_Choose();
        EXPECT_EQ(dm->dreamLv, points(id));
        EXPECT_EQ(options[size_t(id)]->image->color, DreamChoose::On());
        options[size_t(id)]->Click_Choose();
        // Being back at 0 is also what lets the next id start from a clean level, since the loop
        // shares one world.
        EXPECT_EQ(dm->dreamLv, 0);
        EXPECT_EQ(options[size_t(id)]->image->color, DreamChoose::Off());
    }
}

TEST_F(DreamMode, ConfirmKeepsTheChosenOptionsInPanelOrderAndSavesThem) {
    // Clicked in the order 9, 3, 0, so the expected 0, 3, 9 can only come from the panel order and
    // not from the order of the clicks.
    for (int id : {9, 3, 0}) options[size_t(id)]->Click_Choose();
    dm->选择完毕();
    EXPECT_EQ(dm->dreamChooseList, (std::vector<int>{0, 3, 9}));
    auto text = PersistentFiles::ReadAllText(DreamManager::DREAM_DATA);
    ASSERT_TRUE(text);
    // The whole file text is compared, so even an added space or another key would fail here.
    EXPECT_EQ(*text, "{\"choose_list\":[0,3,9]}");
    // Confirming again does not count an option twice.
    dm->选择完毕();
    EXPECT_EQ(dm->dreamChooseList.size(), 3u);
}

// Options 0 to 2 put their buff on the player, 3 to 5 on the monster. Each is tried in two battles
// in a row, because an option must act again at every start and not just once.
TEST_F(DreamMode, EachBattleOptionActsAtEveryBattleStart) {
    struct Case {
        int id;
        bool onPlayer;
        const char* buff;
        float seconds;
    };
    const Case cases[] = {{0, true, "燃烧", 120},  {1, true, "震慑", 10},
                          {2, true, "寄生", 120},  {3, false, "复苏", 120},
                          {4, false, "坚盾", 120}, {5, false, "冥想", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buff);
        dm->dreamChooseList = {c.id};
        for (int battle = 0; battle < 2; ++battle) {
            MonsterUnit* m = monster(6, 10, false);
            m->StartFihgt();
            // Both branches are brought to FightUnit*, since the conditional operator needs one
            // common type for player and monster.
            FightUnit* side = c.onPlayer ? static_cast<FightUnit*>(player) : m;
            FightUnit* other = c.onPlayer ? static_cast<FightUnit*>(m) : player;
            BuffBase* b = buffOn(side, c.buff);
            ASSERT_NE(b, nullptr) << "battle " << battle;
            EXPECT_FLOAT_EQ(b->buffTime, c.seconds);
            EXPECT_EQ(buffOn(other, c.buff), nullptr);
            // The battle ends; buffs go with it.
            w->fm->fightType = FightType::fightEnd;
            player->ClearBuff();
            m->ClearBuff();
        }
    }
}

TEST_F(DreamMode, TheShieldOptionGivesTenShieldPerMonsterLevel) {
    for (int lv : {1, 7, 40}) {
        dm->dreamChooseList = {6};
        MonsterUnit* m = monster(6, lv, false);
        m->StartFihgt();
        // A level 7 monster, for example, must start with a shield of 70, and a level 40 one with
        // 400.
        EXPECT_FLOAT_EQ(m->MonShield, 10.0f * float(lv));
        EXPECT_FLOAT_EQ(player->MonShield, 0);
        w->fm->fightType = FightType::fightEnd;
    }
}

TEST_F(DreamMode, BurningAndRevivalTogetherStartEveryBattle) {
    dm->dreamChooseList = {0, 3};
    MonsterUnit* m = monster(6, 10, false);
    m->StartFihgt();
    ASSERT_NE(buffOn(player, "燃烧"), nullptr);
    ASSERT_NE(buffOn(m, "复苏"), nullptr);
    EXPECT_FLOAT_EQ(buffOn(player, "燃烧")->buffTime, 120);
    EXPECT_FLOAT_EQ(buffOn(m, "复苏")->buffTime, 120);
}

// The raw bonus is attack * level * 0.005. At level 200 the factor is 1, so 14.6 magic attack
// gives 14.6 in the text, while the stat receives the rounded 15.
TEST_F(DreamMode, TheDreamLevelRaisesAttackByHalfAPercentPerLevel) {
    struct Case {
        int D;
        float atk, matk;
        float extraAtk, extraMatk;
        const char* text;
    };
    const Case cases[] = {
        {0, 100, 80, 0, 0, "【你当前梦境等级：0，额外物理攻击力增加：0，额外魔法攻击力增加：0】"},
        {200, 17, 14.6f, 17, 15,
         "【你当前梦境等级：200，额外物理攻击力增加：17，额外魔法攻击力增加：14.6】"},
        // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2.
        {1, 100, 300, 0, 2,
         "【你当前梦境等级：1，额外物理攻击力增加：0.5，额外魔法攻击力增加：1.5】"},
        // The amount is shown before rounding; its float noise (9.999999) is not.
        {40, 50, 0, 10, 0,
         "【你当前梦境等级：40，额外物理攻击力增加：10，额外魔法攻击力增加：0】"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.D);
        player->PhysicalAtk = c.atk;
        player->MagicAtk = c.matk;
        // Both extras are cleared so that the values checked below are this case's bonus alone and
        // carry nothing over from the case before.
        player->ExtraPhysicalAtk = player->ExtraMagicAtk = 0;
        EXPECT_EQ(DreamManager::梦境等级攻击加成(*player, c.D), c.text);
        EXPECT_FLOAT_EQ(player->ExtraPhysicalAtk, c.extraAtk);
        EXPECT_FLOAT_EQ(player->ExtraMagicAtk, c.extraMatk);
    }
}

TEST_F(DreamMode, EveryBattleShowsTheDreamLevelLineEvenWithoutOptions) {
    MonsterUnit* m = monster(6, 10, false);
    m->StartFihgt();
    // Only the fixed start of the line is searched for, because the level and amounts after it are
    // not the subject here.
    EXPECT_NE(w->fm->fightMes->text.find("【你当前梦境等级："), std::string::npos);
}

TEST_F(DreamMode, TalentOptionsSkipKingsAndMonstersThatHaveTheTalent) {
    struct Case {
        int id;
        int talentId;
        const char* talent;
        int nativeKind;  // the kind whose own talent it is
    };
    const Case cases[] = {
        {7, 1, "分裂", 1}, {8, 2, "虚无", 2}, {9, 5, "生机", 5}, {10, 8, "猪皮", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talent);
        // A fresh world per case keeps monsters and talents of the previous option out of the
        // checks.
        rebuild();
        MonsterUnit* native = monster(c.nativeKind, 12);
        // This monster must be of another kind than the native one. No case uses kind 6 as native,
        // so it is kind 6 each time.
        MonsterUnit* other = monster(c.nativeKind == 6 ? 7 : 6, 12);
        MonsterUnit* king = monster(100, 12, false);
        int nativeLv = talentOn(native, c.talent)->talentLV;
        // A talent granted by an option has level 100. If the native level were 100 too, the check
        // below could not tell an untouched talent from an overwritten one.
        ASSERT_NE(nativeLv, 100);
        dm->dreamChooseList = {c.id};
        // Applies the floor options to the monsters already present, without an actual descent.
        dm->tiggerDreamGoToNextLayaers();
        EXPECT_EQ(talentOn(native, c.talent)->talentLV, nativeLv);
        int count = 0;
        // The right side is a bool that adds 0 or 1, and a null entry adds 0. The total must stay
        // 1: the native talent is neither doubled nor removed.
        for (TalentBase* t : native->mon_talent_list) count += t && t->talentName == c.talent;
        EXPECT_EQ(count, 1);
        ASSERT_NE(talentOn(other, c.talent), nullptr);
        EXPECT_EQ(talentOn(other, c.talent)->talentLV, 100);
        EXPECT_EQ(talentOn(other, c.talent)->talentID, c.talentId);
        EXPECT_EQ(talentOn(king, c.talent), nullptr);
    }
}

// Unlike the talent options, these do not pass over kings. The player must get nothing.
TEST_F(DreamMode, RelicOptionsGoToEveryMonsterKingsIncluded) {
    struct Case {
        int id;
        // This is the relicsId, not the option id: option 13, for instance, gives relic 14.
        int relic;
    };
    // 纯爱砍刀, 兽角, the exploding phone and its charger.
    const Case cases[] = {{11, 2}, {12, 7}, {13, 14}, {14, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relic);
        rebuild();
        MonsterUnit* a = monster(6, 12, false);
        MonsterUnit* king = monster(100, 12, false);
        dm->dreamChooseList = {c.id};
        dm->tiggerDreamGoToNextLayaers();
        EXPECT_EQ(holds(a, c.relic), 1);
        EXPECT_EQ(holds(king, c.relic), 1);
        EXPECT_EQ(holds(player, c.relic), 0);
    }
}

TEST_F(DreamMode, OptionsBeyondFourteenDoNothing) {
    MonsterUnit* a = monster(6, 12, false);
    // The sizes are taken as a baseline because the monster may bring talents or relics of its
    // own.
    size_t talents = a->mon_talent_list.size(), relics = a->mon_relics_list.size();
    // Ids just above the range, far above it and below it, written straight into the list since
    // the panel offers none of them.
    dm->dreamChooseList = {15, 99, -1};
    dm->tiggerDreamGoToNextLayaers();
    a->StartFihgt();
    EXPECT_EQ(a->mon_talent_list.size(), talents);
    EXPECT_EQ(a->mon_relics_list.size(), relics);
    EXPECT_TRUE(a->mon_buff_list.empty());
}

TEST_F(DreamMode, AVictoryPaysThePointsOfTheChosenOptions) {
    struct Case {
        std::vector<int> chosen;
    };
    // The inner braces are the list of ids: {{0}} means option 0 alone, and {{}} means no option,
    // for which the sum is 0.
    const Case cases[] = {{{}}, {{0}}, {{0, 3, 12}}, {{14, 13, 7}}};
    for (const Case& c : cases) {
        dm->dreamChooseList = c.chosen;
        // A stale level shows that the settlement replaces dreamLv. If it added to it, the result
        // would be 999 too high.
        dm->dreamLv = 999;
        int sum = 0;
        for (int id : c.chosen) sum += points(id);
        dm->游戏通关时结算梦境等级();
        EXPECT_EQ(dm->dreamLv, sum);
    }
}

// A readable list replaces the choice in memory. Broken JSON, a top level that is no object and a
// choose_list that is no array all leave it as it was.
TEST_F(DreamMode, TheChoiceLoadsBackAndADamagedFileKeepsIt) {
    struct Case {
        const char* file;
        std::vector<int> before, after;
    };
    const Case cases[] = {
        {"{\"choose_list\":[4,11]}", {}, {4, 11}},
        // Only what the panel can choose, each once.
        {"{\"choose_list\":[3,-2,15,3,2147483647,14]}", {}, {3, 14}},
        {"{\"choose_list\":", {1}, {1}},
        {"[]", {2}, {2}},
        {"{\"choose_list\":\"x\"}", {5}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PersistentFiles::WriteAllText(DreamManager::DREAM_DATA, c.file);
        // The damaged cases start from a non-empty choice, so keeping the list can be told apart
        // from clearing it.
        dm->dreamChooseList = c.before;
        // In the mixed case -2, 15 and 2147483647 fall outside 0 to 14 and the second 3 is a
        // repeat, which leaves 3 and 14.
        dm->load_Dream_Data();
        EXPECT_EQ(dm->dreamChooseList, c.after);
    }
    // A missing file counts like a damaged one: the choice {6} stays.
    PersistentFiles::Delete(DreamManager::DREAM_DATA);
    dm->dreamChooseList = {6};
    dm->load_Dream_Data();
    EXPECT_EQ(dm->dreamChooseList, (std::vector<int>{6}));
}

TEST_F(DreamMode, DeletingTheFileAndANewSceneStartWithNoChoice) {
    dm->dreamChooseList = {1, 2};
    dm->save_Dream_Data();
    // Without this check the deletion below could pass simply because nothing had been saved.
    ASSERT_TRUE(PersistentFiles::Exists(DreamManager::DREAM_DATA));
    dm->delectDreamJson();
    EXPECT_FALSE(PersistentFiles::Exists(DreamManager::DREAM_DATA));
    // The choice {1, 2} was held by the old manager and by the file. With both gone, the new
    // manager must start empty.
    rebuild();
    EXPECT_TRUE(dm->dreamChooseList.empty());
    EXPECT_EQ(dm->dreamLv, 0);
}

TEST_F(DreamMode, BeatingTheDemonKingSettlesTheDreamLevelAndDeletesTheRunsChoice) {
    auto* counters = w->gm->entity->AddComponent<CheatManager>();
    counters->gamePass = 2;
    // The clicks already add these points to dreamLv. The victory must arrive at the same sum and
    // not count them a second time.
    for (int id : {2, 5}) options[size_t(id)]->Click_Choose();
    dm->选择完毕();
    ASSERT_TRUE(PersistentFiles::Exists(DreamManager::DREAM_DATA));
    w->map->当前难度 = 0;
    MonsterUnit* king = monster(100, 30, false);
    king->StartFihgt();
    // Setting Hp does not end the fight by itself; the frame that follows notices the death and
    // turns it into the victory.
    king->Hp = -3;
    w->scene.Frame(0.02f);
    ASSERT_EQ(w->fm->fightType, FightType::gameVictory);
    EXPECT_EQ(dm->dreamLv, points(2) + points(5));
    EXPECT_FALSE(PersistentFiles::Exists(DreamManager::DREAM_DATA));
    // The run counters are saved with the victory and go into its code.
    auto file = PersistentFiles::ReadAllText(CheatManager::CHEAT_DATA);
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("\"gamePass\":2"), std::string::npos);
    const std::string& code = w->ui->新王加冕代码->text;
    // The code must end in the gamePass count, so everything from the last colon on is compared. A
    // code without a colon makes substr throw, which fails the test as well.
    EXPECT_EQ(code.substr(code.rfind(':')), ":2") << code;
}

// ---- in the whole game ----

class DreamGame : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the scene goes first while the folders and the
    // log still exist.
    GameFolders folders;
    LogCapture log;
    Scene s;
    void SetUp() override {
        Random::Seed(3);
        // Set before the scene is built and started, so that the start-up already sees a new game.
        LoginManager::gameType = "开始游戏";
        BuildMainScene(s);
        s.Start();
        s.Frame(1.0f / 60);
    }
    // Unlocks every living unit, goes down one floor and runs a frame, so that callers look at the
    // new floor and its monsters.
    void descend() {
        for (Entity* m : MonsterManager::instance->live_mon_List)
            if (auto* u = m->GetComponent<FightUnit>()) u->isLock = "no";
        MapManager::instance->GoToNextLayers();
        s.Frame(1.0f / 60);
    }
    // Counts monsters, not relics: the break stops at the first match, so a monster with two
    // copies counts once and the result can be compared with the number of living monsters.
    int holding(int relicsId) {
        int n = 0;
        for (Entity* m : MonsterManager::instance->live_mon_List)
            for (Entity* e : m->GetComponent<FightUnit>()->mon_relics_list)
                if (auto* r = e ? e->GetComponent<RelicsBase>() : nullptr;
                    r && r->relicsId == relicsId) {
                    ++n;
                    break;
                }
        return n;
    }
};

TEST_F(DreamGame, ANewGameOpensTheDreamPanelAndDescendingAppliesTheFloorOptions) {
    auto* dm = DreamManager::instance;
    ASSERT_NE(dm, nullptr);
    // The operations are stored by button name, and calling one does what a click would. The order
    // matters: difficulty first, then the dream options, then the confirmation.
    s.operations["选择难度_0"]();
    EXPECT_TRUE(UIManager::instance->梦境模式界面->activeSelf) << "the dreams come after the difficulty";
    s.operations["梦境选项_13"]();
    s.operations["选择完毕"]();
    EXPECT_FALSE(UIManager::instance->梦境模式界面->activeSelf);
    EXPECT_EQ(dm->dreamChooseList, (std::vector<int>{13}));
    descend();
    ASSERT_EQ(MapManager::instance->map_layers, 2);
    // Option 13 gives relic 14, and every monster on the second floor must hold it.
    EXPECT_EQ(holding(14), int(MonsterManager::instance->live_mon_List.size()));
}

// Difficulty 6 is the endless one here. Option 7 would otherwise give 分裂 to the ordinary monsters
// of the new floor.
TEST_F(DreamGame, EndlessDescentsBringNoDreamFloorOptions) {
    s.operations["选择难度_6"]();
    s.operations["梦境选项_7"]();
    s.operations["选择完毕"]();
    descend();
    ASSERT_EQ(MapManager::instance->map_layers, 2);
    for (Entity* m : MonsterManager::instance->live_mon_List) {
        auto* u = m->GetComponent<FightUnit>();
        if (u->ID == 1) continue;  // the water slime's own
        for (TalentBase* t : u->mon_talent_list) EXPECT_NE(t->talentName, "分裂") << u->Name;
    }
}
}  // namespace
