// The dream panel and the gift-code panel drawn with the shipped pictures at
// every window size, written to the temp folder ("slime-screens") to look at.
#include <gtest/gtest.h>

#include "meta/dream_manager.h"
#include "screen_fixture.h"
#include "game/cdk_manager.h"
#include "ui/ui_manager.h"

namespace {
class MetaScreens : public FloorScreen {
  protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }

    // Mean brightness of a control's box on the window.
    float brightness(const std::vector<uint8_t>& px, const Entity* e) const {
        Rect r = screenOf(e);
        int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
        int x1 = std::min(W, int(r.x + r.w)), y1 = std::min(H, int(r.y + r.h));
        if (x1 <= x0 || y1 <= y0) return 0;
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Px p = at(px, W, x, y);
                sum += p.r + p.g + p.b;
            }
        return float(sum) / float(3 * (x1 - x0) * (y1 - y0));
    }
    DreamChoose* option(int id) {
        return DreamManager::instance->allDreamObj[size_t(id)]->GetComponent<DreamChoose>();
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, MetaScreens,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720},
                                           ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(MetaScreens, ChosenDreamsShowBrightAndMarked) {
    auto* ui = UIManager::instance;
    ui->打开梦境模式界面();
    scene.operations["梦境选项_0"]();
    scene.operations["梦境选项_7"]();
    Step(0.1f);
    auto px = Shot("dream_panel");
    EXPECT_GT(brightness(px, option(0)->image->entity),
              brightness(px, option(1)->image->entity) + 30);
    EXPECT_TRUE(option(7)->选中标记->activeInHierarchy());
    EXPECT_FALSE(option(8)->选中标记->activeInHierarchy());
    // The description of the last one touched and the level line are there to read.
    EXPECT_FALSE(DreamManager::instance->dreamDes_text->text.empty());
    EXPECT_NE(DreamManager::instance->梦境等级文本->text.find("通关时可获得梦境等级：20"),
              std::string::npos);
}

TEST_P(MetaScreens, TheGiftCodePanelOpensFromTheSettings) {
    auto* ui = UIManager::instance;
    ui->打开设置页面();
    Step(0.1f);
    Shot("settings_with_gift_codes");
    scene.operations["打开口令兑换界面"]();
    CdkManager::instance->inputField->SetText("abc");
    scene.operations["GetCdkReward"]();
    Step(0.1f);
    auto px = Shot("gift_code_panel");
    // The field is drawn light, the typed text dark on it.
    EXPECT_GT(brightness(px, CdkManager::instance->inputField->entity), 150);
    EXPECT_TRUE(ui->口令兑换界面->activeInHierarchy());
    // The result shows on the panel itself, in gold over the dark panel.
    EXPECT_EQ(CdkManager::instance->兑换结果->text, "口令无效");
    Rect r = screenOf(CdkManager::instance->兑换结果->entity);
    int gold = count(px, W, std::max(0, int(r.x)), std::max(0, int(r.y)),
                     std::min(W, int(r.x + r.w)), std::min(H, int(r.y + r.h)),
                     [](Px p) { return p.r > 200 && p.g > 150 && p.b < 160; });
    EXPECT_GT(gold, 20);
}
}  // namespace
