// The relic row, the relic popup, the shop and the catalogue drawn with the
// shipped pictures at several window sizes, written to the temp folder
// ("slime-screens") to look at.
#include <gtest/gtest.h>

#include <fstream>

#include "combat/fight_manager.h"
#include "core/game_manager.h"
#include "relics/relic_icons.h"
#include "relics/relics_manager.h"
#include "screen_fixture.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
class RelicScreens : public ShippedArtScreen {
protected:
    // Runs the operation bound to a button without any pointer input. at() throws for an unknown
    // name, so a renamed operation fails the test instead of passing unnoticed.
    void press(const std::string& op) { scene.operations.at(op)(); }
    Entity* row() { return scene.FindEntity("Canvas/屏幕上方遗物栏"); }
};

// Both tests below run once per size, so a layout that breaks only on a small or a very wide
// window still shows up.
INSTANTIATE_TEST_SUITE_P(Windows, RelicScreens,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(RelicScreens, BoughtRelicsShowInTheTopRowWithTheirPictures) {
    GameManager::instance->gemstone = 10000;
    // The order matters: the row is expected to list relics as they were bought, so child i is
    // compared with bought[i]. The horn, 7, comes last, which is why its icon is child 8 further
    // down.
    const int bought[] = {16, 15, 3, 14, 19, 11, 13, 17, 7};
    for (int id : bought) press("购买遗物_" + std::to_string(id));
    Step(0.1f);
    Entity* r = row();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetComponent<RelicIconRow>()->shownCount(), 9);
    auto px = Shot("relic_row");
    for (int i = 0; i < 9; ++i) {
        Entity* icon = r->children[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(icon->GetComponent<Image>()->sprite, "icons/relic_" + std::to_string(bought[i]));
        // The sprite name alone would match even if nothing were drawn, so the pixels inside the
        // icon's box are checked as well.
        EXPECT_GT(pictureShare(px, screenOf(icon), "icons/relic_" + std::to_string(bought[i])), 0.005f);
    }
    // The icon opens the popup with the same picture.
    ASSERT_TRUE(r->children[8]->GetComponent<Button>()->Click());
    Step(0.1f);
    auto* mes = MesManager::instance;
    ASSERT_TRUE(mes->relics_Panle->activeSelf);
    EXPECT_EQ(mes->relics_Name->text, "Lv.1 兽角");
    EXPECT_EQ(mes->relics_Img->sprite, "icons/relic_7");
    // A fresh shot is needed, as the one in px was taken before the popup opened.
    px = Shot("relic_popup");
    EXPECT_GT(pictureShare(px, screenOf(mes->relics_Img->entity), "icons/relic_7"), 0.1f);
    EXPECT_FALSE(log.HasError("图片")) << "every picture rasterised";
}

TEST_P(RelicScreens, TheShopAndTheCatalogueShowEveryPicture) {
    // Relic 13 costs 800, so 1000 gems leave the 200 that the shop must show afterwards.
    GameManager::instance->gemstone = 1000;
    press("打开遗物商店");
    press("购买遗物_13");
    Step(0.1f);
    auto* ui = UIManager::instance;
    ASSERT_TRUE(ui->遗物商店->activeSelf);
    auto px = Shot("relic_shop");
    EXPECT_GT(pictureShare(px, screenOf(ui->遗物商店->Find("遗物_13/图片")), "icons/relic_13"), 0.01f);
    EXPECT_EQ(ui->遗物商店->Find("遗物_13/已拥有")->GetComponent<Text>()->text, "已拥有");
    EXPECT_EQ(ui->遗物商店->Find("宝石数量")->GetComponent<Text>()->text, "当前宝石：200");

    press("打开遗物图鉴界面");
    Step(0.1f);
    ASSERT_TRUE(ui->遗物图鉴界面->activeSelf);
    px = Shot("relic_catalogue");
    for (int id = 0; id < 20; ++id) {
        SCOPED_TRACE(id);
        const std::string n = std::to_string(id);
        Entity* card = ui->遗物图鉴界面->Find("遗物_" + n);
        ASSERT_NE(card, nullptr);
        EXPECT_GT(pictureShare(px, screenOf(card->Find("图片")), "icons/relic_" + n), 0.005f);
        // Only 13 was bought, so the other nineteen cards must read as not held.
        EXPECT_EQ(card->Find("拥有")->GetComponent<Text>()->text, id == 13 ? "已拥有" : "未拥有");
    }
    // Relic 19 is not held, yet its catalogue entry still opens the popup, at level 1.
    press("查看遗物图鉴_19");
    Step(0.1f);
    auto* mes = MesManager::instance;
    EXPECT_EQ(mes->relics_Name->text, "Lv.1 炼金药剂");
    EXPECT_EQ(mes->relics_Img->sprite, "icons/relic_19");
    EXPECT_FALSE(mes->relics_Des->text.empty());
    Shot("relic_catalogue_popup");
}
}  // namespace
