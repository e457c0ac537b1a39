// The mimic space: levelling entries with gene pieces, mimicking and knocking
// out talents with their qualifications, and the talent icons on the fighters'
// rows with their popup.
#include "engine/ui.h"
#include "scenes/main_scene_parts.h"
#include "talents/talent_catalogue.h"
#include "talents/talent_icons.h"
#include "talents_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
// Gives a message the form it is counted in below, its kind and its text joined by a colon.
std::string msg(const std::string& text) {
    return "message:" + text;
}
}  // namespace

// Adds the mimic panels to the talents world. Tests act through named scene operations, whose
// trailing number is a talent id, and then compare the space's entry, the player's own talent and
// the two qualification counters.
class MimicSpace : public TalentsTest {
protected:
    // The base class has to build the world first, because the panels are hung on its Managers and
    // Canvas. The table tests call this again for each row to start from a new world.
    void SetUp() override {
        TalentsTest::SetUp();
        MainSceneRefs refs;
        refs.managers = w->scene.FindEntity("Managers");
        refs.canvas = w->scene.FindEntity("Canvas");
        BuildMimicPanels(w->scene, refs);
        w->scene.Frame(0);
    }
    // Looked up with at(), so a mistyped name fails at the lookup and adds no empty entry.
    void press(const std::string& op) { w->scene.operations.at(op)(); }
    // Ids start at 1 and the list at 0, so id 5 is element 4. An id of 0 would wrap to a huge
    // index.
    TalentSpace* entry(int id) {
        return tm->talent_Space_List[size_t(id - 1)]->GetComponent<TalentSpace>();
    }
};

// A level costs as many pieces as the level being left: at 9 with 20 pieces the entry goes to 10
// and keeps 11. One piece short changes nothing, and at 100 the limit is reported however many
// pieces there are.
TEST_F(MimicSpace, LevellingPaysTheLevelInPieces) {
    struct Case {
        int lv, pieces;
        const char* message;
        int lvAfter, piecesAfter;
    } cases[] = {
        {1, 1, "恭喜天赋升级成功!", 2, 0},
        {1, 0, "基因碎片不足!", 1, 0},
        {9, 8, "基因碎片不足!", 9, 8},
        {9, 20, "恭喜天赋升级成功!", 10, 11},
        {99, 99, "恭喜天赋升级成功!", 100, 0},
        {100, 5000, "已达等级上限!", 100, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lv) + " with " + std::to_string(c.pieces));
        // Three rows expect the same success text exactly once, which holds only if earlier
        // messages are gone.
        SetUp();
        w->ui->打开拟态空间();
        entry(5)->talentLV = c.lv;
        entry(5)->talentPiece = c.pieces;
        press("升级天赋_5");
        w->scene.Frame(0.02f);
        EXPECT_EQ(w->Count(msg(c.message)), 1);
        EXPECT_EQ(entry(5)->talentLV, c.lvAfter);
        EXPECT_EQ(entry(5)->talentPiece, c.piecesAfter);
        // Both labels use the level after the press. For 9 with 20 they read LV.10 and 11/10, the
        // second number being the price of the next level.
        EXPECT_EQ(entry(5)->Name_text->text, "LV." + std::to_string(c.lvAfter) + " 生机");
        EXPECT_EQ(entry(5)->Talent_Piece_text->text, "种族基因碎片：" + std::to_string(c.piecesAfter) +
                                                         "/" + std::to_string(c.lvAfter));
    }
}

// The learned talent takes the entry's level and stays tied to it. Mimicking costs no pieces: all
// 12 are still there to pay for the step from 12 to 13.
TEST_F(MimicSpace, AMimickedTalentFollowsItsEntrysLevel) {
    entry(10)->talentLV = 12;
    entry(10)->talentPiece = 12;
    w->gm->studyTalentTimes = 1;
    press("拟态天赋_10");
    Entity* own = tm->FindTalentEntityByName("猩红", player->entity);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetComponent<TalentBase>()->talentLV, 12);
    w->scene.Frame(0.02f);
    auto* label = own->GetComponent<TalentShape>()->Lv_name;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "【LV.12 猩红】");
    // No frame runs between this press and the checks, so the press itself has to update the
    // entry, the player's talent and the icon label.
    press("升级天赋_10");
    EXPECT_EQ(entry(10)->talentLV, 13);
    EXPECT_EQ(own->GetComponent<TalentBase>()->talentLV, 13);
    EXPECT_EQ(label->text, "【LV.13 猩红】");  // the icon's label follows, as the popup does
}

// The first three rows mimic, the last three knock out. A refusal spends nothing: a talent already
// owned leaves all 3 study qualifications, and one not owned leaves both knock-outs. A successful
// knock-out turns one forget into one study.
TEST_F(MimicSpace, MimickingAndKnockingOutWithTheirRefusals) {
    struct Case {
        const char* action;
        bool owned;
        int study, forget;
        const char* message;
        bool ownedAfter;
        int studyAfter, forgetAfter;
    } cases[] = {
        {"拟态天赋_13", false, 1, 0, "恭喜拟态寄生天赋成功！", true, 0, 0},
        {"拟态天赋_13", false, 0, 0, "当前拟态资格不足，加油升级吧！", false, 0, 0},
        {"拟态天赋_13", true, 3, 0, "无法重复拟态！", true, 3, 0},
        {"敲除天赋_13", true, 0, 1, "敲除天赋：寄生成功！", false, 1, 0},
        {"敲除天赋_13", true, 0, 0, "暂无敲除次数！", true, 0, 0},
        {"敲除天赋_13", false, 0, 2, "你尚未拟态寄生，无法敲除！", false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        // Level 2 differs from the entry's 9, so an owned talent starts out of step with its
        // entry.
        if (c.owned) learn(13, 2);
        w->gm->studyTalentTimes = c.study;
        w->gm->forgetTalentTimes = c.forget;
        entry(13)->talentLV = 9;
        entry(13)->talentPiece = 4;
        press(c.action);
        w->scene.Frame(0.02f);
        EXPECT_EQ(w->Count(msg(c.message)), 1);
        // The lookup by name, the fighter's list and the children of its talent grid must agree,
        // or a talent would be half added or half removed.
        EXPECT_EQ(tm->FindTalentBaseByName("寄生", player->entity), c.ownedAfter);
        EXPECT_EQ(player->mon_talent_list.size(), c.ownedAfter ? 1u : 0u);
        EXPECT_EQ(player->talentGird->children.size(), c.ownedAfter ? 1u : 0u);
        // Only a talent gained in this row must have the entry's level 9; one owned beforehand
        // came from learn at level 2.
        if (c.ownedAfter && !c.owned) {
            EXPECT_EQ(player->mon_talent_list[0]->talentLV, 9);
        }
        EXPECT_EQ(w->gm->studyTalentTimes, c.studyAfter);
        EXPECT_EQ(w->gm->forgetTalentTimes, c.forgetAfter);
        EXPECT_EQ(entry(13)->talentLV, 9) << "the entry keeps its level";
        EXPECT_EQ(entry(13)->talentPiece, 4);
    }
}

// The study counter goes 1, 0, 1, 0. Without the one returned by the knock-out, the last press
// would be refused and the list would end empty.
TEST_F(MimicSpace, KnockingOutGivesBackAQualificationForAnotherTalent) {
    w->gm->studyTalentTimes = 1;
    w->gm->forgetTalentTimes = 1;
    press("拟态天赋_2");
    press("敲除天赋_2");
    w->scene.Frame(0.02f);
    press("拟态天赋_16");
    w->scene.Frame(0.02f);
    ASSERT_EQ(player->mon_talent_list.size(), 1u);
    EXPECT_EQ(player->mon_talent_list[0]->talentName, "石肤");
    EXPECT_EQ(w->gm->studyTalentTimes, 0);
}

TEST_F(MimicSpace, ThePanelShowsItsCountersTheStateMarksAndItsHelp) {
    w->ui->打开拟态空间();
    w->gm->studyTalentTimes = 2;
    w->gm->forgetTalentTimes = 1;
    learn(1, 1);
    w->scene.Frame(0.02f);
    auto* panel = w->ui->拟态空间->GetComponent<拟态空间>();
    EXPECT_EQ(panel->拟态资格->text, "拟态资格：2");
    EXPECT_EQ(panel->敲除资格->text, "敲除资格：1");
    EXPECT_EQ(entry(1)->Name_text->text, "LV.1 分裂");
    EXPECT_EQ(entry(1)->Talent_Piece_text->text, "种族基因碎片：0/1");
    // Green marks a talent the player has, white one it lacks.
    EXPECT_EQ(entry(1)->talent_staste->color, Color::Rgb(0, 255, 0));
    EXPECT_EQ(entry(2)->talent_staste->color, Color::Rgb(255, 255, 255));
    EXPECT_EQ(entry(1)->monster_png->sprite, entry(1)->GetSprite());
    press("打开拟态空间介绍");
    EXPECT_TRUE(panel->拟态空间介绍面板->activeSelf);
    press("关闭拟态空间介绍");
    EXPECT_FALSE(panel->拟态空间介绍面板->activeSelf);
    press("关闭拟态空间");
    EXPECT_FALSE(w->ui->拟态空间->activeSelf);
}

// The row must follow the fighter's list as talents come and go, in the order they were learned,
// reusing slots without keeping an old picture or level.
TEST_F(MimicSpace, TheIconRowShowsTheFightersTalentsAndOpensTheirPopup) {
    Entity* canvas = w->scene.FindEntity("Canvas");
    TalentIconRow* row = MakeTalentIconRow(w->scene, canvas, "天赋图标栏", 0, 0, 300, 52);
    row->fighter = player->entity;
    auto* mes = MesManager::instance;
    mes->talent_Panle = w->scene.CreateEntity("天赋信息", canvas);
    mes->talent_LvName = mes->talent_Panle->AddComponent<Text>();
    mes->talent_Des = w->scene.CreateEntity("描述", mes->talent_Panle)->AddComponent<Text>();
    // Hidden first, so that finding it active at the end proves the click opened it.
    mes->talent_Panle->SetActive(false);
    // These steps build on each other in one world, so their order matters, unlike the rows of the
    // other tables.
    struct Step {
        const char* action;
        int shown;
        const char* firstSprite;
        // The last icon: a slot that showed another talent, or another level, shows this one.
        const char* lastSprite;
        const char* lastLevel;
    } steps[] = {
        {"", 0, "", "", ""},
        {"learn 6", 1, "icons/talent_6", "icons/talent_6", "7"},
        {"learn 15", 2, "icons/talent_6", "icons/talent_15", "7"},
        {"knock out 6", 1, "icons/talent_15", "icons/talent_15", "7"},
        {"learn 6 at 9", 2, "icons/talent_15", "icons/talent_6", "9"},
    };
    w->gm->forgetTalentTimes = 5;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.action);
        std::string a = st.action;
        // stoi stops at the first non-digit, so "learn 6 at 9" gives id 6 at level 9; without the
        // suffix the level is 7.
        if (a.rfind("learn ", 0) == 0) learn(std::stoi(a.substr(6)), a.find(" at 9") != std::string::npos ? 9 : 7);
        if (a.rfind("knock out ", 0) == 0) press("敲除天赋_" + a.substr(10));
        w->scene.Frame(0.02f);
        ASSERT_EQ(row->shownCount(), st.shown);
        // Slots may outnumber the talents shown, but the spare ones must be inactive.
        int active = 0;
        for (Entity* c : row->entity->children) active += c->activeSelf ? 1 : 0;
        EXPECT_EQ(active, st.shown);
        if (st.shown == 0) continue;
        Entity* icon = row->entity->children[0];
        EXPECT_EQ(icon->GetComponent<Image>()->sprite, st.firstSprite);
        EXPECT_EQ(icon->GetComponentInChildren<Text>(true)->text, "7");
        // In the last step this is the second slot, which showed talent 15 at level 7 before and
        // must now show talent 6 at level 9.
        Entity* last = row->entity->children[size_t(st.shown - 1)];
        EXPECT_EQ(last->GetComponent<Image>()->sprite, st.lastSprite);
        EXPECT_EQ(last->GetComponentInChildren<Text>(true)->text, st.lastLevel);
    }
    // Talent 6 was learned again behind talent 15, so the first icon is now 15 at level 7, and the
    // popup must name that one.
    ASSERT_TRUE(row->entity->children[0]->GetComponent<Button>()->Click());
    EXPECT_TRUE(mes->talent_Panle->activeSelf);
    EXPECT_EQ(mes->talent_LvName->text, "LV.7 蜂刺");
    EXPECT_EQ(mes->talent_Des->text.rfind("——", 0), 0u) << mes->talent_Des->text;
}
