/*
 * Plays short battles between one player and one monster in simulated frames and checks the result
 * in the fighters' fields, the on-screen log and the posted messages. The fixture builds a scene
 * with its managers and both fighters before the body of a test runs. A battle begins when the
 * monster's StartFihgt is called; Run or single frames then move time on, and Count tells how many
 * messages of a kind came out. Times are chosen a little before or after an expected event, so a
 * test pins when something happens as well as what.
 */
#include <gtest/gtest.h>

#include "combat/buff_base.h"
#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/save_load_manager.h"
#include "engine/engine.h"
#include "engine/state_probe.h"
#include "map/map_manager.h"
#include "scenes/main_scene_parts.h"
#include "test_support.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
// The tests look buffs up by these names, so renaming one here breaks the lookups below. The name
// 没有这个 is left out on purpose: one test asks for it as an unknown buff.
const char* kBuffs = R"({"buff_list":[
 {"buffID":0,"buffName":"燃烧","buffType":"减益","buffTime":3},
 {"buffID":1,"buffName":"震慑","buffType":"减益","buffTime":2},
 {"buffID":2,"buffName":"时间暂停","buffType":"减益","buffTime":2},
 {"buffID":3,"buffName":"沉默","buffType":"减益","buffTime":2},
 {"buffID":4,"buffName":"复苏","buffType":"增益","buffTime":5},
 {"buffID":5,"buffName":"腐败","buffType":"减益","buffTime":5},
 {"buffID":6,"buffName":"坚盾","buffType":"增益","buffTime":5},
 {"buffID":7,"buffName":"碎盾","buffType":"减益","buffTime":5},
 {"buffID":8,"buffName":"冥想","buffType":"增益","buffTime":5},
 {"buffID":9,"buffName":"回溯","buffType":"增益","buffTime":5},
 {"buffID":10,"buffName":"寄生","buffType":"减益","buffTime":5}]})";

// Two fighters and the managers a battle needs, with a fixed frame of 0.02 s.
class BattleTest : public ::testing::Test {
protected:
    static constexpr float dt = 0.02f;
    TempDir res;
    LogCapture log;
    Scene scene;
    FightManager* fm = nullptr;
    BuffManager* buffs = nullptr;
    MesManager* mes = nullptr;
    PlayerUnit* player = nullptr;
    MonsterUnit* monster = nullptr;
    // Each posted message as "channel:text", in order of arrival. A test may search with the
    // channel in front ("battle:...") or for the text alone.
    std::vector<std::string> posted;

    // The order matters: the buff table is written and the resource root set before
    // BuildBuffTemplates runs, and both fighters are wired up before the scene starts. The fixed
    // seed makes the random damage spread repeat from run to run.
    void SetUp() override {
        res.Write("Json/BuffJson", kBuffs);
        Resources::SetRoot(res.str());
        Random::Seed(7);
        scene.services().onPost = [this](const std::string& channel, const std::string& text) {
            posted.push_back(channel + ":" + text);
        };
        Entity* managers = scene.CreateEntity("Managers");
        managers->AddComponent<SaveLoadManager>();
        managers->AddComponent<MonsterManager>();
        managers->AddComponent<MapManager>();
        managers->AddComponent<UIManager>();
        fm = managers->AddComponent<FightManager>();
        buffs = managers->AddComponent<BuffManager>();
        mes = managers->AddComponent<MesManager>();
        BuildBuffTemplates(scene, *buffs);
        fm->fightMes = scene.CreateEntity("log")->AddComponent<Text>();

        Entity* p = scene.CreateEntity("Player");
        p->tag = "Player";
        player = p->AddComponent<PlayerUnit>();
        fm->Player = p;
        Entity* m = scene.CreateEntity("Monster");
        m->tag = "Monster";
        monster = m->AddComponent<MonsterUnit>();
        monster->Name = "水史莱姆";
        // The casts give both pointers one type, which the braced list needs. Life is large so
        // that ordinary hits don't end a battle halfway through a test.
        for (FightUnit* f : {static_cast<FightUnit*>(player), static_cast<FightUnit*>(monster)}) {
            f->Hp = f->MaxHp = 100000;
            f->Mp = f->MaxMp = 100;
            f->needExp = 1e9f;  // no level-ups: they would reload stats from the empty table
        }
        scene.Start();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, since a float quotient may land just under a
        // whole number: 4.9 s gives 245 frames and not 244.
        int frames = int(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Frame(dt);
    }
    // Counts messages that contain the part, so one message adds at most 1 even if the part occurs
    // in it twice.
    int Count(const std::string& part) const {
        int n = 0;
        for (auto& p : posted)
            if (p.find(part) != std::string::npos) ++n;
        return n;
    }
};
}  // namespace

TEST_F(BattleTest, StartClearsLogBonusesShieldsAndMarks) {
    // Leftovers of an earlier battle, set to something other than empty or 0 so that the checks
    // after the start prove a reset.
    fm->fightMes->text = "old";
    player->ExtraPhysicalAtk = 5;
    monster->MonShield = 9;
    std::string error;
    // The once-a-battle mark is kept by the talent rows; it shows under its own name.
    ASSERT_TRUE(probe::SetField(player, {"寄生释放器"}, "true", error)) << error;
    ASSERT_EQ(probe::DumpComponent(player)["寄生释放器"], true);
    monster->StartFihgt();
    EXPECT_EQ(fm->fightType, FightType::fighting);
    EXPECT_EQ(fm->Monster, monster->entity);
    EXPECT_EQ(fm->fightMes->text, "");
    EXPECT_EQ(player->ExtraPhysicalAtk, 0);
    EXPECT_EQ(monster->MonShield, 0);
    EXPECT_EQ(probe::DumpComponent(player)["寄生释放器"], false);
    Entity* before = fm->Monster;
    Entity* other = scene.CreateEntity("Other");
    other->AddComponent<MonsterUnit>()->StartFihgt();  // ignored while fighting
    EXPECT_EQ(fm->Monster, before);
}

TEST_F(BattleTest, AttackIntervalsFollowLevel) {
    struct Case {
        int lv;
        float extra, seconds;
        int attacks;
    } cases[] = {
        {0, 0, 2.01f, 1},    // 2 s at level 0
        {0, 0, 1.95f, 0},
        {150, 0, 1.01f, 1},  // 1 s from level 100 on
        {100, 1.5f, 0.1f, 5},  // a negative interval attacks every frame
    };
    for (auto c : cases) {
        // A start is ignored while a battle is on, so the state goes back to none before each
        // case. The extra attack speed is set after the start because starting clears bonuses.
        fm->fightType = FightType::none;
        posted.clear();
        player->LV = c.lv;
        player->PhysicalAtk = 50;
        monster->LV = 0;
        monster->StartFihgt();
        player->ExtraAtkSpeed = c.extra;
        Run(c.seconds);
        EXPECT_EQ(Count("你使用普通攻击对水史莱姆造成了<color=red>"), c.attacks) << "level " << c.lv;
    }
}

TEST_F(BattleTest, SpreadIsTenPercentRoundedHalfEven) {
    player->LV = 100;
    player->PhysicalAtk = 4;  // spread within [-0.4, 0.4] always rounds to 0
    monster->PhysicalDef = 0;
    monster->生命自动回复计时器 = -1e9f;  // no regeneration muddling the sums
    monster->StartFihgt();
    Run(10);
    // Each hit takes exactly 4, so the life lost must be four times the number of attack messages.
    EXPECT_EQ(monster->MaxHp - monster->Hp, 4 * Count("你使用普通攻击"));
    EXPECT_GT(Count("造成了<color=red>4</color>点物理伤害。"), 0);

    player->PhysicalAtk = 100;
    // With 5 extra speed the 1 s interval of level 100 goes negative, so each frame holds one hit
    // and the difference in life is that hit alone: 100 plus or minus 10. The whole test lasts
    // about 14 s, well before the bonus at 35 s could raise the attack.
    for (int i = 0; i < 200; ++i) {
        float before = monster->Hp;
        player->ExtraAtkSpeed = 5;
        scene.Frame(dt);
        float dealt = before - monster->Hp;
        ASSERT_GE(dealt, 90);
        ASSERT_LE(dealt, 110);
    }
}

TEST_F(BattleTest, MonsterAttacksWithItsOwnMessage) {
    monster->LV = 100;
    monster->PhysicalAtk = 30;
    player->PhysicalDef = 10;
    monster->StartFihgt();
    Run(1.01f);
    ASSERT_EQ(Count("battle:水史莱姆使用普通攻击对你造成了<color=red>"), 1);
    // The on-screen log holds the same text without the channel, each line led by a line break.
    EXPECT_NE(fm->fightMes->text.find("\n水史莱姆使用普通攻击对你造成了"), std::string::npos);
}

TEST_F(BattleTest, FinalMomentAt35AndEveryFiveSeconds) {
    monster->StartFihgt();
    Run(34.9f);
    EXPECT_EQ(player->ExtraPhysicalAtk, 0);
    // The time is now about 35.1 s, just past the first trigger. Five seconds more pass the one at
    // 40 s, and the bonuses add up: 100 becomes 200, and 150 becomes 300.
    Run(0.2f);
    EXPECT_EQ(player->ExtraPhysicalAtk, 100);
    EXPECT_EQ(monster->ExtraMagicAtk, 150);
    Run(5);
    EXPECT_EQ(player->ExtraPhysicalAtk, 200);
    EXPECT_EQ(monster->ExtraMagicAtk, 300);
    EXPECT_EQ(Count("<color=purple>触发最终时刻，敌我双方物理魔法攻击力提升!</color>"), 2);
}

TEST_F(BattleTest, StunBlocksAttacksAndTheTimerKeepsCounting) {
    player->LV = 0;
    monster->StartFihgt();
    // At level 0 attacks are due every 2 s, so the 5 s stun covers those at 2 s and 4 s. Had the
    // timer stood still, the first attack would come near 7 s; the count of 1 also shows that
    // missed attacks aren't made up.
    buffs->AddBuffByName("震慑", player->entity, 5);
    Run(4.9f);
    EXPECT_EQ(Count("你使用普通攻击"), 0);
    Run(0.2f);
    EXPECT_EQ(Count("你使用普通攻击"), 1);  // the first attack comes as soon as the stun ends
}

TEST_F(BattleTest, BarsTrailLossesAndJumpOnGains) {
    Image* actual = scene.CreateEntity("hp")->AddComponent<Image>();
    Image* trailing = scene.CreateEntity("trail")->AddComponent<Image>();
    fm->player_hp_Img = actual;
    fm->player_hpEffectImg = trailing;
    monster->StartFihgt();
    scene.Frame(dt);
    player->Hp = player->MaxHp / 2;
    scene.Frame(dt);
    EXPECT_FLOAT_EQ(actual->fillAmount, 0.5f);
    // The real bar drops to half at once, while the trailing one loses just 0.005 in this 0.02 s
    // frame.
    EXPECT_FLOAT_EQ(trailing->fillAmount, 0.995f);
    player->Hp = player->MaxHp;
    scene.Frame(dt);
    EXPECT_FLOAT_EQ(trailing->fillAmount, 1);
}

TEST_F(BattleTest, BuffsLengthenByName) {
    buffs->AddBuffByName("震慑", player->entity, 1);
    buffs->AddBuffByName("震慑", player->entity, 2);
    ASSERT_EQ(player->mon_buff_list.size(), 1u);
    // The second call adds its time to the buff already there, 1 + 2 = 3, instead of making
    // another entry. The table's own time of 2 plays no part.
    EXPECT_EQ(player->mon_buff_list[0]->GetComponent<BuffBase>()->buffTime, 3);
    buffs->AddBuffByName("没有这个", player->entity, 2);
    EXPECT_EQ(player->mon_buff_list.size(), 1u);
}

TEST_F(BattleTest, BacktrackRestoresManaAtTwentyPercent) {
    // 20 of 100 is exactly the threshold, so this checks that the limit itself counts. The buff is
    // used up in that one frame, long before its 10 s are over.
    player->Mp = 20;
    buffs->AddBuffByName("回溯", player->entity, 10);
    scene.Frame(dt);
    EXPECT_FLOAT_EQ(player->Mp, 50);
    EXPECT_TRUE(player->mon_buff_list.empty());
    EXPECT_EQ(Count("触发回溯状态,回复魔法值！"), 1);
}

TEST_F(BattleTest, ParasiteKillsAtFullLifeOnlyInBattle) {
    buffs->AddBuffByName("寄生", player->entity, 1);
    Run(1.1f);
    EXPECT_EQ(player->Hp, player->MaxHp);  // outside a battle it ends silently
    EXPECT_TRUE(player->mon_buff_list.empty());

    monster->StartFihgt();
    player->生命自动回复计时器 = -1e9f;  // regeneration would hand back a few points first
    buffs->AddBuffByName("寄生", player->entity, 1);
    Run(1.1f);
    EXPECT_LE(player->Hp, 0);
    EXPECT_EQ(fm->fightType, FightType::gameOver);
    EXPECT_EQ(Count("孢子生长已经成熟！"), 1);
}

TEST_F(BattleTest, TimeStopExpiryIsAnnouncedInBattle) {
    monster->StartFihgt();
    buffs->AddBuffByName("时间暂停", monster->entity, 0.5f);
    Run(0.6f);
    EXPECT_EQ(Count("battle:【<color=purple>时间开始流动!</color>】"), 1);
}

TEST_F(BattleTest, ZeroTimeNeverExpiresAndClearDebuffKeepsBoons) {
    buffs->AddBuffByName("燃烧", player->entity, 0);
    buffs->AddBuffByName("腐败", player->entity, 0);
    buffs->AddBuffByName("碎盾", player->entity, 0);
    buffs->AddBuffByName("复苏", player->entity, 0);
    // Far longer than the 5 s that is the longest time in the table, so a 0 replaced by the
    // table's time would show up as a missing buff.
    Run(30);
    ASSERT_EQ(player->mon_buff_list.size(), 4u);
    buffs->clearAllDebuff(player->entity);
    // The list is checked after one more frame, so the test doesn't require the entries to vanish
    // within the call itself.
    scene.Frame(dt);
    ASSERT_EQ(player->mon_buff_list.size(), 1u);
    EXPECT_EQ(player->mon_buff_list[0]->GetComponent<BuffBase>()->buffName, "复苏");
    EXPECT_TRUE(buffs->FindBuffByName("复苏", player->entity));
    EXPECT_FALSE(buffs->FindBuffByName("燃烧", player->entity));
}

TEST_F(BattleTest, TheBattleLogKeepsItsNewestLinesOnly) {
    monster->StartFihgt();
    for (int i = 0; i < 250; ++i) fm->ShowFightMes("第" + std::to_string(i) + "行");
    const std::string& log = fm->fightMes->text;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), FightManager::kFightLogLines);
    EXPECT_TRUE(log.starts_with("\n第150行\n")) << "the oldest kept";
    EXPECT_TRUE(log.ends_with("\n第249行"));
    EXPECT_EQ(Count("battle:第0行"), 1) << "every line still reaches the terminal";
}
