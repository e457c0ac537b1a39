#pragma once
#include <string>

#include "combat/fight_hooks.h"
#include "engine/component_link.h"
#include "engine/shown_values.h"
#include "engine/ui.h"
#include "map/tile.h"

// What every event tile shares: its page opens on touch, and a finished event
// leaves the floor. Each page serves every tile of its id (it remembers the
// tile that showed it, as the ore and chest panels do).
class EventTile : public Tile {
public:
    Entity* 事件页面 = nullptr;
    Entity* Panel() const override { return 事件页面; }

    EventTile() { tileType = TileType::事件; }
    void OnTriggerEnter2D(Collider2D* other) override;
    void 显示事件页面();
    void 关闭事件页面();
    // Whether the page is up and showing this tile.
    bool PageShown() const;
    void Reflect(FieldVisitor& v) override;

protected:
    // Runs on every touch by the player, whether or not the page opened.
    virtual void touched() {}
    // The page just opened: its texts show the values of now.
    virtual void pageOpened() {}
    // The tile leaves: off the floor, page down, back to its pool.
    void finish();
    // A shop's sale: the relic for its price in gems, then the tile leaves.
    void sellRelic(int price, const char* relic, int relicId);
};

// Events 14 and 15 are one routine: the player pays into a stock a step at a
// time, and once it is full the stock buys a relic.
class TradeEvent : public EventTile {
public:
    Text* 任务进度 = nullptr;

    struct Terms {
        const char* progress;  // the progress line, "{0}/{1}"
        const char* notYet;    // said when the stock is not full
        const char* won;       // said with the relic
        int relicId;
        const char* key;       // the stored setting of the stock
    };

protected:
    void showProgress(const Terms& t, float addUp, float need);
    void claim(const Terms& t, float addUp, float need);
    void saveStock(const Terms& t, float addUp);
    float loadStock(const Terms& t);

private:
    void pageOpened() override { shown_.Forget(); }
    ShownValues<Text*, float, float> shown_;
};

// Gives life, 1000 at a time, for the relic 世界.
class 事件问号14 : public TradeEvent {
    COMPONENT(事件问号14)
public:
    float addUpHp = 0;
    float needHp = 50000;

    void Update() override;
    void 贡献血量();
    void 领取事件奖励();
    void saveEvent_14();
    void loadEvent_14();
    void Reflect(FieldVisitor& v) override;
};

// Trades experience, 100 at a time, for the relic 绯红之王.
class 事件问号15 : public TradeEvent {
    COMPONENT(事件问号15)
public:
    float addUpExp = 0;
    float needExp = 8000;

    void Update() override;
    void 交易经验值();
    void 领取事件奖励();
    void saveEvent_15();
    void loadEvent_15();
    void Reflect(FieldVisitor& v) override;
};

// A quest to accept or refuse: five minotaurs for the relic 纯爱砍刀.
class 事件问号16 : public EventTile {
    COMPONENT(事件问号16)
public:
    float addUpKill_9 = 0;
    float needKill_9 = 0;
    std::string eventState_9 = "未开始";
    Entity* 未开始任务显示 = nullptr;
    Entity* 接受任务显示 = nullptr;
    Text* 任务进度 = nullptr;

    void Update() override;
    void 一刀一个牛头人();
    void 牛头人天下第一();
    void 领取事件奖励();
    void saveEvent_16();
    void loadEvent_16();
    void Reflect(FieldVisitor& v) override;

private:
    void touched() override;
    void pageOpened() override { shown_.Forget(); }
    ShownValues<Text*, float, float> shown_;
    std::string shownState_;
};

// Shops: one relic for a price in gems.
class 事件问号17 : public EventTile {
    COMPONENT(事件问号17)
public:
    void 购买黄金矿镐();
    void Reflect(FieldVisitor& v) override;
};

class 事件问号18 : public EventTile {
    COMPONENT(事件问号18)
public:
    void 购买秘术宝典();
    void Reflect(FieldVisitor& v) override;
};

// A quest accepted by touching: ten greedy chests for the relic 神奇宝珠.
class 事件问号19 : public EventTile {
    COMPONENT(事件问号19)
public:
    float addUpKill_3 = 0;
    float needKill_3 = 10;
    std::string eventState_3 = "未开始";
    Text* 任务进度 = nullptr;

    void Update() override;
    void 领取事件奖励();
    void saveEvent_19();
    void loadEvent_19();
    void Reflect(FieldVisitor& v) override;

private:
    void touched() override;
    void pageOpened() override { shown_.Forget(); }
    ShownValues<Text*, float, float> shown_;
};

// The future machine: bought and upgraded here, it then hunts monsters by itself.
class 事件问号20 : public EventTile {
    COMPONENT(事件问号20)
public:
    Text* 机器人等级 = nullptr;
    Text* 升级所需宝石 = nullptr;
    int robot_Lv = 0;
    int need_gemstone = 45;
    float 狩猎计时器 = 0;

    void Update() override;
    void 购买未来机器();
    void 升级未来机器();
    void 杀死狩猎目标(Entity* target);
    void saveEvent_20();
    void loadEvent_20();
    // Seconds of game time between two hunts at the current speed, difficulty and floor.
    static float HuntInterval();
    void Reflect(FieldVisitor& v) override;

private:
    void pageOpened() override { shown_.Forget(); }
    ShownValues<Text*, Text*, int, int> shown_;
    // Whether the player holds the machine, asked every frame: its relic list is
    // searched again only when it changed.
    bool holdsMachine();
    ComponentLink<FightUnit> player_;
    fight_hooks::ListMemo machineMemo_;
};

class 事件问号21 : public EventTile {
    COMPONENT(事件问号21)
public:
    void 购买黄金圣杯();
    void Reflect(FieldVisitor& v) override;
};

// Sold once: a second necklace is refused.
class 事件问号22 : public EventTile {
    COMPONENT(事件问号22)
public:
    void 购买蓝零王的项链();
    void Reflect(FieldVisitor& v) override;
};
