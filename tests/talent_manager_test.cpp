/*
 * Checks how talents are granted, looked up, removed, paid for in gene pieces and saved, in a
 * small unit world built afresh for each test. The helpers learn() and monster() run a zero-length
 * frame after their change, because a talent reads its table on first activation. What the player
 * would see is read from the posted channel texts, debug lines from the log capture. A second
 * build() inside a test makes a new world on the same save folder, which is how the save round
 * trips work.
 */
#include "core/save_load_manager.h"
#include "engine/persistent_files.h"
#include "talents_support.h"

namespace {
bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l == text) return true;
    return false;
}
}  // namespace

TEST_F(TalentsTest, AddTalentCapsTheLevelAndHangsTheInstanceUnderTheGrid) {
    struct Case {
        int given, kept;
    } cases[] = {{150, 100}, {100, 100}, {37, 37}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TalentBase* t = learn(2, c.given);
        EXPECT_EQ(t->talentLV, c.kept);
        EXPECT_EQ(t->PointMonster, player->entity);
        EXPECT_EQ(t->entity->parent, player->talentGird);
        EXPECT_EQ(t->talentName, "虚无");
        EXPECT_FALSE(t->talentDes.empty());  // read from the table when first activated
    }
    // The same id was added four times and each call made its own instance, so duplicates are
    // neither merged nor refused.
    EXPECT_EQ(player->mon_talent_list.size(), 4u);
    tm->AddTalent(player->entity, 55, 1, player->talentGird);  // no such template
    EXPECT_EQ(player->mon_talent_list.size(), 4u);
}

TEST_F(TalentsTest, NameLookupsFindTheFirstAddedAndRemovalTakesItOut) {
    TalentBase* first = learn(5, 3);
    TalentBase* second = learn(5, 9);
    learn(6, 1);
    EXPECT_TRUE(tm->FindTalentBaseByName("生机", player->entity));
    EXPECT_FALSE(tm->FindTalentBaseByName("生", player->entity));  // exact names only
    EXPECT_EQ(tm->FindTalentEntityByName("生机", player->entity), first->entity);
    // Returns the entity but leaves it in place: the same name gives the same entity again below.
    EXPECT_EQ(tm->DestoryTalentGridByName("生机", player->entity), first->entity);
    EXPECT_EQ(tm->DestoryTalentGridByName("分裂", player->entity), nullptr);

    // The knock-out: the caller destroys the entity and takes the talent out of the list.
    w->scene.Destroy(tm->DestoryTalentGridByName("生机", player->entity));
    // Removes one instance by id, not both with id 5: the second one is still found afterwards.
    player->RemoveTalent(5);
    w->scene.Frame(0);
    EXPECT_EQ(tm->FindTalentEntityByName("生机", player->entity), second->entity);
    EXPECT_EQ(tm->DestoryTalentGridByName("生机", player->entity), second->entity);
    player->RemoveTalent(42);  // none: nothing happens
    EXPECT_EQ(player->mon_talent_list.size(), 2u);
}

TEST_F(TalentsTest, EveryOrdinaryMonsterCarriesItsKindsTalentAtItsLevel) {
    struct Case {
        int kind, lv;
        const char* name;
        int talentLv;
    } cases[] = {{1, 5, "分裂", 5}, {7, 40, "毒雾", 40}, {13, 150, "寄生", 100}, {18, 100, "粉碎", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MonsterUnit* m = monster(c.kind, c.lv);
        ASSERT_EQ(m->mon_talent_list.size(), 1u);
        // An ordinary kind's talent has the kind's own number as its id, and its level follows the
        // monster's up to the cap: level 40 gives 40, level 150 gives 100.
        EXPECT_EQ(m->mon_talent_list[0]->talentID, c.kind);
        EXPECT_EQ(m->mon_talent_list[0]->talentName, c.name);
        EXPECT_EQ(m->mon_talent_list[0]->talentLV, c.talentLv);
    }
}

TEST_F(TalentsTest, ADemonKingGetsItsOwnTalentAtLevelOneAlsoWhenReusedFromItsPool) {
    w->map->map_layers = 3;
    // With false the helper skips initTalent, so the talent found below has to come from the king
    // itself while frames run.
    MonsterUnit* king = monster(102, 50, false);
    w->Run(1.2f);
    ASSERT_TRUE(tm->FindTalentBaseByName("重生", king->entity));
    EXPECT_EQ(talentOf<T_102_重生>(king, "重生")->talentLV, 1);
    // Back to its pool and out again, long after its first activation.
    w->pools->monsterPool.KillMonster(102, king->entity);
    w->Run(0.1f);
    // The loop draws from the pool until the same king comes out; an exhausted pool gives null,
    // which ends the loop and fails the assertion.
    MonsterUnit* again = w->Spawn(102, 50);
    while (again && again != king) again = w->Spawn(102, 50);  // the pool hands out the oldest first
    ASSERT_EQ(again, king);
    EXPECT_TRUE(king->mon_talent_list.empty());
    w->Run(1.2f);
    EXPECT_EQ(king->mon_talent_list.size(), 1u);
    EXPECT_TRUE(tm->FindTalentBaseByName("重生", king->entity));
}

TEST_F(TalentsTest, KillsPayGenePiecesByLevel) {
    // From level 182 on every kill pays; the banner names the entry.
    for (int i = 0; i < 30; ++i) tm->GetTalentPieceById(4, 200);
    EXPECT_EQ(entry(4)->talentPiece, 30);
    EXPECT_TRUE(hasLine(lines("message"), "恭喜获得<color=purple>1</color>枚<color=purple>酸液</color>天赋基因碎片!"));
    // Level 1: one kill in about 10.5 pays (9.5 %).
    for (int i = 0; i < 20000; ++i) tm->GetTalentPieceById(5, 1);
    // Each paying kill gives one piece, so about 1900 of 20000 are expected and 1700 to 2100
    // accepted. The standard deviation is near 41 pieces, so the margin is wide enough for chance.
    EXPECT_NEAR(entry(5)->talentPiece / 20000.0, 0.095, 0.01);
    // A demon king has no entry: a debug line, nothing paid.
    size_t shown = lines("message").size();
    tm->GetTalentPieceById(102, 300);
    EXPECT_EQ(lines("message").size(), shown);
    EXPECT_TRUE(hasLine(log.debug, "*********错误未找到相关拟态天赋"));
}

TEST_F(TalentsTest, AKillInBattlePaysThePieceOfTheDeadKind) {
    // Level 200 is above 182, where every kill pays, so the single piece below does not depend on
    // luck.
    MonsterUnit* m = monster(16, 200);
    m->Hp = m->MaxHp = 10;
    player->PhysicalAtk = 1000;
    fight(m);
    w->Run(3);
    EXPECT_EQ(w->fm->fightType, FightType::fightEnd);
    EXPECT_EQ(entry(16)->talentPiece, 1);
}

TEST_F(TalentsTest, GiftPiecesGoSilentlyToRandomEntriesAndAreSavedOnce) {
    int writes = PersistentFiles::FailedWrites();
    tm->GetTalentPieceByCdk(5000);
    int total = 0;
    for (int id = 1; id <= 18; ++id) total += entry(id)->talentPiece;
    EXPECT_EQ(total, 5000);
    EXPECT_TRUE(lines("message").empty());
    EXPECT_EQ(PersistentFiles::FailedWrites(), writes);
    ASSERT_TRUE(PersistentFiles::Exists("talent_space.dat"));
    auto saved = SaveLoadManager::instance->LoadFromJson<TalentDataList>("talent_space.dat");
    ASSERT_TRUE(saved);
    int savedTotal = 0;
    // Summing the file separately shows that it was written after the last piece was handed out;
    // an earlier save would hold fewer than 5000.
    for (const Talent& r : saved->talent_list) savedTotal += r.talentPiece;
    EXPECT_EQ(savedTotal, 5000);
}

TEST_F(TalentsTest, SurplusPiecesOfOneMaxedEntryMoveToTheFirstUnmaxedOne) {
    struct Case {
        // Read by position, entry 1 first. In the first row entry 1 is at 100 and hands its 7
        // pieces to entry 2, the first below 100: 1 + 7 = 8, and entry 3 keeps its 4. In the
        // second, entry 2 gives 6 to entry 3: 2 + 6 = 8.
        std::vector<int> levels, pieces, after;
        bool allMaxed;
    } cases[] = {
        // Two maxed entries with pieces: only the first one's pieces move.
        {{100, 5, 100, 100}, {7, 1, 4, 0}, {0, 8, 4, 0}, false},
        // A maxed entry without pieces is no source.
        {{100, 100, 3, 100}, {0, 6, 2, 9}, {0, 0, 8, 9}, false},
        // Nothing to move to.
        {{100, 100, 100, 100}, {3, 3, 3, 3}, {3, 3, 3, 3}, true},
    };
    for (const Case& c : cases) {
        build();
        w->posted.clear();
        // Four entries keep the table small; the others are taken out of the list.
        tm->talent_Space_List.resize(4);
        for (int i = 0; i < 4; ++i) {
            entry(i + 1)->talentLV = c.levels[i];
            entry(i + 1)->talentPiece = c.pieces[i];
        }
        tm->转化多余的碎片();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(entry(i + 1)->talentPiece, c.after[i]) << i;
        EXPECT_EQ(hasLine(lines("message"), "你所有天赋都已经满级！"), c.allMaxed);
    }
}

TEST_F(TalentsTest, TheMimicSpaceIsSavedAndRestoredByPosition) {
    entry(1)->talentLV = 40;
    entry(1)->talentPiece = 12;
    entry(2)->talentLV = 7;
    tm->SaveTalentSpace();
    std::string text = *PersistentFiles::ReadAllText("talent_space.dat");
    // Skipping braces, blanks and line breaks lands on the first key's opening quote, so the list
    // has to be the first thing in the file.
    EXPECT_EQ(text.find("\"talent_list\""), text.find_first_not_of("{ \n"));
    EXPECT_LT(text.find("\"talentID\""), text.find("\"talentPiece\""));

    build();
    tm->loadTalentSpace();
    EXPECT_EQ(entry(1)->talentLV, 40);
    EXPECT_EQ(entry(1)->talentPiece, 12);
    EXPECT_EQ(entry(2)->talentLV, 7);
    EXPECT_TRUE(hasLine(log.debug, "存档文件存在"));

    // Fewer rows restore only the first entries; a row whose id differs is skipped.
    TalentDataList rows;
    Talent a;
    a.talentID = 1;
    a.talentName = "分裂";
    a.talentLV = 90;
    a.talentPiece = 3;
    // The second row carries id 9 while the second entry has id 2, so it is skipped and entry 2
    // keeps level 7.
    Talent b = a;
    b.talentID = 9;
    rows.talent_list = {a, b};
    entry(3)->talentPiece = 5;
    tm->DataTotalentSapce(rows);
    EXPECT_EQ(entry(1)->talentLV, 90);
    EXPECT_EQ(entry(2)->talentLV, 7);
    EXPECT_EQ(entry(3)->talentPiece, 5);
}

TEST_F(TalentsTest, AMissingMimicSpaceFileLeavesTheEntriesAndSaysSo) {
    entry(3)->talentPiece = 2;
    tm->loadTalentSpace();
    EXPECT_EQ(entry(3)->talentPiece, 2);
    EXPECT_EQ(entry(3)->talentLV, 1);  // raised from 0 on first activation
    EXPECT_TRUE(hasLine(log.debug, "存档文件不存在"));
}

TEST_F(TalentsTest, FightersTalentsGoIntoTheirSaveRecordsAndComeBackInOrder) {
    learn(11, 30);
    learn(3, 150);
    MonData saved = player->playerDate();
    ASSERT_EQ(saved.talentList.talent_Id_Lv.size(), 2u);
    EXPECT_EQ(saved.talentList.talent_Id_Lv[1].talentID, 3);
    EXPECT_EQ(saved.talentList.talent_Id_Lv[1].talentLV, 100);

    // Learned after the snapshot, so restoring must take it away again: loading replaces the
    // talents and does not add to them.
    learn(7, 1);
    player->DataToPlayer(saved);
    w->scene.Frame(0);
    ASSERT_EQ(player->mon_talent_list.size(), 2u);
    EXPECT_EQ(player->mon_talent_list[0]->talentName, "撕咬");
    EXPECT_EQ(player->mon_talent_list[0]->talentLV, 30);
    EXPECT_EQ(player->talentGird->children.size(), 2u);

    MonsterUnit* m = monster(8, 12);
    w->mm->save_Monster_Data();
    // Throws the old world away; the monster can come back only from the save folder, which the
    // fixture keeps.
    build();
    w->mm->load_Monster_Data();
    ASSERT_EQ(w->mm->live_mon_List.size(), 1u);
    auto* back = w->mm->live_mon_List[0]->GetComponent<MonsterUnit>();
    ASSERT_EQ(back->mon_talent_list.size(), 1u);
    EXPECT_EQ(back->mon_talent_list[0]->talentName, "猪皮");
    EXPECT_EQ(back->mon_talent_list[0]->talentLV, 12);
    (void)m;
}
