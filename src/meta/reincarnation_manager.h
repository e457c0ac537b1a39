#pragma once
#include <string>

#include "core/data_records.h"
#include "core/singleton.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

class FightUnit;

constexpr int kMaxSavedEndlessFloor = 1000000;

// What outlives runs: reincarnation pieces, the level cap, clear counts, the
// two reincarnation relics' levels, the badges, the highest endless floor and
// the dream level, all kept in "reincarnation.dat".
class ReincarnationManager : public Manager<ReincarnationManager>, public ReincarnationProgress {
    COMPONENT(ReincarnationManager)
public:
    // The per-battle use marks of two badges; the rest of its state is the progress record.
    bool 收割徽章是否已经使用 = false;
    bool 重生徽章是否已经使用 = false;
    Entity* 断裂的兽角 = nullptr;  // the reincarnation space's items
    Entity* 荣耀水晶 = nullptr;
    static constexpr const char* REINCARNATION_DATE = "reincarnation.dat";

    void Awake() override {
        if (RegisterSingleton()) live = this;
    }
    ~ReincarnationManager() override {
        if (live == this) live = nullptr;
    }
    // The highest endless floor follows the floor counter.
    void Update() override;

    void 根据难度获得轮回碎片(int 难度);
    void 更新通关次数(int 难度);
    float 算出通关次数的经验值百分比();

    void SaveReincarnation();
    void LoadReincarnation();
    ReincarnationData DataToReincarnation();
    void ReincarnationDataToGame(const ReincarnationData& data);

    // Badges (badges.cpp).
    void 判断当前魔王增加徽章等级(int monID);
    void 判断是否为深渊之眼增加权能徽章等级(int monID);
    void 判断是否为地城死神增加收割徽章等级(int monID);
    void 判断是否为地狱三头犬增加重生徽章等级(int monID);
    void 判断是否为征服者增加善战徽章等级(int monID);
    void 判断是否为倒吊恶魔犬增加魔眼徽章等级(int monID);
    void 判断是否为灭世巨龙犬增加龙焰徽章等级(int monID);
    void 判断是否为远古魔像犬增加霸气徽章等级(int monID);
    void 初始化所有徽章使用状态();
    // Once a battle, the fallen player comes back with the badge level's share of its maximum life.
    void 触发重生徽章(FightUnit& player);
    void 触发收割徽章(Entity* monster);
    void 触发善战徽章();
    void 触发龙焰徽章();
    void 触发霸气徽章();
    void 触发无尽号角();

    void Reflect(FieldVisitor& v) override;

private:
    // One demon king's badge: its level grows by the difficulty + 2, at most 100.
    void grow(int& level, int monID, int kingID, const char* logLine);
};

// A reincarnation relic of the reincarnation space: bought, strengthened and
// equipped with pieces; its state lives in the stored settings.
class 轮回遗物 : public Component {
public:
    Text* lv_text = nullptr;
    int relicsLv = 0;
    std::string is_buy;  // "", "未购买" or "已经购买"

    void Update() override;  // the level label, while the space is shown

    void 购买();
    void 强化();
    void 装备();
    void 保存();
    void 读取();

    virtual int RelicId() const = 0;
    virtual const char* RelicName() const = 0;
    virtual const char* LevelKey() const = 0;
    virtual const char* BoughtKey() const = 0;

    void Reflect(FieldVisitor& v) override;

protected:
    // The manager's copy of this item's level, for the save file.
    virtual int& ManagerCopy(ReincarnationManager& rm) const = 0;

private:
    ShownValues<Text*, int> lvShown_;
};

class 轮回_断裂的兽角 : public 轮回遗物 {
    COMPONENT(轮回_断裂的兽角)
public:
    void 购买断裂的兽角() { 购买(); }
    void 强化断裂的兽角() { 强化(); }
    void 装备断裂的兽角() { 装备(); }
    void 保存断裂的兽角() { 保存(); }
    void 读取断裂的兽角() { 读取(); }
    int RelicId() const override { return 10; }
    const char* RelicName() const override { return "断裂的兽角"; }
    const char* LevelKey() const override { return "relicsLv"; }
    const char* BoughtKey() const override { return "is_buy"; }

protected:
    int& ManagerCopy(ReincarnationManager& rm) const override { return rm.轮回_断裂的兽角等级; }
};

class 轮回_荣耀水晶 : public 轮回遗物 {
    COMPONENT(轮回_荣耀水晶)
public:
    void 购买荣耀水晶() { 购买(); }
    void 强化荣耀水晶() { 强化(); }
    void 装备荣耀水晶() { 装备(); }
    void 保存荣耀水晶() { 保存(); }
    void 读取荣耀水晶() { 读取(); }
    int RelicId() const override { return 12; }
    const char* RelicName() const override { return "荣耀水晶"; }
    const char* LevelKey() const override { return "relicsLv_12"; }
    const char* BoughtKey() const override { return "is_buy_12"; }

protected:
    int& ManagerCopy(ReincarnationManager& rm) const override { return rm.轮回_荣耀水晶的等级; }
};

// The reincarnation space panel: pieces and level cap, and breaking the cap.
class 轮回空间 : public Component {
    COMPONENT(轮回空间)
public:
    Text* rein_text = nullptr;
    Text* levelCap_text = nullptr;
    Entity* 轮回空间介绍页面 = nullptr;

    void Update() override;

    void 突破等级上限();
    void 打开轮回空间介绍页面();
    void 关闭轮回空间介绍页面();

    void Reflect(FieldVisitor& v) override;

private:
    ShownValues<Text*, int> pieceShown_, capShown_;
};
