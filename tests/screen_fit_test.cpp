// Texts that grow with play stay inside their boxes, and panels opened from
// another or over the controls behave as a player expects, at every window size.
#include <gtest/gtest.h>

#include <limits>

#include "app/desktop/text_layout.h"
#include "combat/fight_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "meta/reincarnation_manager.h"
#include "screen_fixture.h"
#include "ui/ui_manager.h"

namespace {
class ScreenFit : public FloorScreen {
  protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }

    struct Ink {
        const Text* text;
        Rect box, ink;
        float px;  // the text's own size on the window
    };
    // Where each shown text under `root` was drawn in the last frame.
    std::vector<Ink> inks(Entity* root) {
        std::vector<Text*> texts;
        root->GetComponentsInChildren(texts);
        std::vector<Ink> out;
        for (Text* t : texts) {
            if (!t->entity->activeInHierarchy() || t->text.empty()) continue;
            const TextCache::Block* b = renderer->texts().Find(t);
            if (!b || !b->texture) continue;
            Rect box = screenOf(t->entity);
            CanvasMapping map{W, H};
            float px = t->fontSize * map.scale() * ui::PlacementOf(t->entity, map.canvasWidth()).scale;
            out.push_back({t, box, {box.x + b->x, box.y + b->y, float(b->w), float(b->h)}, px});
        }
        return out;
    }
    // More than the pixel that rounding gives two touching texts.
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
    }
};
INSTANTIATE_TEST_SUITE_P(Windows, ScreenFit,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(ScreenFit, StatusBarTextsKeepToTheirBoxes) {
    auto* p = FightManager::instance->Player->GetComponent<PlayerUnit>();
    const float top = std::numeric_limits<float>::max();
    struct Case {
        float stat;
        int level, gems;
        const char* name;
    };
    for (const Case& c : {Case{1000000, 9999, 99999, "million"}, Case{1e7f, 99999, 999999, "ten_million"},
                          Case{-top, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), "largest"}}) {
        p->PhysicalAtk = p->PhysicalDef = p->MagicAtk = p->MagicDef = c.stat;
        p->Hp = p->MaxHp = p->Mp = p->MaxMp = p->Exp = p->needExp = c.stat;
        p->LV = c.level;
        GameManager::instance->gemstone = c.gems;
        Step(0.05f);
        Shot(std::string("status_bar_") + c.name);
        auto shown = inks(scene.FindEntity("Canvas/玩家状态栏"));
        ASSERT_GE(shown.size(), 18u) << c.name;
        for (size_t i = 0; i < shown.size(); ++i) {
            const Ink& a = shown[i];
            EXPECT_GE(a.ink.x, a.box.x - 1) << c.name << " " << a.text->text;
            EXPECT_LE(a.ink.x + a.ink.w, a.box.x + a.box.w + 1) << c.name << " " << a.text->text;
            // The whole line is drawn, not its first piece of a wrap: a character
            // is at least a third of the size wide, or the line fills its box.
            float whole = std::min(a.box.w, float(text_layout::CountChars(a.text->text)) * a.px);
            EXPECT_GE(a.ink.w, whole / 3) << c.name << " " << a.text->text;
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(a.ink, shown[j].ink)) << c.name << ": " << a.text->text << " / " << shown[j].text->text;
        }
    }
    // The numbers keep their own text; only the drawing shrinks.
    EXPECT_EQ(FightManager::instance->Player->GetComponent<PlayerUnit>()->Hp, -top);
    // The case of negative stats killed the slime; alive again, its life is shown.
    FightManager::instance->fightType = FightType::fightEnd;
    p->Hp = p->MaxHp = 1e7f;
    Step(0.05f);
    auto* hp = scene.FindEntity("Canvas/玩家状态栏/内容/生命/数值")->GetComponent<Text>();
    EXPECT_EQ(hp->text, "1E+07/1E+07");
}
// Large but reachable values on the panels they show on: every line keeps
// inside its box across (wrapped texts wrap, numbers shrink).
TEST_P(ScreenFit, PanelTextsKeepToTheirBoxesWithLargeValues) {
    auto* p = FightManager::instance->Player->GetComponent<PlayerUnit>();
    p->LV = 9999;
    p->PhysicalAtk = p->PhysicalDef = p->MagicAtk = p->MagicDef = 1e7f;
    p->Hp = p->MaxHp = p->Mp = p->MaxMp = p->Exp = p->needExp = 1e7f;
    GameManager::instance->gemstone = 99999;
    if (auto* rm = ReincarnationManager::instance) {
        rm->reincarnationPiece = 99999;
        rm->levelCap = 9899;
        for (int* badge : {&rm->全能徽章等级上限, &rm->收割徽章等级上限, &rm->善战徽章等级上限, &rm->重生徽章等级上限,
                           &rm->魔眼徽章等级上限, &rm->龙焰徽章等级上限, &rm->霸气徽章等级上限})
            *badge = 100;
    }
    auto* ui = UIManager::instance;
    struct Case {
        const char* open;
        Entity* panel;
        const char* close;
    };
    for (const Case& c : {Case{"显示玩家详情", scene.FindEntity("Canvas/玩家详情层"), "收起玩家详情"},
                          Case{"打开遗物商店", ui->遗物商店, "关闭遗物商店"},
                          Case{"打开轮回空间", ui->轮回空间, "关闭轮回空间"},
                          Case{"打开技能空间", ui->技能空间, "关闭技能空间"},
                          Case{"打开拟态空间", ui->拟态空间, "关闭拟态空间"},
                          Case{"打开设置页面", ui->设置页面, "关闭设置页面"}}) {
        ASSERT_NE(c.panel, nullptr) << c.open;
        scene.operations[c.open]();
        Step(0.5f);
        Shot(std::string("large_values_") + c.open);
        for (const Ink& a : inks(c.panel)) {
            EXPECT_GE(a.ink.x, a.box.x - 1) << c.open << ": " << a.text->text;
            EXPECT_LE(a.ink.x + a.ink.w, a.box.x + a.box.w + 1) << c.open << ": " << a.text->text;
        }
        scene.operations[c.close]();
        Step(0.5f);
    }
}
}  // namespace
