/*
 * Steps the game's scenes in fixed time slices and turns each run into a JSON record. Play sets
 * the save folder and the seed, builds one Application that its runs share, and makes a new Run
 * for each game. A Run starts a game by pressing the scene's named operations, then repeats
 * frames: Observe follows the fight state, Policy acts for the player, and Sample notes progress
 * and spots a standstill. The loop goes on while result_ is empty; whoever fills it ends the run,
 * and Report then gathers what was collected. Game state is read through the managers' static
 * instances.
 */
#include "app/balance/balance_play.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "meta/reincarnation_manager.h"
#include "relics/relic_shop.h"
#include "relics/relics_base.h"
#include "scenes/scenes.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "talents/talent_base.h"
#include "talents/talent_manager.h"
#include "talents/talent_space.h"

namespace balance {
namespace {
// The step does not depend on how long a frame took to compute; 4 hours of game time are about
// 864,000 frames.
constexpr float kDt = 1.0f / 60;
constexpr double kSampleSeconds = 600;   // a sample of floor and level, and the stall window
constexpr double kPolicySeconds = 2;     // how often the player looks at the panels
constexpr int kMaxHandLosses = 3;        // the same fight lost this often in a row is a loop

// The scene's list can hold components that are removed or whose entity is destroyed, and these
// are left out. The result is a separate vector, so callers may sort it without disturbing the
// scene.
template <class T>
std::vector<T*> all(Scene& s) {
    std::vector<T*> out;
    for (Component* c : s.components())
        if (auto* t = ComponentCast<T>(c); t && !c->removed && !c->entity->destroyed) out.push_back(t);
    return out;
}

FightUnit* unitOf(Entity* e) { return e ? e->GetComponent<FightUnit>() : nullptr; }

// A beaten or unbeaten foe as the report names it.
struct Foe {
    int kind = 0, level = 0;
    std::string talent;
    bool operator==(const Foe& o) const { return kind == o.kind && level == o.level && talent == o.talent; }
};
// A null entity, or one without a FightUnit, gives the default Foe. Talent names are joined in
// list order, so "A+B" and "B+A" count as different foes.
Foe foeOf(Entity* e) {
    Foe f;
    if (FightUnit* u = unitOf(e)) {
        f.kind = u->ID;
        f.level = u->LV;
        for (TalentBase* t : u->mon_talent_list)
            if (t) f.talent += (f.talent.empty() ? "" : "+") + t->talentName;
    }
    return f;
}

// Takes a copy because it sorts: {3, 1, 2} gives 2, {1, 2, 3, 10} gives 2.5, and an empty list 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One game from its start to its report. The application and the plan are held by reference and
// must outlive it; the counters below begin afresh with each Run, while the application carries
// over.
class Run {
public:
    Run(Application& app, const RunPlan& plan, int difficulty) : app_(app), plan_(plan), difficulty_(difficulty) {}

    OrderedJson Play() {
        Start();
        const double limit = plan_.hours * 3600;
        while (result_.empty()) {
            Frame();
            if (t_ >= limit) result_ = "timeUp";
        }
        return Report();
    }

private:
    Application& app_;
    const RunPlan& plan_;
    int difficulty_;
    double t_ = 0;
    std::string result_;
    // Game times when the next sample and the next policy look are due, and when the last defeat
    // happened. The zeros make both due on the first frame.
    double nextSample_ = 0, nextPolicy_ = 0, overSince_ = -1;
    OrderedJson samples_ = OrderedJson::array(), deaths_ = OrderedJson::array();
    // The stall watch: what must change within a window while the slime lives.
    std::tuple<int, int, float, size_t, int> lastSign_{};
    // The previous frame's fight type; Observe compares it with the current one to find where a
    // fight begins and ends.
    FightType lastType_ = FightType::none;
    Foe foe_;
    // Taken when a fight begins; the life lost and the duration are measured from these two when
    // it ends.
    float hpAtStart_ = 0;
    double fightStart_ = 0;
    std::map<int, std::vector<double>> fightSeconds_, fightLoss_;  // per floor
    // After a defeat: the hand fight against the weakest monster, then idle hunting again.
    enum class Hand { none, fighting } hand_ = Hand::none;
    Foe lostTo_;
    int lossesInARow_ = 0;
    // Set when repeated losses to the same foe end the run, which tells that "died" from an
    // ordinary one in the report.
    bool loop_ = false;

    Scene& scene() { return *app_.scene(); }
    // A name the scene does not offer is reported on stderr and the run goes on.
    void press(const std::string& op) {
        auto& ops = scene().operations;
        if (auto it = ops.find(op); it != ops.end()) {
            auto fn = it->second;  // a call may rebind operations
            fn();
        } else {
            std::fprintf(stderr, "[balance] no operation %s\n", op.c_str());
        }
    }
    // Null without a fight manager or a player in it. Observe ends the run as "broken" in that
    // case, and LearnAndLevel, BuyRelics and Sample rely on that check.
    PlayerUnit* player() {
        auto* fm = FightManager::instance;
        return fm && fm->Player ? fm->Player->GetComponent<PlayerUnit>() : nullptr;
    }
    int floor() const { return MapManager::instance ? MapManager::instance->map_layers : 0; }

    void Start() {
        StartGame(app_, false);
        // These frames go straight to the application, so they do not count towards t_ or the time
        // limit.
        for (int i = 0; i < 6; ++i) app_.Frame(kDt);
        press("选择难度_" + std::to_string(difficulty_));
        // The new game's panels in the order they come: dreams, the pillar, the tutorial.
        for (const char* op : {"选择完毕", "关闭地城石柱界面", "关闭新手指引界面"}) press(op);
        if (GameManager::instance && !GameManager::instance->是否自动挖矿) press("切换挂机设置");
        if (plan_.way == Way::player) SpendPieces();
        press("开始挂机");
    }

    // The meta progression a player buys before a run: both reincarnation relics,
    // then their levels (the lower first) with at most half of the pieces, the
    // rest into the level cap; then both are worn.
    void SpendPieces() {
        auto* rm = ReincarnationManager::instance;
        if (!rm) return;
        std::vector<轮回遗物*> items;
        if (auto* horn = scene().FindComponent<轮回_断裂的兽角>()) items.push_back(horn);
        if (auto* crystal = scene().FindComponent<轮回_荣耀水晶>()) items.push_back(crystal);
        for (auto* it : items)
            if (it->is_buy != "已经购买" && rm->reincarnationPiece >= 10) it->购买();
        // Worked out after the purchases: 41 pieces left give 20 for levels.
        const int forRelics = rm->reincarnationPiece / 2;
        int spent = 0;
        for (;;) {
            轮回遗物* low = nullptr;
            for (auto* it : items)
                if (it->is_buy == "已经购买" && it->relicsLv < kMaxReincarnationRelicLevel &&
                    (!low || it->relicsLv < low->relicsLv))
                    low = it;
            // The price is 17 at level 1 and 24 at level 2. A budget of 40 thus covers two raises
            // at level 1 (34) but no third at level 2 (58). Without a candidate the price means
            // nothing, and !low ends the loop.
            int cost = 7 * (low ? low->relicsLv : 0) + 10;
            if (!low || spent + cost > forRelics) break;
            low->强化();
            // The total is kept from the formula above and not read back from reincarnationPiece,
            // so the formula must agree with what 强化 charges.
            spent += cost;
        }
        // Ends only at zero pieces, so it relies on 突破等级上限 lowering the count.
        if (auto* space = scene().FindComponent<轮回空间>())
            while (rm->reincarnationPiece > 0) space->突破等级上限();
        for (auto* it : items)
            if (it->is_buy == "已经购买") it->装备();
    }

    void Frame() {
        app_.Frame(kDt);
        t_ += kDt;
        // Observe comes before the policy and the sample, so a run that has just ended neither
        // acts nor samples again.
        Observe();
        if (!result_.empty()) return;
        if (plan_.way == Way::player && t_ >= nextPolicy_) {
            nextPolicy_ = t_ + kPolicySeconds;
            Policy();
        }
        if (t_ >= nextSample_) {
            // Counting on from the due time, not from t_, keeps samples at 0, 600, 1200 seconds
            // without adding a frame's delay each time.
            nextSample_ += kSampleSeconds;
            Sample();
        }
    }

    void Observe() {
        auto* fm = FightManager::instance;
        PlayerUnit* p = player();
        if (!fm || !p) {
            result_ = "broken";
            return;
        }
        FightType type = fm->fightType;
        if (type == FightType::fighting && lastType_ != FightType::fighting) {
            // A Foe holds plain values and no pointer, so the killer can still be named once the
            // monster's entity is gone.
            foe_ = foeOf(fm->Monster);
            hpAtStart_ = p->Hp;
            fightStart_ = t_;
        }
        if (lastType_ == FightType::fighting && type != FightType::fighting) {
            fightSeconds_[floor()].push_back(t_ - fightStart_);
            // A defeat counts as the whole life. Otherwise the loss stops at zero, since the slime
            // may end with more life than it had. Falling from 80 to 50 with a maximum of 100 is
            // stored as 0.3.
            float lost = type == FightType::gameOver ? p->MaxHp : std::max(0.0f, hpAtStart_ - p->Hp);
            fightLoss_[floor()].push_back(p->MaxHp > 0 ? lost / p->MaxHp : 1);
        }
        if (type == FightType::gameOver && lastType_ != FightType::gameOver) Died();
        // Must follow both comparisons above, or a change of type would go unnoticed.
        lastType_ = type;
        if (type == FightType::gameVictory) result_ = "won";
        if (plan_.stopAtFloor > 0 && floor() >= plan_.stopAtFloor) result_ = "reached";
    }

    void Died() {
        deaths_.push_back({{"time", int(t_)},
                           {"floor", floor()},
                           {"level", player()->LV},
                           {"killer", foe_.kind},
                           {"killerLevel", foe_.level},
                           {"killerTalent", foe_.talent}});
        if (plan_.way == Way::idle) {
            result_ = "died";
            return;
        }
        // Only a hand fight lost to an equal foe adds to the row. Losing to a foe while hunting
        // gives 1, and two hand fights lost to the same foe give 2 and 3, which ends the run.
        lossesInARow_ = hand_ == Hand::fighting && foe_ == lostTo_ ? lossesInARow_ + 1 : 1;
        lostTo_ = foe_;
        if (lossesInARow_ >= kMaxHandLosses) {
            loop_ = true;
            result_ = "died";
        }
        overSince_ = t_;
        hand_ = Hand::none;
    }

    // What a sensible player does between battles.
    void Policy() {
        auto* fm = FightManager::instance;
        if (fm->fightType == FightType::gameOver) {
            // A second to read the panel, then the last save.
            if (t_ - overSince_ < 1) return;
            press("读取所有数据");
            // Still in the defeat state after the load: there is no game to go on with, so the run
            // ends.
            if (fm->fightType == FightType::gameOver) {
                result_ = "died";
                return;
            }
            FightWeakest();
            return;
        }
        if (fm->fightType == FightType::fighting) return;
        if (hand_ == Hand::fighting) {  // won by hand; hunting starts again below
            hand_ = Hand::none;
            lossesInARow_ = 0;
        }
        LearnAndLevel();
        BuyRelics();
        auto* mm = MonsterManager::instance;
        if (!mm || mm->is_begin) return;
        // Hunting stopped (a load, or a floor cleared by hand): go on as a player would.
        if (mm->live_mon_List.empty()) {
            // At floor 25 the boss is called instead of the next floor, except at difficulty 6,
            // which has no last floor.
            bool last = floor() >= 25 && difficulty_ != 6;
            press(last ? "延迟创造BOSS" : "GoToNextLayers");
        }
        // A second test and not an else: the press above may have filled the list, and then
        // hunting starts in this same look.
        if (!mm->live_mon_List.empty()) press("开始挂机");
    }

    // Stops hunting, moves the slime to the lowest-level monster and starts that fight. hand_ is
    // set only at the end, so an early return leaves Policy free to take up hunting at its next
    // look.
    void FightWeakest() {
        auto* mm = MonsterManager::instance;
        if (!mm) return;
        if (mm->is_begin) mm->停止挂机();
        Entity* weakest = nullptr;
        // Only entities with a FightUnit become weakest, so unitOf(weakest) is not null here.
        // Among equal levels the first in the list stays.
        for (Entity* m : mm->live_mon_List)
            if (FightUnit* u = unitOf(m); u && (!weakest || u->LV < unitOf(weakest)->LV)) weakest = m;
        auto* unit = weakest ? weakest->GetComponent<MonsterUnit>() : nullptr;
        if (!unit) return;
        if (mm->playerTransform) mm->playerTransform->SetPosition(weakest->position());
        unit->StartFihgt();
        hand_ = Hand::fighting;
    }

    // Learns the highest-level entry not owned while the study count allows it.
    template <class Entry, class Owned, class Level, class Study>
    static void learnBest(const std::vector<Entry*>& entries, const int& times, Owned owned, Level level, Study study) {
        while (times > 0) {
            Entry* best = nullptr;
            for (Entry* e : entries)
                if (!owned(e) && (!best || level(e) > level(best))) best = e;
            if (!best) return;
            // times refers to the game's own counter, so it shows whether study took effect. If it
            // did not change, the same entry would be chosen again without end, so the loop stops.
            int before = times;
            study(best);
            if (times == before) return;
        }
    }

    // Skills and talents: learn while the study counts allow it, then raise owned
    // ones, lowest first, while points and pieces last.
    void LearnAndLevel() {
        auto* gm = GameManager::instance;
        auto* sm = SkillManager::instance;
        auto* tm = TalentManager::instance;
        Entity* p = player()->entity;
        if (!sm || !tm) return;

        auto skills = all<SkillSpace>(scene());
        auto ownsSkill = [&](SkillSpace* s) { return sm->FindSkillBaseByName(s->skillName, p); };
        learnBest(skills, gm->studySkillTimes, ownsSkill, [](SkillSpace* s) { return s->skillLV; },
                  [](SkillSpace* s) { s->StudySkill(); });
        // The skill points are shared by all skills, so the order decides who gets them first.
        std::sort(skills.begin(), skills.end(), [](auto* a, auto* b) { return a->skillLV < b->skillLV; });
        // At most one raise per skill and look. Its own experience and the shared points together
        // must reach its level: 2 and 3 are enough at level 5, not at level 6.
        for (auto* s : skills)
            if (ownsSkill(s) && s->skillLV < SkillSpace::LevelCap() && s->skillExp + float(gm->skillPonit) >= float(s->skillLV))
                s->SkillLvUp();

        auto talents = all<TalentSpace>(scene());
        auto ownsTalent = [&](TalentSpace* t) { return tm->FindTalentBaseByName(t->talentName, p); };
        learnBest(talents, gm->studyTalentTimes, ownsTalent, [](TalentSpace* t) { return t->talentLV; },
                  [](TalentSpace* t) { t->StudyTalnet(); });
        // Each talent is paid from its own pieces, so no sorting is needed. The loop relies on
        // TalentLvUp raising the level or using up pieces.
        for (auto* t : talents)
            while (ownsTalent(t) && t->talentLV < TalentSpace::kLevelCap && t->talentPiece >= t->talentLV) t->TalentLvUp();
    }

    // The shop, cheapest offer first.
    void BuyRelics() {
        auto* gm = GameManager::instance;
        PlayerUnit* p = player();
        auto offers = all<购买遗物>(scene());
        std::sort(offers.begin(), offers.end(), [](auto* a, auto* b) { return a->salePrice < b->salePrice; });
        for (auto* o : offers) {
            // Prices ascend, so the first offer that is too dear ends the search: with 30 gems and
            // offers at 40 and 60, the second is not looked at.
            if (gm->gemstone < o->salePrice) break;
            bool held = false;
            for (Entity* r : p->mon_relics_list)
                if (auto* rb = r ? r->GetComponent<RelicsBase>() : nullptr; rb && rb->relicsId == o->relicsId) held = true;
            if (!held) o->购买遗物按钮();
        }
    }

    void Sample() {
        PlayerUnit* p = player();
        samples_.push_back({{"time", int(t_)}, {"floor", floor()}, {"level", p->LV}});
        auto* mm = MonsterManager::instance;
        auto sign = std::make_tuple(floor(), p->LV, p->Exp, mm ? mm->live_mon_List.size() : 0,
                                    GameManager::instance ? GameManager::instance->gemstone : 0);
        bool alive = FightManager::instance->fightType != FightType::gameOver;
        // Floor, level, experience, monsters left and gems all unchanged since the last sample
        // mean a standstill; a change in one is enough to go on. The first sample has nothing to
        // be compared with, hence t_ > 1.
        if (t_ > 1 && alive && sign == lastSign_) result_ = "stalled";
        lastSign_ = sign;
    }

    // A "broken" run is reported too, so the player and the managers may be missing here and are
    // tested.
    OrderedJson Report() {
        PlayerUnit* p = player();
        OrderedJson r = OrderedJson::object();
        r["difficulty"] = difficulty_;
        r["way"] = WayName(plan_.way);
        r["seed"] = plan_.seed;
        r["result"] = result_;
        r["time"] = int(t_);
        r["floor"] = floor();
        r["level"] = p ? p->LV : 0;
        r["loop"] = loop_;
        r["deaths"] = deaths_;
        r["samples"] = samples_;
        r["gems"] = GameManager::instance ? GameManager::instance->gemstone : 0;
        OrderedJson skills = OrderedJson::array(), talents = OrderedJson::array(), relics = OrderedJson::array();
        if (p) {
            for (SkillBase* s : p->mon_skill_list)
                if (s) skills.push_back(s->skillName + " " + std::to_string(s->skillLV));
            for (TalentBase* t : p->mon_talent_list)
                if (t) talents.push_back(t->talentName + " " + std::to_string(t->talentLV));
            for (Entity* e : p->mon_relics_list)
                if (auto* rb = e ? e->GetComponent<RelicsBase>() : nullptr) relics.push_back(rb->relicsName);
        }
        r["skills"] = skills;
        r["talents"] = talents;
        r["relics"] = relics;
        if (auto* rm = ReincarnationManager::instance) r["pieces"] = rm->reincarnationPiece;
        OrderedJson floors = OrderedJson::array();
        // Observe fills both maps together, so each floor here also has its losses. The int casts
        // cut rather than round: 12.37 seconds become 12.3.
        for (auto& [f, secs] : fightSeconds_)
            floors.push_back({{"floor", f},
                              {"fights", secs.size()},
                              {"medianSeconds", int(median(secs) * 10) / 10.0},
                              {"medianLifeLost", int(median(fightLoss_[f]) * 1000) / 1000.0}});
        r["fights"] = floors;
        // How it stood at the end: what a stall or a loss was waiting on.
        auto* fm = FightManager::instance;
        auto* mm = MonsterManager::instance;
        r["end"] = {{"fightType", fm ? FightTypeName(fm->fightType) : "none"},
                    {"hunting", mm && mm->is_begin},
                    {"monstersLeft", mm ? mm->live_mon_List.size() : 0},
                    {"handFight", hand_ == Hand::fighting}};
        return r;
    }
};
}  // namespace

const char* WayName(Way way) { return way == Way::idle ? "idle" : "player"; }

// Leaves way untouched when the text is unknown.
bool ParseWay(const std::string& text, Way& way) {
    if (text == "idle") way = Way::idle;
    else if (text == "player") way = Way::player;
    else return false;
    return true;
}

std::vector<OrderedJson> Play(const RunPlan& plan) {
    PersistentFiles::SetFolder(plan.dataDir);
    SettingsStore::Reload();
    // Seeded once for the plan and not between runs, so what a later run draws also depends on the
    // runs before it.
    Random::Seed(plan.seed);
    Services services;
    services.FillDefaults();  // silent audio, no clipboard, no ads
    // The services must exist before the application built from them, so the callback captures
    // this pointer by reference; until it is set, messages carry time 0.
    Application* shown = nullptr;
    if (plan.trace)
        services.onPost = [&shown](const std::string& channel, const std::string& text) {
            float t = shown && shown->scene() ? shown->scene()->time.time : 0;
            std::fprintf(stderr, "%8.1f %s %s\n", t, channel.c_str(), StripRichText(text).c_str());
        };
    Application app(services);
    shown = &app;
    RegisterGameScenes(app);
    std::vector<OrderedJson> runs;
    if (!plan.climb) {
        for (int d : plan.difficulties) runs.push_back(Run(app, plan, d).Play());
        return runs;
    }
    // Only the first and last entries count here. With {0, 3} and the results won, lost, won, won,
    // won, the runs are at 0, 1, 1, 2 and 3, and the chain ends.
    int d = plan.difficulties.empty() ? 0 : plan.difficulties.front();
    int goal = plan.difficulties.empty() ? 0 : plan.difficulties.back();
    for (int i = 0; i < plan.maxRuns; ++i) {
        runs.push_back(Run(app, plan, d).Play());
        // Any other result, such as "timeUp" or "stalled", repeats the difficulty as a defeat
        // does.
        bool won = runs.back()["result"] == "won";
        runs.back()["run"] = i + 1;
        if (won && d == goal) break;
        if (won) ++d;
    }
    return runs;
}

}  // namespace balance
