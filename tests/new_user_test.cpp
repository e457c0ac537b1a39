// A new user's first minutes, through the window's own input path: clicks go
// through hit-testing at the buttons' places on screen, walking uses the arrow keys.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/buff_manager.h"
#include "app/desktop/input.h"
#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "meta/dream_manager.h"
#include "map/map_manager.h"
#include "map/tile.h"
#include "scenes/scenes.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "talents/talent_icons.h"
#include "talents/talent_manager.h"
#include "talents/talent_space.h"
#include "test_support.h"
#include "talents/talent_base.h"
#include "game/cdk_manager.h"
#include "ui/cheat_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"
#include "window_user.h"

namespace {
// Adds finding a target and walking into it to the window-driven base fixture, which supplies the
// clicks, held keys and frames.
class NewUser : public WindowUser {
protected:
    // Scans live monsters and map tiles together and returns the closest active one that passes
    // want, or null if none does. The strict comparison keeps the first of two equally near. want
    // is a plain function pointer, so a lambda passed here cannot capture.
    Entity* nearest(bool (*want)(Entity*)) {
        Entity* best = nullptr;
        float bestD = 1e9f;
        // A copy, so that appending the tiles leaves the manager's own monster list alone.
        std::vector<Entity*> all = MonsterManager::instance->live_mon_List;
        for (Entity* t : MapManager::instance->tile_List) all.push_back(t);
        for (Entity* e : all) {
            if (!e->activeInHierarchy() || !want(e)) continue;
            float d = Distance(e->position(), player->entity->position());
            if (d < bestD) bestD = d, best = e;
        }
        return best;
    }
    // Stands one cell to the left of the target, then walks into it.
    void WalkInto(Entity* target, std::function<bool()> done) {
        // A second try: the way may cross an event tile, whose page opens first.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Read again on each attempt, since the target may have moved in between.
            Vec3 p = target->position();
            player->entity->SetPosition({p.x - 1.4f, p.y, 0});
            Frames(2);
            // Standing there may have touched a neighbour: close what it opened.
            for (const char* close : {"关闭怪物信息面板", "关闭矿石面板", "关闭宝箱面板", "关闭祝福之泉面板", "关闭事件页面"})
                while (TryClick(close)) {
                }
            // Walking right closes the 1.4 gap; the hold ends early once done reports true, and a
            // failed hold leads to the second attempt.
            if (Hold(InputRouter::Key::Right, 2, done)) return;
        }
        // FAIL returns from this helper only. The calling test runs on, so its later clicks can
        // fail as well after this message.
        FAIL() << "walked into " << target->name;
    }
};

// Tiles have no MonsterUnit and drop out at the null check. isLock is text, compared with "no".
bool levelOneMonster(Entity* e) {
    auto* u = e->GetComponent<MonsterUnit>();
    return u && u->LV == 1 && u->isLock == "no";
}
// Both bounds are inclusive, so 9, 9 picks a single tile ID.
bool tileOf(Entity* e, int lo, int hi) {
    auto* t = e->GetComponent<Tile>();
    return t && t->tileID >= lo && t->tileID <= hi;
}
}  // namespace

TEST_F(NewUser, PlaysTheFirstMinutes) {
    auto* ui = UIManager::instance;
    // A new game shows its choice panels one at a time, the difficulty first.
    ASSERT_TRUE(ui->难度选择界面->activeSelf);
    EXPECT_FALSE(ui->新手指引界面->activeSelf);
    EXPECT_FALSE(ui->地城石柱界面->activeSelf);
    Click("选择难度_0");
    EXPECT_FALSE(ui->难度选择界面->activeSelf);
    EXPECT_EQ(MapManager::instance->当前难度, 0);
    // Under it waits the dream panel: an option tried and dropped again, then none chosen.
    ASSERT_TRUE(ui->梦境模式界面->activeSelf);
    Click("梦境选项_3");
    EXPECT_EQ(DreamManager::instance->dreamLv, 4);
    Click("梦境选项_3");
    EXPECT_EQ(DreamManager::instance->dreamLv, 0);
    Click("选择完毕");
    EXPECT_FALSE(ui->梦境模式界面->activeSelf);
    EXPECT_TRUE(DreamManager::instance->dreamChooseList.empty());
    Click("关闭地城石柱界面");
    Click("关闭新手指引界面");

    // Arrow keys walk.
    float x0 = player->entity->position().x;
    Hold(InputRouter::Key::Right, 0.3f, [] { return false; });
    EXPECT_GT(player->entity->position().x, x0 + 0.5f);

    // A touched monster opens its panel; its start button fights to the end.
    Entity* monster = nearest(levelOneMonster);
    ASSERT_NE(monster, nullptr);
    auto* info = monster->GetComponent<ShowMonsterUI>();
    WalkInto(monster, [&] { return info->怪物信息面板 && info->怪物信息面板->activeSelf; });
    Click("开始战斗", info->怪物信息面板);
    auto* fm = FightManager::instance;
    EXPECT_EQ(fm->fightType, FightType::fighting);
    for (int i = 0; i < 120 * 60 && fm->fightType == FightType::fighting; ++i) Frames(1);
    EXPECT_EQ(fm->fightType, FightType::fightEnd) << "a level-1 monster falls to a new slime";
    LeaveSkillChoice();

    // Ore pays gems.
    Entity* ore = nearest([](Entity* e) { return tileOf(e, 10, 12); });
    ASSERT_NE(ore, nullptr);
    int gems = GameManager::instance->gemstone;
    WalkInto(ore, [&] { return ui->is_open; });
    Click("开采矿石");
    EXPECT_GT(GameManager::instance->gemstone, gems);
    if (ui->is_open) Click("关闭矿石面板");

    // A chest shows its popup.
    Entity* chest = nearest([](Entity* e) { return tileOf(e, 9, 9); });
    ASSERT_NE(chest, nullptr);
    WalkInto(chest, [&] { return ui->is_open; });
    Click("解锁宝箱");
    EXPECT_TRUE(MesManager::instance->box_Panle->activeSelf);
    Click("close_box");

    // Idle hunting with extras on goes down by itself (for a slime with some levels).
    player->Exp = 60000;
    Frames(120);
    Click("打开设置页面");
    Click("切换挂机设置");
    Click("关闭设置页面");
    EXPECT_TRUE(GameManager::instance->是否自动挖矿);
    Click("开始挂机");
    for (int i = 0; i < 900 * 20 && MapManager::instance->map_layers == 1; ++i) {
        input.Update(scene);
        scene.Frame(0.05f);
    }
    EXPECT_GE(MapManager::instance->map_layers, 2);
}

// After a win the choice panel offers the monster's skill; analysing it pays
// skill experience, the skill space raises and learns it, and it fires with
// its icon and banner in the next battle.
TEST_F(NewUser, LearnsABeatenMonstersSkill) {
    auto* ui = UIManager::instance;
    auto* sm = SkillManager::instance;
    auto* gm = GameManager::instance;
    Click("选择难度_0");
    Click("选择完毕");
    Click("关闭地城石柱界面");
    Click("关闭新手指引界面");

    Entity* monster = nearest(levelOneMonster);
    ASSERT_NE(monster, nullptr);
    sm->AddSkill(monster, 8, 20, monster->GetComponent<FightUnit>()->skillGird);  // 贯穿死棘之枪 LV.20
    auto* info = monster->GetComponent<ShowMonsterUI>();
    WalkInto(monster, [&] { return info->怪物信息面板 && info->怪物信息面板->activeSelf; });
    Click("开始战斗", info->怪物信息面板);
    auto* fm = FightManager::instance;
    for (int i = 0; i < 120 * 60 && fm->fightType == FightType::fighting; ++i) Frames(1);
    ASSERT_EQ(fm->fightType, FightType::fightEnd);
    Frames(2);

    int points = gm->skillPonit;
    Click("解析技能_8");
    Frames(2);
    auto* entry = sm->skill_Space_List[8]->GetComponent<SkillSpace>();
    EXPECT_FLOAT_EQ(entry->skillExp, 30);
    EXPECT_EQ(gm->skillPonit, points + 14);
    EXPECT_FALSE(TryClick("解析技能_8")) << "the panel closed after its one choice";

    Click("打开技能空间");
    ASSERT_TRUE(ui->技能空间->activeSelf);
    gm->skillPonit = 14;
    Click("升级技能_8");  // 30 experience and 14 points: levels 1 to 9 cost 36
    EXPECT_EQ(entry->skillLV, 9);
    gm->studySkillTimes = std::max(gm->studySkillTimes, 1);
    Click("领悟技能_8");
    Entity* learned = sm->FindSkillEntityById(8, player->entity);
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->GetComponent<SkillBase>()->skillLV, 9);
    Click("关闭技能空间");
    EXPECT_FALSE(ui->技能空间->activeSelf);

    Entity* next = nearest(levelOneMonster);
    ASSERT_NE(next, nullptr);
    auto* nextUnit = next->GetComponent<FightUnit>();
    nextUnit->Hp = nextUnit->MaxHp = 1e5f;  // lasts until the lance's timer comes round
    auto* nextInfo = next->GetComponent<ShowMonsterUI>();
    WalkInto(next, [&] { return nextInfo->怪物信息面板 && nextInfo->怪物信息面板->activeSelf; });
    Click("开始战斗", nextInfo->怪物信息面板);
    Entity* row = scene.FindEntity("Canvas/战斗面板层/战斗面板/玩家技能栏");
    ASSERT_NE(row, nullptr);
    Frames(1);
    auto* icon = row->children[0]->GetComponent<Image>();
    EXPECT_TRUE(icon->entity->activeSelf);
    EXPECT_EQ(icon->sprite, "icons/skill_8");
    Click("查看技能", row);
    EXPECT_TRUE(MesManager::instance->skill_Panle->activeSelf);
    EXPECT_EQ(MesManager::instance->skill_LvName->text, "LV.9 贯穿死棘之枪");
    Click("close_skill");
    player->Hp = player->MaxHp = player->Mp = player->MaxMp = 1e4f;
    bool fired = false;
    for (int i = 0; i < 14 * 60 && !(fired = fm->fightMes->text.find("你释放贯穿死棘之枪") != std::string::npos); ++i)
        Frames(1);
    EXPECT_TRUE(fired) << fm->fightMes->text;
    Entity* banners = MesManager::instance->skill_parent;
    bool banner = false;
    for (Entity* b : banners->children)
        if (auto* t = b->GetComponentInChildren<Text>(true); t && t->text.find("贯穿死棘之枪！！！") != std::string::npos)
            banner = true;
    EXPECT_TRUE(banner) << "the player's skill shows its banner";
}

// Unlike levelOneMonster this accepts any level, but limits the monster ID to 18 and below.
bool anyOrdinaryMonster(Entity* e) {
    auto* u = e->GetComponent<MonsterUnit>();
    return u && u->ID <= 18 && u->isLock == "no";
}

TEST_F(NewUser, MimicsATalentFromGenePiecesOfKills) {
    auto* ui = UIManager::instance;
    auto* tm = TalentManager::instance;
    auto* gm = GameManager::instance;
    auto* fm = FightManager::instance;
    Click("选择难度_0");
    Click("选择完毕");
    Click("关闭地城石柱界面");
    Click("关闭新手指引界面");
    // A strong slime: every battle is a quick win.
    player->PhysicalAtk = 1e5f;
    player->Hp = player->MaxHp = 1e6f;

    TalentSpace* got = nullptr;
    for (int kill = 0; kill < 40 && !got; ++kill) {
        Entity* monster = nearest(anyOrdinaryMonster);
        ASSERT_NE(monster, nullptr);
        auto* info = monster->GetComponent<ShowMonsterUI>();
        WalkInto(monster, [&] { return info->怪物信息面板 && info->怪物信息面板->activeSelf; });
        Click("开始战斗", info->怪物信息面板);
        for (int i = 0; i < 60 * 60 && fm->fightType == FightType::fighting; ++i) Frames(1);
        ASSERT_EQ(fm->fightType, FightType::fightEnd);
        LeaveSkillChoice();
        for (Entity* e : tm->talent_Space_List)
            if (auto* s = e->GetComponent<TalentSpace>(); s->talentPiece > 0) got = s;
    }
    ASSERT_NE(got, nullptr) << "no gene piece in forty kills";
    const std::string n = std::to_string(got->talentID);

    Click("打开拟态空间");
    ASSERT_TRUE(ui->拟态空间->activeSelf);
    Frames(1);
    EXPECT_EQ(got->Talent_Piece_text->text, "种族基因碎片：" + std::to_string(got->talentPiece) + "/1");
    Click("升级天赋_" + n);
    EXPECT_EQ(got->talentLV, 2);
    gm->studyTalentTimes = std::max(gm->studyTalentTimes, 1);
    Click("拟态天赋_" + n);
    ASSERT_TRUE(tm->FindTalentBaseByName(got->talentName, player->entity));
    Frames(1);
    EXPECT_EQ(got->talent_staste->color, Color::Rgb(0, 255, 0));
    Click("关闭拟态空间");

    Entity* next = nearest(anyOrdinaryMonster);
    ASSERT_NE(next, nullptr);
    auto* nextUnit = next->GetComponent<FightUnit>();
    nextUnit->Hp = nextUnit->MaxHp = 1e9f;  // lasts until the talent's timer comes round
    auto* nextInfo = next->GetComponent<ShowMonsterUI>();
    WalkInto(next, [&] { return nextInfo->怪物信息面板 && nextInfo->怪物信息面板->activeSelf; });
    Click("开始战斗", nextInfo->怪物信息面板);
    Frames(1);
    Entity* row = scene.FindEntity("Canvas/战斗面板层/战斗面板/玩家天赋栏");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetComponent<TalentIconRow>()->shownCount(), 1);
    EXPECT_EQ(row->children[0]->GetComponent<Image>()->sprite, "icons/talent_" + n);
    Click("查看天赋", row);
    EXPECT_EQ(MesManager::instance->talent_LvName->text, "LV.2 " + got->talentName);
    Click("close_talent");
    // This seed's first piece is the mushroom's: its spores go into the monster as the battle starts.
    ASSERT_EQ(got->talentName, "寄生");
    EXPECT_TRUE(BuffManager::instance->FindBuffByName("寄生", next));
    nextUnit->Hp = 1;
    for (int i = 0; i < 60 * 60 && fm->fightType == FightType::fighting; ++i) Frames(1);
    LeaveSkillChoice();

    gm->forgetTalentTimes = 1;  // a knock-out fruit from a chest
    Click("打开拟态空间");
    Click("敲除天赋_" + n);
    EXPECT_FALSE(tm->FindTalentBaseByName(got->talentName, player->entity));
    EXPECT_EQ(gm->forgetTalentTimes, 0);
    Click("关闭拟态空间");
    Click("显示玩家详情");
    Frames(30);
    Entity* own = player->GetComponent<ShowPlayerUI>()->怪物信息面板->Find("天赋图标栏");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetComponent<TalentIconRow>()->shownCount(), 0) << "its icon is gone";
}

TEST_F(NewUser, RedeemsAGiftCodeOnceFromTheSettings) {
    auto* ui = UIManager::instance;
    Click("选择难度_0");
    Click("选择完毕");
    Click("关闭地城石柱界面");
    Click("关闭新手指引界面");
    Click("打开设置页面");
    Click("打开口令兑换界面");
    ASSERT_TRUE(ui->口令兑换界面->activeInHierarchy());
    // Click into the field and type the code.
    InputField* field = CdkManager::instance->inputField;
    Rect r = ui::RectOf(field->entity, kCanvasW);
    input.PointerDown(scene, kCanvasW, InputRouter::kMouse, r.x + r.w / 2, r.y + r.h / 2);
    input.PointerUp(scene, kCanvasW, InputRouter::kMouse, r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_EQ(input.focused(), field);
    input.TextInput("Qorva418730");
    auto total = [] {
        int n = 0;
        for (Entity* e : TalentManager::instance->talent_Space_List) n += e->GetComponent<TalentBase>()->talentPiece;
        return n;
    };
    int pieces = total();
    Click("GetCdkReward");
    EXPECT_EQ(CdkManager::instance->兑换结果->text, "兑换500枚随机基因天赋成功！");
    EXPECT_EQ(total(), pieces + 500);
    EXPECT_EQ(input.focused(), field) << "a second code can be typed at once";
    Click("GetCdkReward");
    EXPECT_EQ(CdkManager::instance->兑换结果->text, "已经使用");
    EXPECT_EQ(total(), pieces + 500);
    EXPECT_EQ(CheatManager::instance->cdKUseTimes, 1);
    // Put away with its panel (here by a script), the field's focus goes: the keys walk again.
    ui->关闭设置页面();
    Frames(1);
    EXPECT_EQ(input.focused(), nullptr);
    EXPECT_FALSE(ui->口令兑换界面->activeInHierarchy());
    EXPECT_FALSE(ui->设置页面->activeInHierarchy());
    float x0 = player->entity->position().x;
    Hold(InputRouter::Key::Right, 0.3f, [] { return false; });
    EXPECT_GT(player->entity->position().x, x0 + 0.5f);
}

// Pieces of a talent at level 100 go, with the mimic space's button, to the first
// talent below it; with every talent at 100 the button says so.
TEST_F(NewUser, MovesSurplusPiecesWithTheMimicSpacesButton) {
    CloseNewGamePanels();
    auto* tm = TalentManager::instance;
    auto entry = [&](size_t i) { return tm->talent_Space_List[i]->GetComponent<TalentSpace>(); };
    entry(0)->talentLV = 100;
    entry(0)->talentPiece = 40;
    entry(1)->talentLV = 100;
    entry(1)->talentPiece = 7;
    entry(2)->talentLV = 5;
    entry(2)->talentPiece = 3;
    Click("打开拟态空间");
    ASSERT_TRUE(UIManager::instance->拟态空间->activeSelf);
    Click("转化多余的碎片");
    EXPECT_EQ(entry(0)->talentPiece, 0);
    EXPECT_EQ(entry(1)->talentPiece, 7);  // one source a press
    EXPECT_EQ(entry(2)->talentPiece, 43);
    Click("转化多余的碎片");
    EXPECT_EQ(entry(1)->talentPiece, 0);
    EXPECT_EQ(entry(2)->talentPiece, 50);
    for (Entity* e : tm->talent_Space_List) e->GetComponent<TalentSpace>()->talentLV = 100;
    posted.clear();
    Click("转化多余的碎片");
    EXPECT_TRUE(Said("message", "你所有天赋都已经满级！"));
    EXPECT_EQ(entry(2)->talentPiece, 50);
}
