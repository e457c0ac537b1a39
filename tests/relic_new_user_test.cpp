// A new user buys a relic in the shop, finds it in the row at the top of the
// screen, opens its popup, sees it act in the next battle and sells it back.
#include "core/game_manager.h"
#include "relics/relic_icons.h"
#include "relics/relics_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"
#include "window_user.h"

namespace {
class RelicNewUser : public WindowUser {};
}  // namespace

TEST_F(RelicNewUser, BuysARelicSeesItActAndSellsItForHalf) {
    auto* ui = UIManager::instance;
    auto* gm = GameManager::instance;
    auto* mes = MesManager::instance;
    auto* fm = FightManager::instance;
    CloseNewGamePanels();
    gm->gemstone = 2600;  // a few floors of ore

    Click("打开遗物商店");
    ASSERT_TRUE(ui->遗物商店->activeSelf);
    Click("购买遗物_7");  // 兽角, 2500
    EXPECT_TRUE(Said("message", "购买成功！"));
    EXPECT_EQ(gm->gemstone, 100);
    Click("购买遗物_7");
    EXPECT_TRUE(Said("message", "无法重复购买！"));
    Click("购买遗物_17");  // 金戒指, 1000
    EXPECT_TRUE(Said("message", "宝石不足！"));
    Click("关闭遗物商店");
    EXPECT_FALSE(ui->遗物商店->activeSelf);

    // The row at the top shows it; its icon opens the popup with the picture.
    Entity* row = scene.FindEntity("Canvas/屏幕上方遗物栏");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetComponent<RelicIconRow>()->shownCount(), 1);
    EXPECT_EQ(row->children[0]->GetComponent<Image>()->sprite, "icons/relic_7");
    Click("查看遗物", row);
    ASSERT_TRUE(mes->relics_Panle->activeSelf);
    EXPECT_EQ(mes->relics_Name->text, "Lv.1 兽角");
    EXPECT_EQ(mes->relics_Img->sprite, "icons/relic_7");
    EXPECT_EQ(mes->relics_Info->text, "兽角发动，获得护盾并提升攻击力！");
    Click("close_relics");
    EXPECT_FALSE(mes->relics_Panle->activeSelf);

    // The next battle starts with the horn's shield and its message.
    Entity* monster = NearestMonster([](MonsterUnit* u) { return u->ID <= 18; });
    ASSERT_NE(monster, nullptr);
    WalkIntoMonster(monster);
    Click("开始战斗", monster->GetComponent<ShowMonsterUI>()->怪物信息面板);
    ASSERT_EQ(fm->fightType, FightType::fighting);
    EXPECT_TRUE(Said("battle", "【<color=purple>兽角发动，获得护盾并提升攻击力！</color>】"));
    EXPECT_GT(player->MonShield, 0);
    for (int i = 0; i < 120 * 60 && fm->fightType == FightType::fighting; ++i) Frames(1);
    ASSERT_EQ(fm->fightType, FightType::fightEnd);
    LeaveSkillChoice();

    // Selling pays half and takes it off the row.
    int before = gm->gemstone;
    Click("打开遗物商店");
    Click("出售遗物_7");
    EXPECT_EQ(gm->gemstone, before + 1250);
    EXPECT_TRUE(Said("message", "出售成功！获得1250颗宝石"));
    Click("关闭遗物商店");
    EXPECT_EQ(row->GetComponent<RelicIconRow>()->shownCount(), 0);
    EXPECT_TRUE(player->mon_relics_list.empty());

    // The catalogue, reached from the shop, now shows it as not held.
    Click("打开遗物商店");
    Click("打开遗物图鉴界面");
    ASSERT_TRUE(ui->遗物图鉴界面->activeSelf);
    Frames(1);
    EXPECT_EQ(ui->遗物图鉴界面->Find("遗物_7/拥有")->GetComponent<Text>()->text, "未拥有");
    Click("查看遗物图鉴_7");
    EXPECT_EQ(mes->relics_Img->sprite, "icons/relic_7");
    Click("close_relics");
    Click("关闭遗物图鉴界面");
    Click("关闭遗物商店");
    EXPECT_FALSE(ui->遗物图鉴界面->activeSelf);
    EXPECT_FALSE(ui->遗物商店->activeSelf);
}
