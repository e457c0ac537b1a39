// The answer a panel's button posts while the panel hides the message log: it
// shows above the panel, inside the window, clear of the panel's buttons, and
// goes away. Played through the window's own click path at three window shapes;
// shots go to the temp folder ("slime-screens", "feed_*").
#include <gtest/gtest.h>

#include <functional>

#include "app/desktop/input.h"
#include "combat/fight_manager.h"
#include "core/game_manager.h"
#include "map/event_tiles.h"
#include "map/map_manager.h"
#include "screen_fixture.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class MessageToastScreens : public FloorScreen {
protected:
    std::string DataRoot() const override { return SLIME_SOURCE_DATA; }
    InputRouter input;
    std::vector<std::string> posted;
    float cw() const { return ui::CanvasWidth(W, H); }

    void SetUp() override {
        FloorScreen::SetUp();
        scene.services().onPost = [this](const std::string& channel, const std::string& text) {
            if (channel == "message") posted.push_back(text);
        };
    }
    // Frames without drawing: only the clock matters.
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            input.Update(scene);
            scene.Frame(1.0f / 60);
        }
    }
    Button* shown(const std::string& operation) {
        for (auto* c : scene.components())
            if (auto* b = dynamic_cast<Button*>(c); b && b->operation == operation && b->IsActiveAndEnabled()) return b;
        return nullptr;
    }
    // A click at the button's centre, through hit testing, as the window sends it.
    void Click(const std::string& operation) {
        Button* b = shown(operation);
        ASSERT_NE(b, nullptr) << operation;
        Rect r = ui::RectOf(b->entity, cw());
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        ASSERT_EQ(ui::HitTest(scene, cw(), x, y), b->entity) << operation << " cannot be reached";
        input.PointerDown(scene, cw(), InputRouter::kMouse, x, y);
        input.PointerUp(scene, cw(), InputRouter::kMouse, x, y);
        Run(1.0f / 60);
    }
    Entity* toast() { return MesManager::instance->toast->entity; }
    // Whether an opaque part of the panel lies over the middle of the line, where its words are.
    bool LineUnder(Entity* panel, Entity* line) {
        Rect r = ui::RectOf(line, cw());
        Rect words{r.x + r.w / 4, r.y + r.h / 4, r.w / 2, r.h / 2};
        std::function<bool(Entity*)> over = [&](Entity* e) {
            if (!e->activeSelf) return false;
            if (auto* img = e->GetComponent<Image>(); img && img->raycastTarget && img->color.a >= 0.5f &&
                                                      overlap(ui::RectOf(e, cw()), words))
                return true;
            for (Entity* c : e->children)
                if (over(c)) return true;
            return false;
        };
        return over(panel);
    }
    // Bright letters in a window box.
    bool Lettered(const std::vector<uint8_t>& px, const Rect& s) const {
        int x0 = std::max(0, int(s.x)), y0 = std::max(0, int(s.y));
        int x1 = std::min(W, int(s.x + s.w)), y1 = std::min(H, int(s.y + s.h));
        if (x1 <= x0 || y1 <= y0) return false;
        int letters = count(px, W, x0, y0, x1, y1, [](Px p) { return std::max({p.r, p.g, p.b}) > 200; });
        return letters > (x1 - x0) * (y1 - y0) / 200;
    }

    // Opens a panel, presses one of its buttons and checks the answer on screen.
    void Check(const std::string& name, Entity* panel, const std::string& press, const std::string& expected,
               bool mustCover = false) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(panel->activeInHierarchy());
        posted.clear();
        Click(press);
        ASSERT_FALSE(posted.empty()) << press << " posted nothing";
        EXPECT_EQ(posted.back(), expected);
        auto px = Shot("feed_" + name);
        Entity* line = MesManager::instance->mes_parent->children.back();
        ASSERT_EQ(line->GetComponent<Text>()->text, expected);
        if (!LineUnder(panel, line)) {
            // The log is in sight: it says it alone, and its words are drawn.
            EXPECT_FALSE(mustCover) << "the panel should cover the log here";
            EXPECT_FALSE(toast()->activeSelf);
            EXPECT_TRUE(Lettered(px, screenOf(line)));
            return;
        }
        // The log's newest line is under the panel; the same words are above it.
        ASSERT_TRUE(toast()->activeInHierarchy());
        EXPECT_EQ(toast()->GetComponent<Text>()->text, expected);
        auto order = ui::DrawOrder(scene);
        auto at = [&](const Entity* e) { return std::find(order.begin(), order.end(), e) - order.begin(); };
        std::vector<Entity*> parts;
        std::function<void(Entity*)> collect = [&](Entity* e) {
            if (!e->activeSelf) return;
            parts.push_back(e);
            for (Entity* c : e->children) collect(c);
        };
        collect(panel);
        for (Entity* e : parts) ASSERT_GT(at(toast()), at(e)) << e->name << " draws over the message";
        // Inside the window, and over none of the panel's buttons: each is still reached.
        Rect t = ui::RectOf(toast(), cw());
        EXPECT_GE(t.x, 0);
        EXPECT_LE(t.x + t.w, cw());
        EXPECT_GE(t.y, 0);
        EXPECT_LE(t.y + t.h, kReferenceHeight);
        int buttons = 0;
        for (Entity* e : parts)
            if (auto* b = e->GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
                ++buttons;
                Rect r = ui::RectOf(e, cw());
                EXPECT_FALSE(overlap(t, r)) << b->operation << " lies under the message";
                EXPECT_EQ(ui::HitTest(scene, cw(), r.x + r.w / 2, r.y + r.h / 2), e) << b->operation;
            }
        EXPECT_GT(buttons, 0);
        for (const Button* b : {shown("打开设置页面"), shown("打开遗物商店")})
            if (b) {
                EXPECT_FALSE(overlap(t, ui::RectOf(b->entity, cw()))) << b->operation;
            }
        // Drawn: bright letters on the banner.
        EXPECT_TRUE(Lettered(px, screenOf(toast()))) << "the message is not drawn";
        // It fades after two seconds (of the window's clock) and is gone by the log line's end.
        Run(1.9f);
        EXPECT_TRUE(toast()->activeSelf);
        EXPECT_FLOAT_EQ(toast()->GetComponent<CanvasGroup>()->alpha, 1);
        Run(0.7f);
        EXPECT_FALSE(toast()->activeSelf);
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, MessageToastScreens,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

TEST_P(MessageToastScreens, APanelsAnswerShowsAbovePanel) {
    auto* ui = UIManager::instance;
    // Nothing over the log: the log alone says it.
    MesManager::instance->mes_box("开始挂机!");
    EXPECT_FALSE(toast()->activeSelf);

    GameManager::instance->gemstone = 0;
    Click("打开遗物商店");
    Check("relic_shop", ui->遗物商店, "购买遗物_13", "宝石不足！");
    Click("关闭遗物商店");

    Click("打开技能空间");
    Check("skill_space", ui->技能空间, "遗忘技能_0", "你尚未学习当前技能，无法遗忘！");
    Click("关闭技能空间");

    Click("打开设置页面");
    Check("settings_speed", ui->设置页面, "设置二倍速", "已启用2倍数！");
    // At four times the speed the message still stays two seconds of the player's time.
    Check("settings_speed4", ui->设置页面, "设置四倍速", "已启用4倍速！<color=red>注意！会导致玩家移动速度变快！</color>");
    Click("设置一倍速");
    Click("关闭设置页面");

    Click("打开轮回空间");
    Check("reincarnation_space", ui->轮回空间, "强化断裂的兽角", "请先购买遗物，在进行强化！");
    Click("关闭轮回空间");

    Entity* tile = MapManager::instance->findTileById(14);
    ASSERT_NE(tile, nullptr);
    auto* event = tile->GetComponent<EventTile>();
    event->OnTriggerEnter2D(FightManager::instance->Player->GetComponent<Collider2D>());
    Run(1.0f / 60);
    Check("event_page", event->事件页面, "贡献血量", "每次贡献血量不能少于1000！");
    event->关闭事件页面();
    Run(1.0f / 60);

    // Closed panels: the log is seen again, and the banner stays away.
    MesManager::instance->mes_box("已经拥有");
    EXPECT_FALSE(toast()->activeSelf);
}

TEST_P(MessageToastScreens, OneAtATimeTheNewestWins) {
    UIManager::instance->打开游戏结束界面();  // over the whole window, the log too, at every size
    MesManager::instance->mes_box("宝石不足！");
    Run(1.0f);
    MesManager::instance->mes_box("<color=red>购买成功！</color>");
    EXPECT_EQ(toast()->GetComponent<Text>()->text, "<color=red>购买成功！</color>");
    EXPECT_FLOAT_EQ(toast()->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_EQ(toast()->parent->children.size(), 1u);
    // The same words again (a button pressed twice) keep it up from the last press.
    Run(1.5f);
    MesManager::instance->mes_box("<color=red>购买成功！</color>");
    Run(1.5f);
    EXPECT_TRUE(toast()->activeSelf);
    Run(1.1f);
    EXPECT_FALSE(toast()->activeSelf);
}
}  // namespace
