// The mimic space and talent icons in the main scene, drawn with the shipped
// pictures and written to the temp folder ("slime-screens") to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/desktop/font_finder.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "engine/engine.h"
#include "render_support.h"
#include "scenes/scenes.h"
#include "talents/talent_icons.h"
#include "talents/talent_manager.h"
#include "talents/talent_space.h"
#include "test_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
// Builds the whole main scene with real fonts and pictures and draws it after each frame, so that
// the tests see texts and sprites as the running game sets them. Startup panels are closed through
// the scene's named operations before a test begins.
class TalentScreens : public ::testing::Test {
protected:
    static constexpr int W = 1280, H = 720;
    GameFolders folders;
    LogCapture log;
    Scene scene;
    Surface surface{W, H};
    FontCache fonts{FindChineseFont("")};
    // Declared last because it is given pointers to the surface's renderer and the fonts: members
    // are destroyed in reverse order, so it goes first.
    std::unique_ptr<Renderer> renderer;

    void SetUp() override {
        // A fatal failure here also skips the test body, which could not draw without a renderer.
        ASSERT_NE(surface.renderer, nullptr);
        Random::Seed(5);
        BuildMainScene(scene);
        scene.Start();
        for (const char* op : {"关闭新手指引界面", "关闭地城石柱界面", "选择难度_0", "选择完毕"})
            scene.operations[op]();
        renderer = std::make_unique<Renderer>(surface.renderer, &fonts);
        Step(0.2f);
    }
    void Step(float seconds) {
        // Cut to whole frames at 60 a second: 0.5 gives 30 frames, anything under 1/60 gives none.
        for (int i = 0; i < int(seconds * 60); ++i) {
            scene.Frame(1.0f / 60);
            renderer->Render(scene, W, H);
        }
    }
    void Shot(const std::string& name) {
        // Draws once more so that the picture shows changes made since the last frame.
        renderer->Render(scene, W, H);
        auto px = surface.Read();
        auto dir = std::filesystem::temp_directory_path() / "slime-screens";
        std::filesystem::create_directories(dir);
        // Four bytes a pixel make a row of 1280 * 4 = 5120 bytes.
        std::ofstream((dir / (name + ".png")).string(), std::ios::binary)
            << png::Encode(px.data(), W, H, 4, W * 4);
    }
    Entity* monster() { return MonsterManager::instance->live_mon_List.front(); }
    // Gives null when the panel has no child of that name.
    TalentIconRow* row(Entity* panel, const char* name) {
        Entity* r = panel->Find(name);
        return r ? r->GetComponent<TalentIconRow>() : nullptr;
    }
};
}  // namespace

TEST_F(TalentScreens, TheMimicSpaceShowsEveryMonstersPicture) {
    auto* tm = TalentManager::instance;
    ASSERT_EQ(tm->talent_Space_List.size(), 18u);
    UIManager::instance->打开拟态空间();
    Step(0.1f);
    for (Entity* e : tm->talent_Space_List) {
        auto* entry = e->GetComponent<TalentSpace>();
        SCOPED_TRACE(entry->talentName);
        // Ids 1 to 18 are also the monster kinds, which is why the talent id picks the monster's
        // picture.
        EXPECT_EQ(entry->monster_png->sprite, "monster_" + std::to_string(entry->talentID));
        EXPECT_EQ(entry->Name_text->text, "LV.1 " + entry->talentName);
        EXPECT_FALSE(entry->talentDes.empty());
    }
    Shot("mimic_space");
    scene.operations.at("打开拟态空间介绍")();
    Step(0.1f);
    Shot("mimic_space_help");
}

TEST_F(TalentScreens, PanelsAndTheBattleShowTheFightersTalents) {
    Entity* m = monster();
    auto* unit = m->GetComponent<FightUnit>();
    auto* info = m->GetComponent<ShowMonsterUI>();
    // Calls the trigger directly with the player's collider, as if the player had walked into the
    // monster, so no movement is needed.
    info->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    Step(0.1f);
    ASSERT_TRUE(info->怪物信息面板->activeSelf);
    TalentIconRow* own = row(info->怪物信息面板, "天赋图标栏");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->shownCount(), int(unit->mon_talent_list.size()));
    // Needed before children[0] is used: with an empty row the next checks would read past the
    // end.
    ASSERT_GE(own->shownCount(), 1);
    EXPECT_EQ(own->entity->children[0]->GetComponent<Image>()->sprite,
              "icons/talent_" + std::to_string(unit->mon_talent_list[0]->talentID));
    Shot("talent_monster_panel");
    ASSERT_TRUE(own->entity->children[0]->GetComponent<Button>()->Click());
    auto* mes = MesManager::instance;
    EXPECT_TRUE(mes->talent_Panle->activeSelf);
    EXPECT_EQ(mes->talent_LvName->text, "LV." + std::to_string(unit->mon_talent_list[0]->talentLV) +
                                            " " + unit->mon_talent_list[0]->talentName);
    mes->close_talent();
    info->close_panel();

    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    TalentManager::instance->AddTalent(player->entity, 16, 5, player->talentGird);
    TalentManager::instance->AddTalent(player->entity, 12, 3, player->talentGird);
    // Enough life to outlast the half second of fighting below, so the battle panel is still up
    // when the rows are counted.
    unit->Hp = unit->MaxHp = 1e7f;
    m->GetComponent<MonsterUnit>()->StartFihgt();
    Step(0.5f);
    Entity* battle = scene.FindEntity("Canvas/战斗面板层/战斗面板");
    // The player starts without talents, so the two icons stand for talents 16 and 12 added above.
    EXPECT_EQ(row(battle, "玩家天赋栏")->shownCount(), 2);
    EXPECT_EQ(row(battle, "怪物天赋栏")->shownCount(), int(unit->mon_talent_list.size()));
    Shot("talent_battle");
}

TEST_F(TalentScreens, ThePlayersDetailsShowItsTalents) {
    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    for (int id : {1, 5, 9}) TalentManager::instance->AddTalent(player->entity, id, 4, player->talentGird);
    auto* details = player->GetComponent<ShowPlayerUI>();
    details->showPlayerInfo();
    Step(0.6f);
    EXPECT_EQ(row(details->怪物信息面板, "天赋图标栏")->shownCount(), 3);
    Shot("talent_details");
}
