// The choice panel of a won battle, the skill space and a battle with skill
// icons, drawn with the shipped pictures and written to the temp folder
// ("slime-screens") so a person can look at them.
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
#include "skills/skill_icons.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "test_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
// Plays the main scene and draws it in step, so a test can both check the objects and keep a
// picture. Step moves time and draws; Shot draws once more and saves.
class SkillScreens : public ::testing::Test {
  protected:
    static constexpr int W = 1280, H = 720;
    GameFolders folders;
    LogCapture log;
    Scene scene;
    Surface surface{W, H};
    FontCache fonts{FindChineseFont("")};
    // Declared last, so it is destroyed first: it works with the surface's renderer and holds a
    // pointer to the font cache.
    std::unique_ptr<Renderer> renderer;

    // The seed is set before the scene is built, so the floor and its monsters come out the same
    // in each run. The guide panels are closed and a difficulty chosen and confirmed, in that
    // order, before the first frames are drawn.
    void SetUp() override {
        ASSERT_NE(surface.renderer, nullptr);
        Random::Seed(5);
        BuildMainScene(scene);
        scene.Start();
        for (const char* op : {"关闭新手指引界面", "关闭地城石柱界面", "选择难度_0", "选择完毕"})
            scene.operations[op]();
        renderer = std::make_unique<Renderer>(surface.renderer, &fonts);
        Step(0.2f);
    }
    // The number of frames is cut to a whole number: 0.1 s gives 6, and a time below 1/60 s gives
    // none.
    void Step(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            scene.Frame(1.0f / 60);
            renderer->Render(scene, W, H);
        }
    }
    // Draws again before reading, so the picture also shows changes made since the last Step. An
    // older picture with the same name is overwritten.
    std::vector<uint8_t> Shot(const std::string& name) {
        renderer->Render(scene, W, H);
        auto px = surface.Read();
        auto dir = std::filesystem::temp_directory_path() / "slime-screens";
        std::filesystem::create_directories(dir);
        std::ofstream((dir / (name + ".png")).string(), std::ios::binary)
            << png::Encode(px.data(), W, H, 4, W * 4);
        return px;
    }
    // Needs at least one living monster, as front() on an empty list is undefined.
    Entity* monster() { return MonsterManager::instance->live_mon_List.front(); }
};
}  // namespace

TEST_F(SkillScreens, TheChoicePanelTheSkillSpaceAndABattleWithIcons) {
    Entity* m = monster();
    auto* unit = m->GetComponent<FightUnit>();
    auto* sm = SkillManager::instance;
    // Three skills are added to whatever the monster was created with, which is why the checks
    // below ask for at least 3 and not an exact number.
    for (int id : {6, 8, 14}) sm->AddSkill(m, id, 12, unit->skillGird);
    auto* panel = OpenSkillChoice(m, 1);
    ASSERT_NE(panel, nullptr);
    Step(0.1f);
    EXPECT_GE(panel->getSkillActiveCount(), 3);
    Shot("skill_choice");
    // Closed before the skill space opens, so that the next picture does not show both.
    panel->关闭技能选择();
    Step(0.1f);

    UIManager::instance->打开技能空间();
    Step(0.1f);
    Shot("skill_space");
    UIManager::instance->关闭技能空间();

    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    sm->AddSkill(player->entity, 8, 5, player->skillGird);
    // Enough life for the monster to outlast the half second of battle before the picture.
    unit->Hp = unit->MaxHp = 1e7f;
    m->GetComponent<MonsterUnit>()->StartFihgt();
    Step(0.5f);
    auto* row =
        scene.FindEntity("Canvas/战斗面板层/战斗面板/怪物技能栏")->GetComponent<SkillIconRow>();
    EXPECT_GE(row->shownCount(), 3);
    Shot("skill_battle");
}

// The info panels show their fighter's skill icons; an icon opens the skill's
// popup with its level, numbers and costs.
TEST_F(SkillScreens, InfoPanelsShowTheFightersSkillsAndTheirPopups) {
    auto* sm = SkillManager::instance;
    auto* mes = MesManager::instance;
    Entity* m = monster();
    auto* unit = m->GetComponent<FightUnit>();
    // Counted before the new skill is added. The skill goes to the end of the list, so this number
    // is also the index of its icon in the row.
    size_t had = unit->mon_skill_list.size();
    sm->AddSkill(m, 14, 7, unit->skillGird);
    auto* info = m->GetComponent<ShowMonsterUI>();
    // The panel opens when the player touches the monster; calling the trigger with the player's
    // collider does this without walking there.
    info->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    Step(0.1f);
    ASSERT_TRUE(info->怪物信息面板->activeSelf);
    Entity* row = info->怪物信息面板->Find("技能栏");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetComponent<SkillIconRow>()->shownCount(), int(had) + 1);
    Entity* icon = row->children[had];
    EXPECT_EQ(icon->GetComponent<Image>()->sprite, "icons/skill_14");
    EXPECT_EQ(icon->GetComponentInChildren<Text>(true)->text, "7");
    ASSERT_TRUE(icon->GetComponent<Button>()->Click());
    EXPECT_TRUE(mes->skill_Panle->activeSelf);
    EXPECT_EQ(mes->skill_LvName->text, "LV.7 爆裂魔法");
    // 80 mana and 2.5 more a level: 95 at level 7.
    EXPECT_NE(mes->skill_Info->text.find("消耗魔法值：95 \n"), std::string::npos)
        << mes->skill_Info->text;
    // Popup and panel are closed so that the player's details are opened and drawn without them.
    mes->close_skill();
    info->close_panel();

    auto* player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    sm->AddSkill(player->entity, 3, 4, player->skillGird);
    auto* details = player->GetComponent<ShowPlayerUI>();
    details->showPlayerInfo();
    Step(0.6f);
    Entity* own = details->怪物信息面板->Find("技能栏");
    ASSERT_NE(own, nullptr);
    // The player starts without skills, so the one just added is the single icon, at index 0.
    EXPECT_EQ(own->GetComponent<SkillIconRow>()->shownCount(), 1);
    EXPECT_EQ(own->children[0]->GetComponent<Image>()->sprite, "icons/skill_3");
    Shot("skill_details");
}
