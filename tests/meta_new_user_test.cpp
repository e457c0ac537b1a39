// A new user meets the meta progression in the window: the dream panel of a new
// game, a fight, a descent and its floor-reward choice, the reincarnation space
// with its relics and badges, and a gift code. Every click goes through the
// window's own input path, hit-tested at the button's place on the window; each
// step is drawn with the shipped pictures into "slime-screens" to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/desktop/canvas_mapping.h"
#include "app/desktop/font_finder.h"
#include "app/desktop/input.h"
#include "app/desktop/png_writer.h"
#include "app/desktop/renderer.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "meta/badges.h"
#include "meta/dream_manager.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "relics/relics_manager.h"
#include "render_support.h"
#include "scenes/scenes.h"
#include "screen_fixture.h"
#include "test_support.h"
#include "game/cdk_manager.h"
#include "ui/cheat_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
// Holds one real scene per test and plays it like a user: input goes in through the router, frames
// advance by hand, and results are read back from the manager singletons and from the posted
// messages. Nothing is drawn until Shot asks for it.
class MetaNewUser : public ::testing::TestWithParam<ScreenSize> {
protected:
    GameFolders folders;
    LogCapture log;
    Scene scene;
    InputRouter input;
    // W and H stand before map, canvasW and surface because members are initialised in declaration
    // order and those read them; canvasW in turn reads map.
    int W = GetParam().w, H = GetParam().h;
    CanvasMapping map{W, H};
    float canvasW = map.canvasWidth();
    Surface surface{W, H};
    FontCache fonts{FindChineseFont("")};
    // Built in SetUp once the surface is known to have a renderer. Being declared after surface
    // and fonts, it is destroyed before them, so it never outlives what it points to.
    std::unique_ptr<Renderer> renderer;
    PlayerUnit* player = nullptr;
    // Not cleared during a test, so a text found here may have been posted at an earlier step.
    std::vector<std::string> posted;  // "channel:text"

    // The order matters: the data root and the random seed are set before the scene is built, and
    // the message hook before Start, so that messages from the very first frame on are kept. The
    // player is looked up last, after Start and two frames.
    void SetUp() override {
        Resources::SetRoot(SLIME_SOURCE_DATA);
        ASSERT_NE(surface.renderer, nullptr);
        Random::Seed(21);
        BuildMainScene(scene);
        scene.services().onPost = [this](const std::string& channel, const std::string& text) {
            posted.push_back(channel + ":" + text);
        };
        scene.Start();
        renderer = std::make_unique<Renderer>(surface.renderer, &fonts);
        Frames(2);
        player = FightManager::instance->Player->GetComponent<PlayerUnit>();
    }
    // Input is updated before the scene in each frame, and 60 frames make one second of scene time
    // however long they take to run.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.Update(scene);
            scene.Frame(1.0f / 60);
        }
    }
    // Draws the present state without advancing the clock, so taking a picture changes no timing.
    // The window size is part of the name, as in meta_user_05_floor_800x600.png, which keeps the
    // three shapes from overwriting each other.
    void Shot(const std::string& name) {
        renderer->Render(scene, W, H);
        auto px = surface.Read();
        auto dir = std::filesystem::temp_directory_path() / "slime-screens";
        std::filesystem::create_directories(dir);
        std::ofstream((dir / ("meta_user_" + name + "_" + std::to_string(W) + "x" + std::to_string(H) + ".png")).string(),
                      std::ios::binary)
            << png::Encode(px.data(), W, H, 4, W * 4);
    }
    // Climbs the parent chain; the root counts as within itself, and a null entity gives false, so
    // a hit test that finds nothing counts as a miss.
    static bool within(const Entity* e, const Entity* root) {
        for (; e; e = e->parent)
            if (e == root) return true;
        return false;
    }
    // The first shown button bound to this operation, clicked at its centre on the
    // window. The point must lie inside the window and reach this very button.
    bool TryClick(const std::string& operation, Entity* inside = nullptr) {
        // With a root given, the search is limited to its subtree, which picks the right button
        // when the same operation may be bound in several panels.
        std::vector<Button*> buttons;
        if (inside) inside->GetComponentsInChildren(buttons);
        else
            for (auto* c : scene.components())
                if (auto* b = dynamic_cast<Button*>(c)) buttons.push_back(b);
        for (Button* b : buttons) {
            // Hidden or disabled buttons are passed over without a failure. Callers rely on this
            // to probe for a button that may not be there; Click is the variant that fails.
            if (b->operation != operation || !b->IsActiveAndEnabled()) continue;
            Rect r = ui::RectOf(b->entity, canvasW);
            float x = r.x + r.w / 2, y = r.y + r.h / 2;
            // Hit testing and input take canvas units; this copy in window pixels serves just the
            // check that the centre lies inside the window.
            Rect s = map.ToScreen(r);
            EXPECT_TRUE(s.x + s.w / 2 > 0 && s.x + s.w / 2 < W && s.y + s.h / 2 > 0 && s.y + s.h / 2 < H)
                << operation << " lies outside the window";
            Entity* hit = ui::HitTest(scene, canvasW, x, y);
            // The hit may be a child of the button, such as its label, so ancestry is tested and
            // not equality. A failed expectation is recorded, but the click is still sent.
            EXPECT_TRUE(within(hit, b->entity)) << operation << " is covered by " << (hit ? hit->name : "nothing");
            input.PointerDown(scene, canvasW, InputRouter::kMouse, x, y);
            input.PointerUp(scene, canvasW, InputRouter::kMouse, x, y);
            // One frame passes before the caller looks at the result of the click.
            Frames(1);
            return true;
        }
        return false;
    }
    void Click(const std::string& operation, Entity* inside = nullptr) {
        if (!TryClick(operation, inside)) ADD_FAILURE() << "no shown button for " << operation;
    }
    // Compares the whole text, colour tags included, against all messages of the test so far. Two
    // steps that expect the same words could not be told apart this way.
    bool Said(const std::string& text) const {
        return std::find(posted.begin(), posted.end(), "message:" + text) != posted.end();
    }
    // Tests the condition before each frame, so a condition that already holds costs no frame in
    // the loop. With 2 seconds it is tested at most 120 times. The key is released on both
    // outcomes, and the result is false on a timeout.
    bool Hold(InputRouter::Key key, float seconds, const std::function<bool()>& done) {
        input.KeyDown(scene, key);
        bool reached = false;
        for (int i = 0; i < int(seconds * 60) && !(reached = done()); ++i) Frames(1);
        input.KeyUp(scene, key);
        Frames(1);
        return reached;
    }
    // Gives null when no active monster satisfies the condition, so callers assert on the result.
    // On equal distances the first in the list wins.
    Entity* NearestMonster(const std::function<bool(MonsterUnit*)>& want) {
        Entity* best = nullptr;
        float bestD = 1e9f;
        for (Entity* e : MonsterManager::instance->live_mon_List) {
            auto* u = e->GetComponent<MonsterUnit>();
            if (!e->activeInHierarchy() || !u || !want(u)) continue;
            float d = Distance(e->position(), player->entity->position());
            if (d < bestD) bestD = d, best = e;
        }
        return best;
    }
    // Walks into a monster from the cell on its left and fights it to the end.
    void Fight(Entity* monster, const std::function<void()>& atStart = {}) {
        auto* info = monster->GetComponent<ShowMonsterUI>();
        Vec3 p = monster->position();
        // Same height as the monster and 1.4 to its left, so holding Right leads straight into it.
        player->entity->SetPosition({p.x - 1.4f, p.y, 0});
        Frames(2);
        // Presses each close button until none is shown, so panels already open do not cover the
        // clicks that follow. The loop ends because a closed panel takes its button with it.
        for (const char* close : {"关闭怪物信息面板", "关闭矿石面板", "关闭宝箱面板", "关闭祝福之泉面板", "关闭事件页面"})
            while (TryClick(close)) {
            }
        // The monster's own info panel opening is the sign that the player has reached it. A
        // failed assertion leaves just this helper, so callers check HasFatalFailure before going
        // on.
        ASSERT_TRUE(Hold(InputRouter::Key::Right, 2, [&] { return info->怪物信息面板 && info->怪物信息面板->activeSelf; }))
            << "walked into " << monster->name;
        Click("开始战斗", info->怪物信息面板);
        auto* fm = FightManager::instance;
        ASSERT_EQ(fm->fightType, FightType::fighting);
        // Called while the battle is in its first moments, for checks on state that the fight will
        // wear down.
        if (atStart) atStart();
        // Stops as soon as the fight is over, or after 7200 frames, two minutes of scene time; the
        // assertion below then tells a finished fight from one that ran out of time.
        for (int i = 0; i < 120 * 60 && fm->fightType == FightType::fighting; ++i) Frames(1);
        ASSERT_EQ(fm->fightType, FightType::fightEnd);
        Frames(2);
        std::string offer;
        // The rfind from position 0 is a prefix test, as the operation carries an id after the
        // prefix. With several offers shown, the last one found is kept.
        for (auto* c : scene.components())
            if (auto* b = dynamic_cast<Button*>(c); b && b->operation.rfind("解析技能_", 0) == 0 && b->IsActiveAndEnabled())
                offer = b->operation;
        // Takes the skill offer if there is one, otherwise closes the choice. When neither button
        // is shown both attempts return false quietly, so a fight without a skill choice passes
        // too.
        if (offer.empty() || !TryClick(offer)) TryClick("关闭技能选择");
        Frames(2);
    }
    // None of the control column's buttons lies half hidden under the panel.
    void ExpectClearOfControls(Entity* panel) {
        Rect box = ui::RectOf(panel, canvasW);
        for (Entity* b : scene.FindEntity("Canvas/控制按钮")->children) {
            if (!b->activeSelf) continue;
            Rect c = ui::RectOf(b, canvasW);
            // One separating side is enough, and touching edges count as clear: a button at x 100
            // with width 50 passes beside a panel that starts at 150.
            EXPECT_TRUE(c.x >= box.x + box.w || c.x + c.w <= box.x || c.y >= box.y + box.h || c.y + c.h <= box.y)
                << b->name << " lies under " << panel->name;
        }
    }
    // Empty when no reward panel is open, so asserting a size of three also proves that the panel
    // is there. Call it again after a re-roll or a pick instead of keeping the old pointers.
    std::vector<FloorChoose*> Offers() {
        std::vector<FloorChoose*> out;
        if (auto* p = FloorRewardsManager::instance->OpenPanel())
            for (Entity* e : p->奖励选项列表)
                if (e->activeSelf) out.push_back(e->GetComponent<FloorChoose>());
        return out;
    }
};

INSTANTIATE_TEST_SUITE_P(Windows, MetaNewUser,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}, ScreenSize{2560, 1080}),
                         ScreenSizeName);

const std::string& dreamDes(int id) {
    for (const Dream& d : SaveLoadManager::instance->dreamDataList.dream_list)
        if (d.DreamId == id) return d.DreamDes;
    // Static because the function returns a reference; an unknown id yields this empty text and
    // not a dangling one.
    static const std::string none;
    return none;
}

// One continuous run: each section starts from the state the one before left behind, above all the
// count of pieces, so moving or adding a purchase shifts the numbers expected later.
TEST_P(MetaNewUser, DreamsFightsDescendsAndSpendsWhatOutlivesTheRun) {
    auto* ui = UIManager::instance;
    auto* dm = DreamManager::instance;
    auto* fm = FightManager::instance;
    auto* gm = GameManager::instance;
    auto* mm = MapManager::instance;
    auto* mes = MesManager::instance;
    auto* rm = ReincarnationManager::instance;

    // ---- a new game: the difficulty, the dream panel, then the pillar and the guide ----
    Shot("01_new_game");
    Shot("02_difficulty");
    Click("选择难度_0");
    EXPECT_EQ(mm->当前难度, 0);
    ASSERT_TRUE(ui->梦境模式界面->activeSelf);
    Shot("03_dream_panel");
    Click("梦境选项_7");  // tried, read and dropped again
    EXPECT_EQ(dm->dreamDes_text->text, dreamDes(7));
    Click("梦境选项_7");
    // The second press on the same option takes it back, and its levels go with it.
    EXPECT_EQ(dm->dreamLv, 0);
    Click("梦境选项_6");  // every monster starts its battles with a shield
    EXPECT_EQ(dm->dreamDes_text->text, dreamDes(6));
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(dreamDes(6).empty());
    int points = dm->getDreamvalue(6);
    EXPECT_GT(points, 0);
    // The chosen points appear as a promise for clearing the game, while the current level stays
    // at 0.
    EXPECT_EQ(dm->梦境等级文本->text, "当前梦境等级:0 通关时可获得梦境等级：" + std::to_string(points));
    Frames(1);
    Shot("04_dream_chosen");
    Click("选择完毕");
    EXPECT_FALSE(ui->梦境模式界面->activeSelf);
    Click("关闭地城石柱界面");
    Click("关闭新手指引界面");
    // Holding 6 alone shows that option 7, pressed twice, left nothing behind.
    EXPECT_EQ(dm->dreamChooseList, std::vector<int>{6});
    EXPECT_TRUE(PersistentFiles::Exists(DreamManager::DREAM_DATA));
    Shot("05_floor");

    // ---- walk and fight: the dream shields the monster ----
    float x0 = player->entity->position().x;
    Hold(InputRouter::Key::Right, 0.3f, [] { return false; });
    EXPECT_GT(player->entity->position().x, x0 + 0.5f);
    // isLock is a string, not a flag: "no" selects an ordinary monster here, and "yes" the area
    // lord further down.
    Entity* monster = NearestMonster([](MonsterUnit* u) { return u->LV == 1 && u->isLock == "no"; });
    ASSERT_NE(monster, nullptr);
    auto* foe = monster->GetComponent<FightUnit>();
    Fight(monster, [&] {
        EXPECT_GT(foe->MonShield, 0) << "the chosen dream shields the monster";
        Shot("06_battle");
    });
    if (HasFatalFailure()) return;

    // ---- descend: the area lord first, then the button ----
    player->PhysicalAtk = 1e5f;
    // With these values the lord falls well before the time limit in Fight.
    player->Hp = player->MaxHp = 1e5f;
    Click("GoToNextLayers");
    EXPECT_TRUE(Said("<color=red>请击杀区域领主！！！</color>"));
    Entity* lord = NearestMonster([](MonsterUnit* u) { return u->isLock == "yes"; });
    ASSERT_NE(lord, nullptr);
    Fight(lord);
    if (HasFatalFailure()) return;
    // Remembered before the descent, which must add exactly one re-roll.
    int refresh = gm->refreshChooseTimes;
    Click("GoToNextLayers");
    ASSERT_EQ(mm->map_layers, 2);
    Frames(2);

    // ---- the floor reward: three offers, one re-roll, then a pick that acts ----
    auto* panel = FloorRewardsManager::instance->OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(gm->refreshChooseTimes, refresh + 1);
    auto offers = Offers();
    ASSERT_EQ(offers.size(), 3u);
    for (FloorChoose* o : offers) EXPECT_FALSE(o->name_text->text.empty()) << o->chooseID;
    EXPECT_EQ(panel->choose_text->text, std::to_string(gm->refreshChooseTimes));
    ExpectClearOfControls(panel->entity);
    Shot("07_floor_reward");
    while (gm->refreshChooseTimes > 0) Click("刷新楼层奖励");
    Frames(1);
    EXPECT_EQ(panel->choose_text->text, "0");
    // Running out of re-rolls leaves the last three offers standing; a further press is answered
    // with a refusal.
    EXPECT_EQ(Offers().size(), 3u);
    Click("刷新楼层奖励");
    EXPECT_TRUE(Said("刷新次数不足"));
    Shot("08_floor_reward_rerolled");
    // Another panel opened meanwhile comes over the offers, and closes again.
    Click("打开轮回空间");
    Shot("08b_space_over_reward");
    Click("关闭轮回空间");
    Click("打开设置页面");
    Click("关闭设置页面");
    // Fetched anew, because the re-rolls came after the first list was taken.
    offers = Offers();
    // The loop keeps the last offer whose id is neither 2 nor 4: ids 2, 5, 4 give 5, and 0, 3, 1
    // give 1. If none qualifies, the first offer stays.
    FloorChoose* pick = offers.front();
    for (FloorChoose* o : offers)
        if (o->chooseID != 2 && o->chooseID != 4) pick = o;  // acts where we can see it
    // The id and the values to compare are copied before the click, since the pick closes the
    // panel and changes them.
    int id = pick->chooseID;
    int lv = player->LV, gems = gm->gemstone;
    float bonus = FloorRewardsManager::instance->BonusOf(id);
    Click("领取楼层奖励_" + std::to_string(id), pick->entity);
    Frames(2);
    EXPECT_EQ(FloorRewardsManager::instance->OpenPanel(), nullptr) << "one pick closes the panel";
    // Ids 0, 1 and 3 have effects that can be read from the player or the game; the others are
    // checked through their growing bonus.
    switch (id) {
        case 0: EXPECT_GT(player->LV, lv); break;
        case 1: EXPECT_GT(gm->gemstone, gems); break;
        case 3: EXPECT_TRUE(RelicsManager::Holds(player, "骨棒")); break;
        default: EXPECT_GT(FloorRewardsManager::instance->BonusOf(id), bonus) << id;
    }
    Shot("09_after_reward");

    // ---- the reincarnation space, with pieces given to the player ----
    rm->reincarnationPiece = 100;
    // These two values come back as the levels 7 and 12 in the badge popups below.
    rm->善战徽章等级上限 = 7;
    rm->无尽最高层数 = 12;
    Click("打开轮回空间");
    ASSERT_TRUE(ui->轮回空间->activeSelf);
    Frames(1);
    Entity* space = ui->轮回空间;
    auto* s = space->GetComponent<轮回空间>();
    EXPECT_EQ(s->rein_text->text, "轮回碎片：100");
    EXPECT_EQ(s->levelCap_text->text, "等级上限：0");
    if (canvasW >= 1920) ExpectClearOfControls(space);  // 16:9 and wider
    Shot("10_reincarnation_space");
    Click("突破等级上限");
    EXPECT_TRUE(Said("恭喜！突破等级上限成功！"));
    Frames(1);
    // Raising the cap once costs one piece, 100 to 99, and lifts it from 0 to 1.
    EXPECT_EQ(s->rein_text->text, "轮回碎片：99");
    EXPECT_EQ(s->levelCap_text->text, "等级上限：1");
    Click("打开轮回空间介绍页面");
    EXPECT_TRUE(s->轮回空间介绍页面->activeSelf);
    Shot("11_reincarnation_help");
    Click("关闭轮回空间介绍页面");
    EXPECT_FALSE(s->轮回空间介绍页面->activeSelf);

    auto* horn = rm->断裂的兽角->GetComponent<轮回_断裂的兽角>();
    // Strengthening and equipping are tried before buying to see both refusals.
    Click("强化断裂的兽角");
    EXPECT_TRUE(Said("请先购买遗物，在进行强化！"));
    Click("装备断裂的兽角");
    EXPECT_TRUE(Said("请先购买遗物，才能装备！"));
    Click("购买断裂的兽角");
    EXPECT_TRUE(Said("购买成功！"));
    // 99 - 10 = 89, so the two refused presses cost nothing. The repeated purchase below is free
    // as well, or the next count could not be 89 - 17 = 72.
    EXPECT_EQ(rm->reincarnationPiece, 89);
    Click("购买断裂的兽角");
    EXPECT_TRUE(Said("无法重复购买"));
    // The log lies under the space: the answer shows above it.
    EXPECT_EQ(MesManager::instance->toast->text->text, "无法重复购买");
    EXPECT_TRUE(MesManager::instance->toast->entity->activeSelf);
    Click("强化断裂的兽角");
    EXPECT_TRUE(Said("强化成功！"));
    EXPECT_EQ(rm->reincarnationPiece, 72);  // 7 x 1 + 10
    Frames(1);
    EXPECT_EQ(horn->lv_text->text, "Lv.2");
    Click("装备断裂的兽角");
    EXPECT_TRUE(Said("装备成功！"));
    ASSERT_TRUE(RelicsManager::Holds(player, "断裂的兽角"));
    Click("装备断裂的兽角");
    EXPECT_TRUE(Said("你已经装备成功！"));
    Click("强化断裂的兽角");  // 24 pieces: the held relic grows with it
    // The price follows the level before the press: 7 x 2 + 10 = 24, and 72 - 24 = 48.
    EXPECT_EQ(rm->reincarnationPiece, 48);
    EXPECT_EQ(horn->relicsLv, 3);
    ASSERT_NE(RelicsManager::Held("断裂的兽角", player), nullptr);
    // The relic in the space and the one the player holds are separate objects, so both levels are
    // checked.
    EXPECT_EQ(RelicsManager::Held("断裂的兽角", player)->relicsLv, 3);
    Click("购买荣耀水晶");
    EXPECT_EQ(rm->reincarnationPiece, 38);
    Frames(1);
    // The row at the top of the screen shows the horn at its new level.
    Entity* row = scene.FindEntity("Canvas/屏幕上方遗物栏");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->children[0]->GetComponentInChildren<Text>(true)->text, "3");
    Shot("12_reincarnation_relics");

    // ---- every badge explains itself in the popup, which closes again ----
    struct BadgeCase {
        const char* op;
        const char* title;
        int level;
    };
    // The first entry names its type, which fixes the element type of the list; the plain braces
    // after it convert to that.
    for (const BadgeCase& b : {BadgeCase{"查看徽章信息_善战徽章", "善战徽章", 7}, {"查看徽章信息_收割徽章", "收割徽章", 0},
                               {"查看徽章信息_无尽号角", "无尽号角", 12}, {"查看权能徽章", "权能徽章", 0},
                               {"查看徽章信息_重生徽章", "重生徽章", 0}, {"查看徽章信息_霸气徽章", "霸气徽章", 0},
                               {"查看徽章信息_魔眼徽章", "魔眼徽章", 0}, {"查看徽章信息_龙焰徽章", "龙焰徽章", 0}}) {
        SCOPED_TRACE(b.title);
        Click(b.op, space);
        ASSERT_TRUE(mes->relics_Panle->activeInHierarchy());
        EXPECT_EQ(mes->relics_Name->text, "Lv." + std::to_string(b.level) + " " + b.title);
        EXPECT_NE(mes->relics_Des->text.find(b.title), std::string::npos);
        Shot(std::string("13_badge_") + b.title);
        // Closed each time, as an open popup could cover the next badge and fail its hit test.
        Click("close_relics");
        EXPECT_FALSE(mes->relics_Panle->activeInHierarchy());
    }
    Click("关闭轮回空间");
    EXPECT_FALSE(ui->轮回空间->activeSelf);

    // ---- a gift code typed in, redeemed once and refused the second time ----
    Click("打开设置页面");
    Click("打开口令兑换界面");
    ASSERT_TRUE(ui->口令兑换界面->activeInHierarchy());
    InputField* field = CdkManager::instance->inputField;
    Rect r = ui::RectOf(field->entity, canvasW);
    // The field is not a button, so the click is sent by hand. It must take the focus before the
    // text is typed, which the assertion below makes sure of.
    input.PointerDown(scene, canvasW, InputRouter::kMouse, r.x + r.w / 2, r.y + r.h / 2);
    input.PointerUp(scene, canvasW, InputRouter::kMouse, r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_EQ(input.focused(), field);
    input.TextInput("Qorva4187963");
    Frames(1);
    Shot("14_gift_code");
    Click("GetCdkReward");
    EXPECT_EQ(CdkManager::instance->兑换结果->text, "兑换10枚轮回碎片成功！");
    // 38 + 10 = 48. The refused second attempt leaves both this count and the number of uses as
    // they are.
    EXPECT_EQ(rm->reincarnationPiece, 48);
    Click("GetCdkReward");
    EXPECT_EQ(CdkManager::instance->兑换结果->text, "已经使用");
    EXPECT_EQ(rm->reincarnationPiece, 48);
    EXPECT_EQ(CheatManager::instance->cdKUseTimes, 1);
    Shot("15_gift_code_used");
    Click("关闭口令兑换界面");
    Click("打开口令兑换界面");
    EXPECT_EQ(CdkManager::instance->兑换结果->text, "") << "a new visit shows no old answer";
    Click("关闭口令兑换界面");
    Click("关闭设置页面");
    EXPECT_FALSE(ui->设置页面->activeInHierarchy());

    // ---- with every panel closed, idle hunting fights on by itself ----
    Click("开始挂机");
    Frames(10);
    EXPECT_EQ(fm->fightType, FightType::fighting);
    Shot("16_idle_hunting");
}
}  // namespace

namespace {
// The demon king of a novice run beaten in the window: the crowning panel counts
// the clears, and the reincarnation space shows what the win paid.
TEST_P(MetaNewUser, BeatsTheKingAndSeesWhatTheWinPaid) {
    auto* ui = UIManager::instance;
    auto* fm = FightManager::instance;
    auto* mm = MapManager::instance;
    auto* rm = ReincarnationManager::instance;
    Click("选择难度_0");
    Click("梦境选项_0");  // 12 dream levels, paid at the win
    Click("选择完毕");
    Click("关闭地城石柱界面");
    Click("关闭新手指引界面");
    // The king and the floor are set directly instead of descending, and must be in place before
    // the summoning button is pressed.
    mm->魔王ID = 101;  // 征服者
    mm->map_layers = 25;
    Click("延迟创造BOSS");  // 召唤魔王
    // The summons is not immediate; 100 frames give it about 1.7 seconds before the king is looked
    // for.
    Frames(100);
    Entity* king = NearestMonster([](MonsterUnit* u) { return u->ID == 101; });
    ASSERT_NE(king, nullptr);
    player->Hp = player->MaxHp = 1e6f;
    player->PhysicalAtk = 1e5f;
    // Lowered so that the first blows decide the fight within the 60 seconds allowed below.
    king->GetComponent<FightUnit>()->Hp = 10;
    // The approach repeats that of Fight, which cannot be used here: it expects fightEnd, while
    // the king's fall ends in gameVictory.
    auto* info = king->GetComponent<ShowMonsterUI>();
    Vec3 p = king->position();
    player->entity->SetPosition({p.x - 1.4f, p.y, 0});
    Frames(2);
    for (const char* close : {"关闭怪物信息面板", "关闭矿石面板", "关闭宝箱面板", "关闭祝福之泉面板", "关闭事件页面"})
        while (TryClick(close)) {
        }
    ASSERT_TRUE(Hold(InputRouter::Key::Right, 2, [&] { return info->怪物信息面板 && info->怪物信息面板->activeSelf; }));
    Click("开始战斗", info->怪物信息面板);
    for (int i = 0; i < 60 * 60 && fm->fightType == FightType::fighting; ++i) Frames(1);
    ASSERT_EQ(fm->fightType, FightType::gameVictory);
    Frames(2);
    ASSERT_TRUE(ui->新王加冕界面->activeSelf);
    const std::string& summary = ui->新王加冕解释->text;
    EXPECT_NE(summary.find("\n总通关次数：1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\n新手难度通关次数：<color='#5FFF62'>1</color>"), std::string::npos) << summary;
    // Every coloured count stays readable on the dark panel.
    for (size_t at = summary.find("<color='#"); at != std::string::npos; at = summary.find("<color='#", at + 1)) {
        // The marker is nine characters long, so the six hex digits start at offset 9.
        unsigned rgb = unsigned(std::stoul(summary.substr(at + 9, 6), nullptr, 16));
        // Weighted brightness from 0 to 255. For 5FFF62 it is 0.299 x 95 + 0.587 x 255 + 0.114 x
        // 98, about 189, which passes; pure blue would give about 29 and fail.
        float luma = 0.299f * float(rgb >> 16) + 0.587f * float((rgb >> 8) & 255) + 0.114f * float(rgb & 255);
        EXPECT_GT(luma, 60) << summary.substr(at, 16);
    }
    Shot("20_victory");
    // This test hands out no pieces itself, so the 20 come from play.
    EXPECT_EQ(rm->reincarnationPiece, 20);
    EXPECT_EQ(rm->新手_gamePass, 1);
    EXPECT_EQ(rm->善战徽章等级上限, 2);
    // Equal to the worth of the dream chosen at the start, now credited by the win.
    EXPECT_EQ(rm->梦境等级, 12);
    EXPECT_EQ(CheatManager::instance->gamePass, 1);
    Click("关闭新王加冕界面");
    EXPECT_FALSE(ui->新王加冕界面->activeSelf);
    Click("打开轮回空间");
    Frames(1);
    EXPECT_EQ(ui->轮回空间->GetComponent<轮回空间>()->rein_text->text, "轮回碎片：20");
    Shot("21_space_after_win");
    Click("查看徽章信息_善战徽章", ui->轮回空间);
    EXPECT_EQ(MesManager::instance->relics_Name->text, "Lv.2 善战徽章");
    Click("close_relics");
    Click("关闭轮回空间");
    Shot("22_after_win");
}
}  // namespace

namespace {
// Two descents before a pick: the panel owes a second pick and says so, then closes.
TEST_P(MetaNewUser, OwesAPickPerDescentAndClosesAfterTheLast) {
    auto* mm = MapManager::instance;
    auto* frm = FloorRewardsManager::instance;
    Click("选择难度_0");
    Click("选择完毕");
    Click("关闭地城石柱界面");
    Click("关闭新手指引界面");
    // No reward is picked between the floors, which is what lets the picks add up. The layer
    // expected after each round is 2, then 3.
    for (int floor = 1; floor <= 2; ++floor) {
        player->PhysicalAtk = 1e5f;  // a level-up sets them back
        player->Hp = player->MaxHp = 1e5f;
        Entity* lord = NearestMonster([](MonsterUnit* u) { return u->isLock == "yes"; });
        ASSERT_NE(lord, nullptr);
        Fight(lord);
        if (HasFatalFailure()) return;
        Click("GoToNextLayers");
        ASSERT_EQ(mm->map_layers, floor + 1);
        Frames(2);
    }
    auto* panel = frm->OpenPanel();
    ASSERT_NE(panel, nullptr);
    // Counts the picks beyond the one now on offer: two descents make two picks, so 1 is left
    // over.
    EXPECT_EQ(panel->待选次数, 1);
    EXPECT_EQ(panel->待选次数_text->text, "还可再选1次");
    Shot("30_two_picks_owed");
    // The first pick must leave an open panel with three offers, or the size check fails in the
    // second round; the second pick closes it.
    for (int pick = 0; pick < 2; ++pick) {
        auto offers = Offers();
        ASSERT_EQ(offers.size(), 3u);
        Click("领取楼层奖励_" + std::to_string(offers[0]->chooseID), offers[0]->entity);
        Frames(2);
    }
    EXPECT_EQ(frm->OpenPanel(), nullptr);
}
}  // namespace
