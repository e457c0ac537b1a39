// After a won battle: the choice panel, what analysing pays, and the skill
// space's learning, forgetting and levelling with their refusals.
#include "skills/skill_learning.h"

#include "skills_support.h"

namespace {
// The form in which a shown message is recorded, for use with w->Count.
std::string msg(const std::string& text) {
    return "message:" + text;
}
}  // namespace

class SkillLearning : public SkillsTest {
  protected:
    // Table tests call this again for each case to get a fresh world, as the framework runs it
    // just once per test. The base set-up must come first, because the panels are built into the
    // scene it creates. The closing frame has zero length, so the panels get a first update
    // without any timer advancing.
    void SetUp() override {
        SkillsTest::SetUp();
        MainSceneRefs refs;
        refs.managers = w->scene.FindEntity("Managers");
        refs.canvas = w->scene.FindEntity("Canvas");
        BuildSkillPanels(w->scene, refs);
        w->scene.Frame(0);
    }
    // Runs a button's action by its registered name, without a click. at() throws for an unknown
    // name, so a renamed button fails the test instead of being passed over.
    void press(const std::string& op) { w->scene.operations.at(op)(); }
    // Relies on an entry's position in the list being its skill id.
    SkillSpace* space(int id) {
        return sm->skill_Space_List[size_t(id)]->GetComponent<SkillSpace>();
    }
    // Searches the scene instead of keeping the pointer from offer(), since a panel may have
    // closed meanwhile. Removed, destroyed and hidden panels do not count as open.
    std::vector<技能选择面板*> openPanels() {
        std::vector<技能选择面板*> out;
        for (auto* c : w->scene.components())
            if (auto* p = dynamic_cast<技能选择面板*>(c);
                p && !p->removed && !p->entity->destroyed && p->entity->activeInHierarchy())
                out.push_back(p);
        return out;
    }
    // Finds the entry by skill id and ignores those switched off. Returns null if there is none,
    // so tests check the result before using an entry whose presence is in question.
    SkillChoose* entry(技能选择面板* p, int id) {
        for (Entity* e : p->skill_list)
            if (auto* c = e->GetComponent<SkillChoose>(); c && c->skillID == id && e->activeSelf)
                return c;
        return nullptr;
    }
    // The beaten monster with these skills, offered on a fresh panel.
    技能选择面板* offer(std::vector<std::pair<int, int>> skills, int monsterId = 1) {
        // The skills must be on the monster before the panel is opened from it. The short frame
        // afterwards lets the panel update once before the test looks at it.
        for (auto [id, lv] : skills) sm->AddSkill(mon->entity, id, lv, mon->skillGird);
        auto* p = OpenSkillChoice(mon->entity, monsterId);
        w->scene.Frame(0.02f);
        return p;
    }
};

TEST_F(SkillLearning, AnalysingPaysWhatTheLabelShows) {
    // The rows fit 1.5 experience and 0.7 points per level, rounded down: level 7 gives 10 (from
    // 10.5) and 4 (from 4.9). Already owning the skill raises the experience by three tenths, to
    // 13, but not the points.
    struct Case {
        int lv;
        bool owned;
        int exp, points;
    } cases[] = {{7, false, 10, 4},
                 {7, true, 13, 4},
                 {1, false, 1, 0},
                 {10, true, 19, 7},
                 {100, false, 150, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lv * 10 + c.owned);
        SetUp();
        if (c.owned) give(player, 6, 3);
        auto* p = offer({{6, c.lv}});
        ASSERT_NE(p, nullptr);
        SkillChoose* e = entry(p, 6);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->lv_name->text, Format("LV.{0}\n火球术", c.lv));
        EXPECT_EQ(e->ponit_text->text,
                  Format("经验值：{0}\n<color=purple>技能点：{1}</color>", c.exp, c.points));
        EXPECT_EQ(e->skill_staste->text, c.owned ? "<color='#01FF00'>自身技能等级：3</color>"
                                                 : "<color='#FF0600'>此技能未领悟</color>");
        // Starting above zero shows that the points are added to the balance and do not replace
        // it.
        w->gm->skillPonit = 5;
        e->解析技能();
        EXPECT_FLOAT_EQ(space(6)->skillExp, float(c.exp));
        EXPECT_EQ(w->gm->skillPonit, 5 + c.points);
        EXPECT_EQ(w->Count(msg(Format("获得<color=purple> {0} </color>技能经验!", c.exp))), 1);
    }
}

TEST_F(SkillLearning, APanelOffersTheMonstersSkillsAndClosesWhenNothingIsLeftToChoose) {
    auto* p = offer({{6, 5}, {0, 3}, {12, 8}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getSkillActiveCount(), 3);
    EXPECT_EQ(p->技能选择次数, 1);
    EXPECT_EQ(entry(p, 0)->skillLV, 3);
    // Using up the single choice closes the panel with two skills still on offer, and those earn
    // nothing. Level 8 pays 8 × 1.5 = 12 experience.
    entry(p, 12)->解析技能();
    w->scene.Frame(0.02f);
    EXPECT_TRUE(openPanels().empty()) << "one choice only";
    EXPECT_FLOAT_EQ(space(12)->skillExp, 12);
    EXPECT_FLOAT_EQ(space(6)->skillExp, 0);
}

TEST_F(SkillLearning, APanelWithTwoChoicesClosesWhenItsOnlyEntryIsAnalysed) {
    auto* p = offer({{6, 5}});
    // One choice is still unused after the only entry is analysed, so the panel has to close for
    // lack of entries and not for lack of choices.
    p->技能选择次数 = 2;  // as with the arcane codex
    entry(p, 6)->解析技能();
    w->scene.Frame(0.02f);
    EXPECT_TRUE(openPanels().empty());
}

TEST_F(SkillLearning, APanelCanAlwaysBeLeft) {
    // Ways out of a panel without analysing. The first two must close by themselves, the second
    // although the monster has a skill; the third stays open until the close button is pressed.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> skills;
        int monsterId;
        bool pressClose;
    } cases[] = {
        {"no skills", {}, 1, false},
        {"a demon king", {{1, 100}}, 99, false},
        {"left unanalysed", {{6, 5}}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto* p = offer(c.skills, c.monsterId);
        ASSERT_NE(p, nullptr);
        if (c.pressClose) {
            EXPECT_FALSE(openPanels().empty());
            press("关闭技能选择");
        }
        w->scene.Frame(0.02f);
        w->scene.Frame(0.02f);
        EXPECT_TRUE(openPanels().empty());
        EXPECT_EQ(w->gm->skillPonit, 0);
    }
}

TEST_F(SkillLearning, NoPanelOncePointsPassTenThousand) {
    w->gm->skillPonit = 10000;
    EXPECT_NE(OpenSkillChoice(mon->entity, 1), nullptr);
    // The limit itself still opens a panel; one point more does not.
    w->gm->skillPonit = 10001;
    EXPECT_EQ(OpenSkillChoice(mon->entity, 1), nullptr);
}

TEST_F(SkillLearning, AWonBattleOpensThePanelWithTheMonstersSkillsExceptInEndlessMode) {
    for (int difficulty : {0, 6}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        // Set before the battle starts, because the difficulty decides at its end whether a panel
        // opens; 6 is the endless mode.
        w->map->当前难度 = difficulty;
        sm->AddSkill(mon->entity, 9, 4, mon->skillGird);
        player->PhysicalAtk = 1e5f;
        startBattle();
        w->Run(3);
        EXPECT_EQ(w->fm->fightType, FightType::fightEnd);
        auto panels = openPanels();
        if (difficulty == 6) {
            EXPECT_TRUE(panels.empty());
            continue;
        }
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_NE(entry(panels[0], 9), nullptr);
        EXPECT_EQ(entry(panels[0], 9)->skillLV, 4);
    }
}

TEST_F(SkillLearning, IdleHuntingAnalysesEveryEntryAfterTwoSeconds) {
    w->mm->is_begin = true;
    auto* p = offer({{6, 5}, {0, 3}, {12, 8}});
    ASSERT_NE(p, nullptr);
    // The two runs straddle the two-second wait: 1.8 seconds is short of it, and 2.2 is past it.
    w->Run(1.8f);
    EXPECT_EQ(openPanels().size(), 1u);
    w->Run(0.4f);
    EXPECT_TRUE(openPanels().empty());
    EXPECT_FLOAT_EQ(space(6)->skillExp, 7);
    EXPECT_FLOAT_EQ(space(0)->skillExp, 4);
    EXPECT_FLOAT_EQ(space(12)->skillExp, 12);
    // Skills of levels 5, 3 and 8 pay 3, 2 and 5 points. That sum shows the idle hunt taking all
    // three entries, where a player has one choice.
    EXPECT_EQ(w->gm->skillPonit, 3 + 2 + 5);
}

TEST_F(SkillLearning, LevellingPaysExperienceFirstThenPoints) {
    // Going up from a level costs that level's number, and one press buys as many levels as can be
    // paid. From level 5 with 3 experience and 10 points, the first step takes 3 experience and 2
    // points, the second 6 points, leaving level 7 and 2 points. A refused press spends nothing,
    // and level 100 is the end: from 98 the cost is 98 + 99.
    struct Case {
        int lv;
        float exp;
        int points;
        int lvAfter;
        float expAfter;
        int pointsAfter;
        int levelMessages;
        const char* refusal;
    } cases[] = {
        {5, 3, 10, 7, 0, 2, 2, nullptr},
        {5, 11, 0, 7, 0, 0, 2, nullptr},
        {5, 1, 2, 5, 1, 2, 0, "升级所需技能点或者熟练度不足!"},
        {100, 50, 0, 100, 50, 0, 0, "已达等级上限!"},
        {98, 0, 1000, 100, 0, 1000 - 98 - 99, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lv * 1000 + c.points);
        SetUp();
        SkillSpace* s = space(4);
        s->skillLV = c.lv;
        s->skillExp = c.exp;
        w->gm->skillPonit = c.points;
        press("升级技能_4");
        EXPECT_EQ(s->skillLV, c.lvAfter);
        EXPECT_FLOAT_EQ(s->skillExp, c.expAfter);
        EXPECT_EQ(w->gm->skillPonit, c.pointsAfter);
        EXPECT_EQ(w->Count(msg("恭喜升级碎盾重击成功!")), c.levelMessages);
        if (c.refusal) {
            EXPECT_EQ(w->Count(msg(c.refusal)), 1);
        }
    }
}

TEST_F(SkillLearning, ALearnedSkillFollowsItsEntrysLevel) {
    SkillSpace* s = space(6);
    s->skillLV = 12;
    w->gm->studySkillTimes = 1;
    // One learning chance is needed, or StudySkill() would refuse.
    s->StudySkill();
    Entity* own = sm->FindSkillEntityById(6, player->entity);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetComponent<SkillBase>()->skillLV, 12);
    // Exactly the price of going from 12 to 13. The rise must reach the player's own copy of the
    // skill as well as the entry.
    s->skillExp = 12;
    s->SkillLvUp();
    EXPECT_EQ(s->skillLV, 13);
    EXPECT_EQ(own->GetComponent<SkillBase>()->skillLV, 13);
}

TEST_F(SkillLearning, LearningAndForgettingWithTheirRefusals) {
    // The starting state, the button pressed and what must follow. A successful forget uses one
    // forgetting chance and gives one learning chance back; the refusals leave both counters as
    // they were.
    struct Case {
        const char* action;
        bool owned;
        int study, forget;
        const char* message;
        bool ownedAfter;
        int studyAfter, forgetAfter;
    } cases[] = {
        {"领悟技能_13", false, 1, 0, "恭喜领悟救赎之光技能成功！", true, 0, 0},
        {"领悟技能_13", false, 0, 0, "当前领悟技能资格不足，加油升级吧！", false, 0, 0},
        {"领悟技能_13", true, 3, 0, "无法重复领悟技能！", true, 3, 0},
        {"遗忘技能_13", true, 0, 1, "遗忘技能：救赎之光成功！", false, 1, 0},
        {"遗忘技能_13", true, 0, 0, "暂无遗忘次数！", true, 0, 0},
        {"遗忘技能_13", false, 0, 2, "你尚未学习当前技能，无法遗忘！", false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        if (c.owned) give(player, 13, 2);
        w->gm->studySkillTimes = c.study;
        w->gm->forgetSkillTimes = c.forget;
        // Unlike the owned skill's level 2, so a change to the entry caused by learning or
        // forgetting would be noticed.
        space(13)->skillLV = 9;
        space(13)->skillExp = 4;
        press(c.action);
        // The frame comes before the children are counted, so that a forgotten skill has gone from
        // the player's grid.
        w->scene.Frame(0.02f);
        EXPECT_EQ(w->Count(msg(c.message)), 1);
        EXPECT_EQ(sm->FindSkillBaseById(13, player->entity), c.ownedAfter);
        EXPECT_EQ(player->skillGird->children.size(), c.ownedAfter ? 1u : 0u);
        EXPECT_EQ(w->gm->studySkillTimes, c.studyAfter);
        EXPECT_EQ(w->gm->forgetSkillTimes, c.forgetAfter);
        EXPECT_EQ(space(13)->skillLV, 9) << "the entry keeps its level";
        EXPECT_FLOAT_EQ(space(13)->skillExp, 4);
    }
}

TEST_F(SkillLearning, TheSkillSpaceShowsItsCountersAndEntries) {
    w->ui->打开技能空间();
    // The values change after the panel is opened, so the texts can only be right if the panel
    // refreshes them in its frame update.
    w->gm->studySkillTimes = 2;
    w->gm->forgetSkillTimes = 1;
    w->gm->skillPonit = 30;
    space(0)->skillExp = 2.5f;
    give(player, 0, 1);
    w->scene.Frame(0.02f);
    auto* panel = w->ui->技能空间->GetComponent<技能空间>();
    EXPECT_EQ(panel->领悟资格->text, "领悟资格：2");
    EXPECT_EQ(panel->遗忘资格->text, "遗忘资格：1");
    EXPECT_EQ(panel->技能点->text, "技能点：30");
    EXPECT_EQ(space(0)->Name_text->text, "LV.1\n灵魂烈焰");
    // The second number is the price of the next level, which is 1 at level 1.
    EXPECT_EQ(space(0)->skill_Point_text->text, "技能经验值：2.5/1");
    EXPECT_EQ(space(0)->skill_staste->color, Color::Rgb(0, 255, 0));
    EXPECT_EQ(space(1)->skill_staste->color, Color::Rgb(255, 255, 255));
    press("关闭技能空间");
    EXPECT_FALSE(w->ui->技能空间->activeSelf);
}

TEST_F(SkillLearning, TheSkillSpaceIsSavedAndReadBackByPosition) {
    space(2)->skillLV = 7;
    space(2)->skillExp = 3;
    space(19)->skillLV = 40;
    sm->SaveSkillSpace();
    // Overwritten after saving, so the values checked below can only come from the saved data.
    space(2)->skillLV = 1;
    space(2)->skillExp = 0;
    space(19)->skillLV = 1;
    sm->loadSkillSpace();
    EXPECT_EQ(space(2)->skillLV, 7);
    EXPECT_FLOAT_EQ(space(2)->skillExp, 3);
    EXPECT_EQ(space(19)->skillLV, 40);
    sm->delectSkillJson();
    // Reading with nothing saved must leave the entries as they are: the 1 set here stays, and the
    // earlier 7 does not return.
    space(2)->skillLV = 1;
    sm->loadSkillSpace();
    EXPECT_EQ(space(2)->skillLV, 1) << "nothing to read after the final boss deleted it";
}
