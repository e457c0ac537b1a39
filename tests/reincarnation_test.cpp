// Reincarnation: pieces and clears by difficulty, the clear-count experience
// factor, breaking the level cap, the two reincarnation relics, and
// "reincarnation.dat" with its stored keys, read back within bounds.
#include "engine/json_record.h"
#include "meta_support.h"
#include "relics/relics_catalogue.h"

// Difficulties 0 to 5 pay 20 to 500 pieces and add one clear to the counter of that difficulty.
// Values outside that range, here 6 and -1, pay nothing and leave the six counters at zero.
TEST_F(MetaTest, AVictoryPaysPiecesAndCountsAClearByDifficulty) {
    struct Case {
        int difficulty, pieces;
        int ReincarnationManager::*clear;  // none: only the total
    } cases[] = {{0, 20, &ReincarnationManager::新手_gamePass}, {1, 40, &ReincarnationManager::简单_gamePass},
                 {2, 70, &ReincarnationManager::普通_gamePass}, {3, 150, &ReincarnationManager::困难_gamePass},
                 {4, 300, &ReincarnationManager::恶梦_gamePass}, {5, 500, &ReincarnationManager::地狱_gamePass},
                 {6, 0, nullptr},                                 {-1, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Reload();
        auto* rm = m->rm;
        // Starting from 5 tells adding from overwriting: difficulty 1 must end at 45.
        rm->reincarnationPiece = 5;
        rm->根据难度获得轮回碎片(c.difficulty);
        rm->更新通关次数(c.difficulty);
        EXPECT_EQ(rm->reincarnationPiece, 5 + c.pieces);
        ReincarnationData after = rm->DataToReincarnation();
        int clears = after.新手_gamePass + after.简单_gamePass + after.普通_gamePass + after.困难_gamePass +
                     after.恶梦_gamePass + after.地狱_gamePass;
        EXPECT_EQ(clears, c.clear ? 1 : 0);
        if (c.clear) {
            EXPECT_EQ(rm->*c.clear, 1);
        }
    }
}

// The factor adds up a share per clear: a hell clear is worth 0.07, so 10 give 0.7, while 60 would
// give 4.2 and are held at 3. One clear of each difficulty gives 0.27, which leaves 0.20 for the
// five easier ones together.
TEST_F(MetaTest, TheClearCountsExperienceFactorIsCappedAtThree) {
    struct Case {
        int novice, easy, normal, hard, nightmare, hell;
        float factor;
    } cases[] = {{0, 0, 0, 0, 0, 10, 0.7f}, {0, 0, 0, 0, 0, 60, 3.0f}, {1, 1, 1, 1, 1, 1, 0.27f},
                 {0, 0, 0, 0, 0, 0, 0.0f},  {150, 0, 0, 0, 0, 0, 3.0f}};
    auto* rm = m->rm;
    for (const Case& c : cases) {
        rm->新手_gamePass = c.novice;
        rm->简单_gamePass = c.easy;
        rm->普通_gamePass = c.normal;
        rm->困难_gamePass = c.hard;
        rm->恶梦_gamePass = c.nightmare;
        rm->地狱_gamePass = c.hell;
        EXPECT_NEAR(rm->算出通关次数的经验值百分比(), c.factor, 1e-5f) << c.hell;
        // The glory crystal reads the same factor.
        EXPECT_EQ(relic_meta::算出通关次数的经验值百分比(), rm->算出通关次数的经验值百分比());
    }
    EXPECT_TRUE(log.debug.back().starts_with("算出通关次数的经验值百分比是"));
}

// One press without pieces, then three presses with two pieces: the first and the last are
// refused, the two between raise the cap to 2 and use up the pieces.
TEST_F(MetaTest, BreakingTheLevelCapCostsOnePiece) {
    轮回空间 space;
    auto* rm = m->rm;
    space.突破等级上限();
    EXPECT_EQ(rm->levelCap, 0);
    EXPECT_EQ(m->Last(), "message:轮回碎片不足！");
    rm->reincarnationPiece = 2;
    space.突破等级上限();
    space.突破等级上限();
    space.突破等级上限();
    EXPECT_EQ(rm->levelCap, 2);
    EXPECT_EQ(rm->reincarnationPiece, 0);
    EXPECT_EQ(m->Count("恭喜！突破等级上限成功！"), 2);
    EXPECT_EQ(m->Count("轮回碎片不足！"), 2);
}

// A relic costs 10 pieces, so 25 leave 15 and 9 are refused. A relic already bought is refused
// without charge, and an unknown state such as "bought" changes nothing and posts nothing.
TEST_F(MetaTest, BuyingAReincarnationRelic) {
    struct Case {
        std::string before;
        int pieces;
        std::string after;
        int lv, piecesAfter;
        std::string said;  // "" for nothing
    } cases[] = {
        {"", 10, "已经购买", 1, 0, "购买成功！"},
        {"未购买", 25, "已经购买", 1, 15, "购买成功！"},
        {"", 9, "", 0, 9, "碎片不足，需要10枚轮回碎片！"},
        {"已经购买", 50, "已经购买", 3, 50, "无法重复购买"},
        {"bought", 50, "bought", 3, 50, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + " " + std::to_string(c.pieces));
        Reload();
        for (轮回遗物* item : {static_cast<轮回遗物*>(m->horn), static_cast<轮回遗物*>(m->crystal)}) {
            // Set inside the inner loop, because buying the first relic has spent them.
            m->rm->reincarnationPiece = c.pieces;
            item->is_buy = c.before;
            // Level 3 for an owned relic shows that a refused purchase does not put it back to 1.
            item->relicsLv = c.before.empty() || c.before == "未购买" ? 0 : 3;
            size_t said = m->w->posted.size();
            item->购买();
            EXPECT_EQ(item->is_buy, c.after);
            EXPECT_EQ(item->relicsLv, c.lv);
            EXPECT_EQ(m->rm->reincarnationPiece, c.piecesAfter);
            if (c.said.empty()) {
                EXPECT_EQ(m->w->posted.size(), said);
            } else {
                EXPECT_EQ(m->Last(), "message:" + c.said);
            }
        }
    }
}

// Raising a level costs 10 plus 7 times the current level: 17 at level 1, 73 at level 9. With 72
// the attempt is refused, nothing is taken and the message names the price. Level 10 is the top,
// and an unbought relic is refused even with 500 pieces at hand.
TEST_F(MetaTest, StrengtheningAReincarnationRelic) {
    struct Case {
        std::string bought;
        int lv, pieces;
        int lvAfter, piecesAfter;
        std::string said;
    } cases[] = {
        {"已经购买", 1, 17, 2, 0, "强化成功！"},
        {"已经购买", 9, 73, 10, 0, "强化成功！"},
        {"已经购买", 9, 72, 9, 72, "碎片不足，需要<color=red> 73 </color>枚轮回碎片！"},
        {"已经购买", 10, 500, 10, 500, "已达最大等级无法强化！"},
        {"", 0, 500, 0, 500, "请先购买遗物，在进行强化！"},
        {"未购买", 0, 500, 0, 500, "请先购买遗物，在进行强化！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lv) + " " + std::to_string(c.pieces));
        Reload();
        m->horn->is_buy = c.bought;
        m->horn->relicsLv = c.lv;
        m->rm->reincarnationPiece = c.pieces;
        m->horn->强化断裂的兽角();
        EXPECT_EQ(m->horn->relicsLv, c.lvAfter);
        EXPECT_EQ(m->rm->reincarnationPiece, c.piecesAfter);
        EXPECT_EQ(m->Last(), "message:" + c.said);
    }
}

// A strengthened relic that is being worn exists in three places, the item it was bought from, the
// worn relic and the icon row, and the new level must reach all three.
TEST_F(MetaTest, StrengtheningAlsoRaisesTheWornRelic) {
    m->crystal->is_buy = "已经购买";
    m->crystal->relicsLv = 2;
    m->crystal->装备荣耀水晶();
    m->w->scene.Frame(0);
    auto* worn = RelicsManager::Held("荣耀水晶", m->player);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->relicsLv, 2);
    // Exactly the price from level 2: 10 + 7 x 2 = 24.
    m->rm->reincarnationPiece = 24;
    m->crystal->强化荣耀水晶();
    EXPECT_EQ(m->crystal->relicsLv, 3);
    EXPECT_EQ(worn->relicsLv, 3);
    // The copy in the row at the top of the screen shows the new level too.
    Entity* row = m->w->relics->屏幕上方遗物显示网格;
    ASSERT_EQ(row->children.size(), 1u);
    EXPECT_EQ(row->children[0]->GetComponent<RelicsBase>()->relicsLv, 3);
}

// Equipping needs a bought relic and does not add a second one of the same name; that attempt is
// answered with a message of its own.
TEST_F(MetaTest, EquippingAReincarnationRelic) {
    struct Case {
        std::string bought;
        bool alreadyHeld;
        int held;  // relics of that name on the player afterwards
        std::string said;
    } cases[] = {
        {"已经购买", false, 1, "装备成功！"},
        {"已经购买", true, 1, "你已经装备成功！"},
        {"", false, 0, "请先购买遗物，才能装备！"},
        {"未购买", false, 0, "请先购买遗物，才能装备！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought + (c.alreadyHeld ? " held" : ""));
        Reload();
        if (c.alreadyHeld) m->w->relics->AddRelics(10, m->player->entity);  // from an event
        m->horn->is_buy = c.bought;
        m->horn->relicsLv = 4;
        m->horn->装备断裂的兽角();
        m->w->scene.Frame(0);
        int held = 0;
        for (Entity* r : m->player->mon_relics_list)
            if (r->GetComponent<RelicsBase>()->relicsName == "断裂的兽角") ++held;
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(m->Last(), "message:" + c.said);
        // The level is compared when equipping added the relic; one that came from an event did
        // not get its level from the item.
        if (!c.alreadyHeld && c.held) {
            EXPECT_EQ(RelicsManager::Held("断裂的兽角", m->player)->relicsLv, 4);
        }
    }
}

TEST_F(MetaTest, SavingAndLoadingKeepsEverythingButTheBattleFlags) {
    auto* rm = m->rm;
    // Different numbers let a mix-up between fields show on reading back; the clear counters 1 to
    // 6 sum to 21.
    rm->reincarnationPiece = 321;
    rm->levelCap = 12;
    rm->无尽最高层数 = 44;
    rm->梦境等级 = 9;
    rm->新手_gamePass = 1;
    rm->简单_gamePass = 2;
    rm->普通_gamePass = 3;
    rm->困难_gamePass = 4;
    rm->恶梦_gamePass = 5;
    rm->地狱_gamePass = 6;
    rm->全能徽章等级上限 = 11;
    rm->收割徽章等级上限 = 12;
    rm->善战徽章等级上限 = 13;
    rm->重生徽章等级上限 = 14;
    rm->魔眼徽章等级上限 = 15;
    rm->龙焰徽章等级上限 = 16;
    rm->霸气徽章等级上限 = 17;
    // Set so that the save has something to leave out: battle flags must come back false.
    rm->收割徽章是否已经使用 = rm->重生徽章是否已经使用 = true;
    m->horn->is_buy = "已经购买";
    m->horn->relicsLv = 7;
    m->crystal->is_buy = "";
    m->crystal->relicsLv = 0;
    rm->SaveReincarnation();

    // Not set by the test itself: saving takes the level over from the relic item.
    EXPECT_EQ(rm->轮回_断裂的兽角等级, 7);
    EXPECT_EQ(SettingsStore::GetInt("relicsLv"), 7);
    EXPECT_EQ(SettingsStore::GetString("is_buy"), "已经购买");
    // The crystal has a key of its own, so the two relics do not overwrite each other's level in
    // the store.
    EXPECT_TRUE(SettingsStore::HasKey("relicsLv_12"));
    EXPECT_EQ(SettingsStore::GetInt("全能徽章等级上限"), 11);
    EXPECT_EQ(SettingsStore::GetInt("重生徽章等级上限"), 14);
    auto text = PersistentFiles::ReadAllText("reincarnation.dat");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with(R"({"cdKUseTimes":0,"cheat":0,"gamePass":0,"reincarnationPiece":321,"levelCap":12,)"))
        << *text;
    EXPECT_EQ(text->find("是否已经使用"), std::string::npos);

    SettingsStore::Reload();  // as after a restart
    Reload();
    rm = m->rm;
    EXPECT_EQ(rm->reincarnationPiece, 0);  // a fresh manager until it loads
    rm->LoadReincarnation();
    ReincarnationData d = rm->DataToReincarnation();
    EXPECT_EQ(d.reincarnationPiece, 321);
    EXPECT_EQ(d.levelCap, 12);
    EXPECT_EQ(d.无尽最高层数, 44);
    EXPECT_EQ(d.梦境等级, 9);
    EXPECT_EQ(d.新手_gamePass + d.简单_gamePass + d.普通_gamePass + d.困难_gamePass + d.恶梦_gamePass + d.地狱_gamePass,
              21);
    EXPECT_EQ(d.地狱_gamePass, 6);
    EXPECT_EQ(d.全能徽章等级上限, 11);
    EXPECT_EQ(d.霸气徽章等级上限, 17);
    EXPECT_EQ(d.轮回_断裂的兽角等级, 7);
    EXPECT_EQ(m->horn->relicsLv, 7);
    EXPECT_EQ(m->horn->is_buy, "已经购买");
    EXPECT_EQ(m->crystal->is_buy, "");
    EXPECT_FALSE(rm->收割徽章是否已经使用);
    EXPECT_FALSE(rm->重生徽章是否已经使用);
}

TEST_F(MetaTest, AMissingOrDamagedFileChangesNothing) {
    m->rm->reincarnationPiece = 8;
    m->rm->LoadReincarnation();
    EXPECT_EQ(m->rm->reincarnationPiece, 8);
    EXPECT_TRUE(log.errors.empty());  // the first game has no file yet
    // Empty, cut off, an array instead of an object, text where a number belongs, and bytes that
    // are not UTF-8: none may change the pieces already held.
    for (const char* bad : {"", "{", "[1,2]", R"({"reincarnationPiece":"many"})", "\xff\xfe"}) {
        SCOPED_TRACE(bad);
        folders.saves.Write("reincarnation.dat", bad);
        m->rm->LoadReincarnation();
        EXPECT_EQ(m->rm->reincarnationPiece, 8);
    }
    EXPECT_TRUE(log.HasError("reincarnation.dat"));
}

// A negative number becomes 0 and a number past the field's limit becomes that limit: 100 for a
// badge cap, 10 for a relic level. Pieces may go up to the largest int. A file with a single key
// loads, too.
TEST_F(MetaTest, WhatTheFileAndTheStoreHoldIsReadWithinBounds) {
    struct Case {
        const char* json;
        int ReincarnationManager::*field;
        int expected;
    } cases[] = {
        {R"({"reincarnationPiece":-50})", &ReincarnationManager::reincarnationPiece, 0},
        {R"({"reincarnationPiece":2147483647})", &ReincarnationManager::reincarnationPiece, 2147483647},
        {R"({"levelCap":-3})", &ReincarnationManager::levelCap, 0},
        {R"({"levelCap":2147483647})", &ReincarnationManager::levelCap, kMaxSavedLevelCap},
        {R"({"无尽最高层数":2147483647})", &ReincarnationManager::无尽最高层数, kMaxSavedEndlessFloor},
        {R"({"地狱_gamePass":-1})", &ReincarnationManager::地狱_gamePass, 0},
        {R"({"善战徽章等级上限":500})", &ReincarnationManager::善战徽章等级上限, 100},
        {R"({"重生徽章等级上限":-5})", &ReincarnationManager::重生徽章等级上限, 0},
        {R"({"轮回_荣耀水晶的等级":99})", &ReincarnationManager::轮回_荣耀水晶的等级, 10},
        {R"({"梦境等级":-7})", &ReincarnationManager::梦境等级, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Reload();
        folders.saves.Write("reincarnation.dat", c.json);
        m->rm->LoadReincarnation();
        EXPECT_EQ(m->rm->*c.field, c.expected);
    }
    // The items' stored levels: 1 to 10 once bought, 0 to 10 otherwise.
    struct Item {
        int stored;
        const char* bought;
        int lv;
    } items[] = {{99, "已经购买", 10}, {-4, "", 0}, {0, "已经购买", 1}, {6, "未购买", 6}};
    for (const Item& c : items) {
        SettingsStore::SetInt("relicsLv", c.stored);
        SettingsStore::SetString("is_buy", c.bought);
        SettingsStore::SetInt("relicsLv_12", c.stored);
        m->horn->读取断裂的兽角();
        m->crystal->读取荣耀水晶();
        EXPECT_EQ(m->horn->relicsLv, c.lv) << c.stored;
        EXPECT_EQ(m->horn->is_buy, c.bought);
        // No bought state is stored for the crystal here, so its lower bound stays 0: the stored 0
        // gives 1 on the bought horn and 0 here.
        EXPECT_EQ(m->crystal->relicsLv, std::clamp(c.stored, 0, 10));
    }
}

TEST_F(MetaTest, TheRelicItemsShowTheirLevel) {
    // The label is hooked up by hand here. A frame writes the level into it, so a change shows
    // after the next frame and not at once.
    Text* label = m->w->scene.CreateEntity("等级", m->horn->entity)->AddComponent<Text>();
    m->horn->lv_text = label;
    m->w->scene.Frame(0.02f);
    EXPECT_EQ(label->text, "Lv.0");
    m->horn->relicsLv = 6;
    m->w->scene.Frame(0.02f);
    EXPECT_EQ(label->text, "Lv.6");
}
