// The time away's three panels at every window shape: whole, their texts inside
// their boxes (a box cuts off the lines that do not fit), above everything else.
#include <gtest/gtest.h>

#include "game/away_manager.h"
#include "screen_fixture.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
class AwayScreens : public FloorScreen {
protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }
};
INSTANTIATE_TEST_SUITE_P(Windows, AwayScreens,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(AwayScreens, EachPanelFitsTheWindowWithItsLongestTexts) {
    AwayManager& away = *AwayManager::instance;
    // The longest each can say: a capped offer, hours of progress, a summary with every list full.
    away.离线时长->text = "离线 720 小时 59 分\n超过 24 小时的部分不计，只挂机 24 小时\n挂机方式：自动挖矿、开宝箱、下楼";
    away.进度文字->text = "已挂机 23 小时 59 分，共 24 小时 0 分";
    away.进度条->fillAmount = 0.99f;
    away.进度百分比->text = "99%";
    away.summary = {};
    away.summary.framesAsked = 24 * 216000;
    away.summary.framesPlayed = 23 * 216000;
    away.summary.cancelled = away.summary.capped = away.summary.kingFell = true;
    away.summary.fromFloor = 1, away.summary.toFloor = away.summary.floors = 999;
    away.summary.fromLevel = 1, away.summary.toLevel = 100, away.summary.levels = 99;
    away.summary.gems = 9999999, away.summary.kills = 999999, away.summary.deaths = 1;
    away.summary.skills = {"吞噬者", "火球术", "雷霆万钧", "冰封千里", "治愈之光", "暗影突袭", "狂暴"};
    away.summary.relics = {"黄金圣杯", "蓝零王的项链", "深渊之眼", "不朽之心", "龙鳞盾", "时光沙漏"};
    away.总结文字->text = away.SummaryText();
    // The tutorial tells how it works: its last line must not be cut off either.
    for (Entity* panel : {away.离线挂机界面, away.离线挂机进度界面, away.离线挂机总结界面, UIManager::instance->新手指引界面}) {
        panel->SetActive(true);
        // What the hunt posts meanwhile (the log, its toast over panels) stays under the cover.
        MesManager::instance->mes_box("<color=red>保存成功！</color>");
        Step(0.1f);
        auto px = Shot("away_" + panel->name);
        Rect window{0, 0, float(W), float(H)};
        Entity* box = panel == UIManager::instance->新手指引界面 ? panel : panel->children.front();
        Rect frame = screenOf(box);
        EXPECT_GE(frame.x, window.x - 1) << panel->name;
        EXPECT_GE(frame.y, window.y - 1) << panel->name;
        EXPECT_LE(frame.x + frame.w, window.w + 1) << panel->name;
        EXPECT_LE(frame.y + frame.h, window.h + 1) << panel->name;
        if (panel != UIManager::instance->新手指引界面) {
            constexpr int kRim = 16;  // the frame's own edge and shadow
            auto outside = [&](int x, int y) {
                return x < frame.x - kRim || x > frame.x + frame.w + kRim || y < frame.y - kRim ||
                       y > frame.y + frame.h + kRim;
            };
            int shown = 0;
            for (int y = 0; y < H; y += 2)
                for (int x = 0; x < W; x += 2)
                    if (outside(x, y)) {
                        Px p = at(px, W, x, y);
                        shown += p.r != 12 || p.g != 11 || p.b != 20;
                    }
            EXPECT_EQ(shown, 0) << panel->name;
        }
        std::vector<Text*> texts;
        panel->GetComponentsInChildren(texts);
        for (Text* t : texts) {
            const TextCache::Block* b = renderer->texts().Find(t);
            ASSERT_NE(b, nullptr) << t->text;
            Rect r = screenOf(t->entity);
            EXPECT_GE(b->x, -1) << panel->name << ": " << t->text;
            EXPECT_LE(b->x + float(b->w), r.w + 2) << panel->name << ": " << t->text;
            // A box cuts the lines that do not fit: in a far taller box the block is no taller.
            int shown = b->h;
            auto* rt = t->entity->GetComponent<RectTransform>();
            rt->sizeDelta.y += 5000;
            renderer->Render(scene, W, H);
            EXPECT_EQ(renderer->texts().Find(t)->h, shown) << panel->name << ": " << t->text;
            rt->sizeDelta.y -= 5000;
        }
        panel->SetActive(false);
    }
}
}  // namespace
