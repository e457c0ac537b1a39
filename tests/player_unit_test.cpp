/*
 * Checks what a frame does to the player, from levelling, area bounds and regeneration to burning
 * and death, along with its save file and victory code. The tests set the player's fields by hand,
 * run the scene and read back the fields, the fight state and the posted messages. State carries
 * over from frame to frame, so a test that goes through several rows resets counters or messages
 * first. The save test rebuilds the world before loading, so the values must come from the file.
 */
#include <regex>

#include "units_fixture.h"

namespace {
using PlayerUnitTest = UnitTest;
const char* kLevelUp = "message:<color=purple>恭喜！升级啦！</color>";
}  // namespace

// Each row starts one level below `reached`. Going from 79 to 80 pays one talent chance and one
// skill chance, 69 to 70 a skill chance alone, and 98 to 99 or 99 to 100 nothing.
TEST_F(PlayerUnitTest, LevelUpsPayStudyChances) {
    struct Case {
        int reached, talents, skills;
    } cases[] = {
        {2, 0, 0},  {10, 0, 1}, {15, 1, 0}, {40, 1, 1}, {60, 1, 1},
        {70, 0, 1}, {80, 1, 1}, {90, 0, 1}, {99, 0, 0}, {100, 0, 0},
    };
    PlayerUnit* p = w->player;
    for (auto c : cases) {
        w->gm->studyTalentTimes = w->gm->studySkillTimes = 0;
        w->posted.clear();
        p->LV = c.reached - 1;
        p->Exp = p->needExp = FightUnit::NeedExpAt(p->LV);
        w->scene.Frame(0.02f);
        EXPECT_EQ(p->LV, c.reached);
        EXPECT_EQ(w->gm->studyTalentTimes, c.talents) << "level " << c.reached;
        EXPECT_EQ(w->gm->studySkillTimes, c.skills) << "level " << c.reached;
        EXPECT_EQ(w->Count(kLevelUp), 1);
        EXPECT_EQ(p->needExp, FightUnit::NeedExpAt(c.reached));  // the player's own row at the new level
    }
}

// A need of zero is met at once: the first frame pays one chance of each kind but posts no
// level-up message.
TEST_F(PlayerUnitTest, TemplateAtLevelZeroReachesLevelOneSilently) {
    PlayerUnit* p = w->player;
    p->LV = 0;
    p->Exp = p->needExp = 0;
    w->gm->studyTalentTimes = w->gm->studySkillTimes = 0;
    w->scene.Frame(0.02f);
    EXPECT_EQ(p->LV, 1);
    EXPECT_EQ(p->Name, "史莱姆");
    EXPECT_EQ(w->gm->studyTalentTimes, 1);
    EXPECT_EQ(w->gm->studySkillTimes, 1);
    EXPECT_EQ(w->Count(kLevelUp), 0);
}

TEST_F(PlayerUnitTest, OneLevelPerFrameUpToTheCap) {
    PlayerUnit* p = w->player;
    p->LV = 98;
    p->needExp = FightUnit::NeedExpAt(98);
    // Far more than one level needs, yet a frame gives one level: 98, 99, 100, and then it stays.
    p->Exp = 1e7f;
    for (int lv : {99, 100, 100, 100}) {
        w->scene.Frame(0.02f);
        EXPECT_EQ(p->LV, lv);
    }
    float piled = p->Exp;
    p->Exp += 5000;
    w->scene.Frame(0.02f);
    EXPECT_EQ(p->LV, 100);
    EXPECT_EQ(p->Exp, piled + 5000);  // experience keeps piling up at the cap
}

// The area reaches 5 units from the centre on x and y. Crossing an edge puts that coordinate back
// on the edge, leaves the other alone and sets z to 0, so (5.3, 1, 0.5) becomes (5, 1, 0). The
// right edge has its own wording; the other three share one.
TEST_F(PlayerUnitTest, AreaBoundsPutThePlayerBackWithAMessage) {
    const std::string left = "message:区域边界，击杀带有特殊标志的怪物解锁新区域!";
    const std::string right = "message:到区域边界，击杀带有特殊标志的怪物解锁新区域!";
    struct Case {
        Vec3 at, back;
        std::string mes;
    } cases[] = {
        {{5.3f, 1, 0.5f}, {5, 1, 0}, right},
        {{-6, -2, 0}, {-5, -2, 0}, left},
        {{1, 5.5f, 0.5f}, {1, 5, 0}, left},
        {{1, -7, 0}, {1, -5, 0}, left},
        {{4.9f, -4.9f, 0}, {4.9f, -4.9f, 0}, ""},
    };
    for (auto& c : cases) {
        w->posted.clear();
        w->player->entity->SetPosition(c.at);
        w->scene.Frame(0.02f);
        EXPECT_EQ(w->player->entity->position(), c.back);
        if (c.mes.empty()) EXPECT_TRUE(w->posted.empty());
        else EXPECT_EQ(w->posted, std::vector<std::string>{c.mes});
    }
    w->posted.clear();
    w->player->entity->SetPosition({7, 7, 0});  // a corner: both edges
    w->scene.Frame(0.02f);
    EXPECT_EQ(w->player->entity->position(), (Vec3{5, 5, 0}));
    // The x edge reports before the y edge, and the top edge uses the shared text.
    EXPECT_EQ(w->posted, (std::vector<std::string>{right, left}));
}

TEST_F(PlayerUnitTest, RegenerationAndMeditation) {
    PlayerUnit* p = w->player;
    p->LV = 20;
    p->Hp = p->MaxHp - 100;
    p->MaxMp = 1000;
    p->Mp = 100;
    // One 0.02 frame takes both timers from 0.99 to 1.01, past the one-second tick.
    p->生命自动回复计时器 = p->魔法自动回复计时器 = 0.99f;
    w->scene.Frame(0.02f);
    EXPECT_EQ(p->Hp, p->MaxHp - 75);  // LV + 5
    EXPECT_EQ(p->Mp, 110);
    w->buffs->AddBuffByName("冥想", p->entity, 10);
    p->魔法自动回复计时器 = 0.99f;
    w->scene.Frame(0.02f);
    // A tick under this buff gives 50 where the plain one gave 10.
    EXPECT_EQ(p->Mp, 160);
}

TEST_F(PlayerUnitTest, BurnHurtsAlsoBetweenBattles) {
    PlayerUnit* p = w->player;
    p->Hp = p->MaxHp = 5000;
    w->buffs->AddBuffByName("燃烧", p->entity, 100);
    ASSERT_EQ(w->fm->fightType, FightType::none);
    w->Run(1, 0.5f);
    EXPECT_EQ(p->Hp, 4950);
}

TEST_F(PlayerUnitTest, DeathIsGameOverEveryFrameWhileLifeStaysGone) {
    MonsterUnit* m = w->Spawn(1, 3);
    w->scene.Frame(0.02f);
    m->StartFihgt();
    w->player->Hp = 0;
    // Keeps regeneration from ticking in this frame and lifting life above zero before the death
    // is seen.
    w->player->生命自动回复计时器 = 0;
    w->scene.Frame(0.02f);
    EXPECT_EQ(w->fm->fightType, FightType::gameOver);
    EXPECT_EQ(w->fm->Monster, nullptr);
    EXPECT_FALSE(w->fm->战斗面板->activeSelf);
    EXPECT_TRUE(w->ui->游戏结束界面->activeSelf);
    EXPECT_TRUE(m->entity->activeSelf);  // the monster lives on

    // Undoes the game over by hand but leaves Hp at 0, so the next frame has to find the death
    // again.
    w->fm->fightType = FightType::fightEnd;
    w->ui->游戏结束界面->SetActive(false);
    w->player->生命自动回复计时器 = 0;
    w->scene.Frame(0.02f);
    EXPECT_EQ(w->fm->fightType, FightType::gameOver);
    EXPECT_TRUE(w->ui->游戏结束界面->activeSelf);
}

TEST_F(PlayerUnitTest, SaveAndLoadKeepTheRecord) {
    PlayerUnit* p = w->player;
    p->LV = 37;
    p->monsterGetData(p->ID);
    // Halves and quarters are exact in binary floating point, so these values can be compared with
    // plain equality after the trip through text.
    p->Hp = 123.5f;
    p->Mp = 7;
    p->PhysicalAtk = 99.25f;
    p->Exp = 321;
    p->ExtraPhysicalAtk = 50;
    p->MonShield = 30;
    p->entity->SetPosition({2.5f, -3, 0});
    w->buffs->AddBuffByName("燃烧", p->entity, 100);
    // The reference for the fields not set by hand; p is taken anew after Reload, which replaces
    // the player.
    MonData saved = p->playerDate();
    p->save_Player_Data();

    auto text = PersistentFiles::ReadAllText("playerDate.dat");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"monDropExp\":0"), std::string::npos);
    EXPECT_NE(text->find("\"isLock\":\"\""), std::string::npos);

    Reload();
    p = w->player;
    p->load_Player_Data();
    EXPECT_EQ(p->LV, 37);
    EXPECT_EQ(p->Name, saved.monName);
    EXPECT_EQ(p->Hp, 123.5f);
    EXPECT_EQ(p->MaxHp, saved.MaxHp);
    EXPECT_EQ(p->Mp, 7);
    EXPECT_EQ(p->MaxMp, saved.MaxMp);
    EXPECT_EQ(p->PhysicalAtk, 99.25f);
    EXPECT_EQ(p->PhysicalDef, saved.monPhysicalDef);
    EXPECT_EQ(p->MagicAtk, saved.monMagicAtk);
    EXPECT_EQ(p->MagicDef, saved.monMagicDef);
    EXPECT_EQ(p->Exp, 321);
    EXPECT_EQ(p->needExp, FightUnit::NeedExpAt(37));
    EXPECT_EQ(p->entity->position(), (Vec3{2.5f, -3, 0}));
    EXPECT_EQ(p->ExtraPhysicalAtk, 0);  // bonuses, shield and buffs are not saved
    EXPECT_EQ(p->MonShield, 0);
    EXPECT_TRUE(p->mon_buff_list.empty());
}

TEST_F(PlayerUnitTest, MissingOrDamagedSaveKeepsThePlayer) {
    PlayerUnit* p = w->player;
    p->LV = 12;
    // No file exists yet. The load logs an error naming it and keeps the level, and the truncated
    // JSON below keeps it too.
    p->load_Player_Data();
    EXPECT_EQ(p->LV, 12);
    EXPECT_TRUE(log.HasError("playerDate.dat"));
    PersistentFiles::WriteAllText("playerDate.dat", "{\"monLV\":");
    p->load_Player_Data();
    EXPECT_EQ(p->LV, 12);
    p->save_Player_Data();
    p->delectPlayerJson();
    EXPECT_FALSE(PersistentFiles::Exists("playerDate.dat"));
}

TEST_F(PlayerUnitTest, VictoryCodeCarriesTheRunCounters) {
    std::string code = w->player->CreateSerialNumber();
    EXPECT_TRUE(std::regex_match(code, std::regex(R"(_monster\d{1,2}:0\|\d{1,2}:1\|\d{1,2}:0)"))) << code;
    Random::Seed(5);
    std::string a = w->player->CreateSerialNumber();
    Random::Seed(5);
    EXPECT_EQ(w->player->CreateSerialNumber(), a);
}

TEST_F(PlayerUnitTest, ClearBuffDestroysEveryBuff) {
    PlayerUnit* p = w->player;
    w->buffs->AddBuffByName("燃烧", p->entity, 10);
    w->buffs->AddBuffByName("复苏", p->entity, 10);
    Entity* burn = p->mon_buff_list.front();
    p->ClearBuff();
    EXPECT_TRUE(p->mon_buff_list.empty());
    EXPECT_TRUE(burn->destroyed);
}

TEST_F(PlayerUnitTest, LevelLabel) {
    w->player->LV = 7;
    w->scene.Frame(0.02f);
    ASSERT_NE(w->player->lv_text, nullptr);
    EXPECT_EQ(w->player->lv_text->text, "LV. 7");
}
