#pragma once
#include <string>
#include <vector>

#include "core/data_records.h"
#include "core/singleton.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

class 楼层奖励面板;

// The floor rewards of a run: the bonuses a talent or relic reads when it acts,
// the choice panel offered after each descent, and "loucengdata.dat".
class FloorRewardsManager : public Manager<FloorRewardsManager>, public FloorRewardsBonuses {
    COMPONENT(FloorRewardsManager)
public:
    Entity* canvas = nullptr;
    Entity* 楼层奖励选择面板 = nullptr;
    // Where the panel goes when set: a layer of the screen canvas under the panels
    // opened meanwhile and clear of the control column.
    Entity* 面板层 = nullptr;
    static constexpr const char* LOUCENG_DATA = "loucengdata.dat";
    // The reward ids the open panel shows, for the state dump; empty without a panel.
    std::vector<int> 当前选项;

    void Awake() override { RegisterSingleton(); }

    // Offers the rewards of a floor just built. While a panel is still open the
    // offer joins it (one more pick) instead of piling panels up.
    void showFloorRerwards();
    // The open panel, or none.
    楼层奖励面板* OpenPanel() const;

    void SaveFloorRewards();
    // A missing or damaged file leaves the bonuses as they are.
    void LoadFloorRewards();
    FloorRewardsData DataToFloorRewards() const;
    // Values from a file are kept to what a run can reach.
    void FloorRewardsDataToGame(const FloorRewardsData& data);
    void delectFloorRewards();

    // The bonus of a reward id as the talents and relics read it (0 for an id without one).
    float BonusOf(int id) const;
    // The int bonus of a heart id, or none (5, 6 and 114 are floats).
    const int* IntBonusOf(int id) const;

    void Reflect(FieldVisitor& v) override;
};

// The choice of three offers; made from the manager's template for each floor.
class 楼层奖励面板 : public Component {
    COMPONENT(楼层奖励面板)
public:
    Entity* content = nullptr;
    Text* choose_text = nullptr;
    std::vector<Entity*> 奖励选项列表;
    // Picks still owed by descents made while this panel was open.
    int 待选次数 = 0;
    Text* 待选次数_text = nullptr;
    // While idle hunting runs the game takes an offer by itself after this long.
    static constexpr float kAutoClaimSeconds = 3;
    float 自动领取计时器 = 0;

    void Awake() override;
    void Update() override;

    void showChoose();
    void RefreshChoose();
    // One offer was claimed: the next owed pick, or the panel closes.
    void 领取完成();
    void 自动领取();
    int ActiveCount() const;
    bool Closing() const { return closing_; }

    void Reflect(FieldVisitor& v) override;

private:
    bool closing_ = false;
    ShownValues<Text*, int> chooseShown_, pendingShown_;
};

// One offer: its name, description and accumulated bonus, and its reward.
class FloorChoose : public Component {
    COMPONENT(FloorChoose)
public:
    int chooseID = 0;
    Entity* 楼层奖励面板 = nullptr;
    Text* name_text = nullptr;
    Text* des_text = nullptr;
    Text* text = nullptr;

    void Start() override;
    void 领取楼层奖励();
    void 显示累计信息();
    // Name, description and accumulated bonus from the floor table.
    void 显示();

    void F0_升级啦();
    void F1_意外之财();
    void F2_战力增幅();
    void F3_矛盾选择();
    void F4_空间移动();
    void F5_世界强化();
    void F6_绯红之王强化();
    void F101_水史莱姆之心();
    void F103_贪婪宝箱之心();
    void F104_蓝沼蛙之心();
    void F105_木乃伊之心();
    void F108_金刚猪之心();
    void F111_蜥蜴战士之心();
    void F112_鱼人之心();
    void F114_洞穴蜘蛛之心();
    void F116_石巨人之心();
    void F118_魔王护卫之心();

    // False for a reward that would change nothing now.
    bool DoesSomething() const;
    // Runs the handler of an id; false for an id without one.
    bool RunHandler(int id);
    // The reward ids that have a handler, in table order.
    static const std::vector<int>& HandledIds();
    // Where 空间移动 takes the floor counter.
    static int 空间移动后楼层(int layers, int difficulty);

    void Reflect(FieldVisitor& v) override;

private:
    bool setUp_ = false;
};
