// Scripted battles on the frame clock: every ordinary kind's talent acting
// with its exact battle message, and each talent learned by the player acting
// on the player's side.
#include <functional>

#include "engine/text_format.h"
#include "talents_support.h"

namespace {
// Plays short battles from a table of cases and counts one exact line in the battle log after a
// set time. A case builds a fresh world, makes the monster, changes the stats its talent needs,
// starts the fight and lets the clock run. The first test gives the talent to the monster, the
// second gives it to the player against a monster without one, and the third hangs a demon king's
// talent on an ordinary monster. The order matters: talents and stats have to be in place before
// the fight starts.
struct Scripted {
    int kind;
    // Chosen to end soon after the talent is due: kind 4 adds a layer every 3 seconds, so 3.1
    // seconds shows layer 1 and stops short of layer 2.
    float seconds;
    // Called after the battle has run, so a case can give fixed text or work out its number.
    std::function<std::string()> message;
    std::function<void(PlayerUnit&, MonsterUnit&)> setUp;
};
// Keeps the pointer and builds the string on each call, which is fine for the string literals
// passed in.
std::function<std::string()> text(const char* s) {
    return [s] { return std::string(s); };
}
void none(PlayerUnit&, MonsterUnit&) {}
// (3 + 0.06·TL) % of 1000 and 6·TL + 20, at TL 10.
std::string vitality(const char* pattern) {
    // On paper this is 36 + 80 = 116. It is worked out in float, so the expected text carries
    // whatever digits float arithmetic leaves.
    return Format(pattern, (3 + 0.06f * 10) * 0.01f * 1000 + float(6 * 10 + 20));
}
}  // namespace

TEST_F(TalentsTest, EachOrdinaryKindsTalentActsInBattleWithItsMessage) {
    // Some talents need a push before they act: kind 1 needs a deadly blow, hence the attack of
    // 2000, and kinds 10 and 15 get an opponent or owner with lowered life. For kind 2 the blow of
    // 5 becomes 4.4 and is shown as 4.
    const Scripted cases[] = {
        {1, 2.5f, text("水史莱姆 <color=yellow>触发了分裂天赋</color>"), [](PlayerUnit& p, MonsterUnit&) { p.PhysicalAtk = 2000; }},
        {2, 2.5f, text("你使用普通攻击对迷城幽灵造成了<color=red>4</color>点物理伤害。"),  // ⟦0.88 × 5⟧
         [](PlayerUnit& p, MonsterUnit&) { p.PhysicalAtk = 5; }},
        {3, 7.1f, text("<color=yellow>--贪婪宝箱窃取了你25点经验值！</color>"), none},
        {4, 3.1f, text("<color=yellow>--蓝沼蛙使用酸液腐蚀了你的护甲,--第1层！</color>"), none},
        {5, 5.1f, [] { return vitality("<color=yellow>--木乃伊使用<生机>回复{0}点生命值！</color>"); }, none},
        {6, 10.1f, text("<color=yellow>--迷城骷髅对你使用了<震慑>！</color>"), none},
        {7, 0.1f, text("<color=yellow>--剧毒丧尸开始释放<毒雾>！</color>"), none},
        {8, 3.1f, text("<color=yellow>--金刚猪触发了<猪皮>，护甲魔抗提升，--第1层！</color>"), none},
        {9, 0.1f, text("<color=yellow>--触发牛头人-纯爱天赋！！</color>"), none},
        {10, 0.1f, text("<color=yellow>--血眼狼人触发猩红天赋,攻速提升！</color>"), [](PlayerUnit& p, MonsterUnit&) { p.Hp = 200; }},
        {11, 8.1f, text("<color=yellow>--蜥蜴战士使用<撕咬>，对你造成了20点物理伤害，并恢复了34生命值！</color>"), none},
        {12, 7.1f, text("<color=yellow>--鱼人使用<气泡>，获得了130点护盾！</color>"), none},
        {13, 0.1f, text("<color=yellow>--触须蘑菇对你使用了<寄生>，孢子成长所需时间：87秒！</color>"), none},
        {14, 3.1f, text("<color=yellow>--洞穴蜘蛛使用了<捕食>，魔法攻击立提升：17，--第1层！</color>"), none},
        {15, 0.1f, text("<color=yellow>--红尾蜂使用<蜂刺>对你造成了550点真实伤害！</color>"), [](PlayerUnit&, MonsterUnit& m) { m.Hp = 600; }},
        {16, 3.1f, text("<color=yellow>--石巨人使用了<石肤>，护甲提示提升：17，--第1层！</color>"), none},
        {17, 15.1f, text("<color=yellow>--石像鬼使用<免疫>清除了自身全部异常状态并回复了34点生命值！</color>"), none},
        {18, 10.1f, text("<color=yellow>--魔王护卫使用<粉碎>，对你造成了40点物理伤害！</color>"), none},
    };
    for (const Scripted& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new world per case starts with an empty log and unchanged stats, so the count below
        // belongs to this case alone.
        build();
        MonsterUnit* m = monster(c.kind, 10);
        // Kind 3 steals 25 experience during its run; a need of 1e9 stays far out of reach of
        // that.
        m->needExp = 1e9f;
        // Comes after the monster is made, so these values replace the ones it was given, and
        // before the fight, so they hold from the first frame.
        c.setUp(*player, *m);
        fight(m);
        w->Run(c.seconds);
        // Exactly one: a talent that stays silent and one that repeats its line both fail.
        EXPECT_EQ(countLine(c.message()), 1);
    }
}

TEST_F(TalentsTest, EachLearnedTalentActsOnThePlayersSide) {
    // The same kinds and times with the sides swapped. The opponent is kind 1 throughout, so the
    // lines name 水史莱姆, and the stat changes move to the other fighter: for the split it is now the
    // player who has 1 life and faces an attack of 100.
    const Scripted cases[] = {
        {1, 2.5f, text("史莱姆 <color=yellow>触发了分裂天赋</color>"),
         [](PlayerUnit& p, MonsterUnit& m) {
             p.Hp = 1;
             m.PhysicalAtk = 100;
         }},
        {2, 2.5f, text("水史莱姆使用普通攻击对你造成了<color=red>4</color>点物理伤害。"), [](PlayerUnit&, MonsterUnit& m) { m.PhysicalAtk = 5; }},
        {3, 7.1f, text("<color=yellow>--你窃取了水史莱姆25点经验值！</color>"), none},
        {4, 3.1f, text("<color=yellow>--你使用酸液腐蚀了水史莱姆的护甲,--第1层！</color>"), none},
        {5, 5.1f, [] { return vitality("<color=yellow>--你使用<生机>回复{0}点生命值！</color>"); }, none},
        {6, 10.1f, text("<color=yellow>--你对水史莱姆使用了<震慑>！</color>"), none},
        {7, 0.1f, text("<color=yellow>--你开始释放<毒雾>！</color>"), none},
        {8, 3.1f, text("<color=yellow>--你触发了<猪皮>，护甲魔抗提升，--第1层！</color>"), none},
        {9, 0.1f, text("<color=yellow>--触发牛头人-纯爱天赋！！</color>"), none},
        {10, 0.1f, text("<color=yellow>--你触发猩红天赋,攻速提升！</color>"), [](PlayerUnit&, MonsterUnit& m) { m.Hp = 200; }},
        {11, 8.1f, text("<color=yellow>--你使用<撕咬>，对水史莱姆造成了20点物理伤害，并恢复了34生命值！</color>"), none},
        {12, 7.1f, text("<color=yellow>--你使用<气泡>，获得了130点护盾！</color>"), none},
        {13, 0.1f, text("<color=yellow>--你对水史莱姆使用了<寄生>，孢子成长所需时间：105秒！</color>"), none},
        {14, 3.1f, text("<color=yellow>--你使用了<捕食>，魔法攻击立提升：17，--第1层！</color>"), none},
        {15, 0.1f, text("<color=yellow>--你使用<蜂刺>对水史莱姆造成了550点真实伤害！</color>"), [](PlayerUnit& p, MonsterUnit&) { p.Hp = 600; }},
        {16, 3.1f, text("<color=yellow>--你使用了<石肤>，护甲提示提升：17，--第1层！</color>"), none},
        {17, 15.1f, text("<color=yellow>--你使用<免疫>清除了自身全部异常状态并回复了34点生命值！</color>"), none},
        {18, 10.1f, text("<color=yellow>--你使用<粉碎>，对水史莱姆造成了40点物理伤害！</color>"), none},
    };
    for (const Scripted& c : cases) {
        SCOPED_TRACE(c.kind);
        build();
        // The split line begins with the owner's name, so case 1 matches only if the player is
        // called this.
        player->Name = "史莱姆";
        MonsterUnit* m = monster(1, 10, false);  // no talent of its own
        m->needExp = 1e9f;
        // Talent level 10, as in the monsters' test, so most numbers agree on both sides; the
        // spore's time does not, 105 seconds here against 87 there.
        learn(c.kind, 10);
        c.setUp(*player, *m);
        fight(m);
        w->Run(c.seconds);
        EXPECT_EQ(countLine(c.message()), 1);
    }
}

TEST_F(TalentsTest, DemonKingTalentsActWithTheirMessages) {
    struct King {
        int id;
        float seconds;
        const char* message;
    } cases[] = {
        {101, 3.1f, "<color=yellow>--征服者使用了<善战>，提升了攻击力，并回复了血量！</color>"},
        {103, 6.1f, "<color=yellow>--倒吊恶魔对你发动了<魔眼>！</color>"},
        {104, 7.1f, "<color=yellow>--灭世巨龙对你发动了<龙焰>造成了100点真实伤害！</color>"},
        {105, 7.1f, "<color=yellow>--远古魔像对你发动了<霸气>获得的了100点护盾！</color>"},
    };
    for (const King& c : cases) {
        SCOPED_TRACE(c.id);
        build();
        // The king's kind here is a plain monster template given the king's talent.
        MonsterUnit* k = w->Spawn(1, 10);
        // The king's id picks the talent, while the unit under it stays kind 1.
        tm->AddTalent(k->entity, c.id, 1, k->talentGird);
        plain(*k);
        k->needExp = 1e9f;
        // The lines quote the unit's name, so it has to be the king's. The last branch stands for
        // id 105, the one id left in the table.
        k->Name = c.id == 101 ? "征服者" : c.id == 103 ? "倒吊恶魔" : c.id == 104 ? "灭世巨龙" : "远古魔像";
        // A frame of zero length passes before the fight, so it uses up none of the seconds the
        // case allows.
        w->scene.Frame(0);
        fight(k);
        w->Run(c.seconds);
        EXPECT_EQ(countLine(c.message), 1);
    }
}
