#pragma once
#include "engine/shown_values.h"
#include "engine/ui.h"
#include "map/tile.h"

// One panel serves every tile of its kind: it remembers the tile that showed
// it, and its buttons act on that tile.
class 地砖面板 : public Component {
    COMPONENT(地砖面板)
public:
    Tile* 当前地砖 = nullptr;
    void Reflect(FieldVisitor& v) override { FIELD(当前地砖); }
};

// A tile going back to its pool takes down the shared panel still showing it,
// so a floor left with a panel open leaves no button acting on a pooled tile.
void ReleaseTilePanel(Tile* tile);

// Ore: pays gems each time it is mined until it is used up.
class 矿石 : public Tile {
    COMPONENT(矿石)
public:
    Entity* 矿石面板 = nullptr;
    Entity* Panel() const override { return 矿石面板; }

    void OnTriggerEnter2D(Collider2D* other) override;
    void 显示矿石面板();
    void 开采矿石();
    void 关闭矿石面板();
    void Reflect(FieldVisitor& v) override;
};

// Chest: one random prize, then it leaves the floor.
class 宝箱 : public Tile {
    COMPONENT(宝箱)
public:
    Entity* 宝箱面板 = nullptr;
    Entity* Panel() const override { return 宝箱面板; }

    void OnTriggerEnter2D(Collider2D* other) override;
    void 显示宝箱面板();
    void 解锁宝箱();
    // The idle hunter's way: the prize is told in the message log, not in a
    // popup that would stay over the battles it goes on with.
    void 自动开启宝箱();
    void 关闭宝箱面板();
    void Reflect(FieldVisitor& v) override;

private:
    void 开宝箱(bool popup);
};

// Blessing fountain: restores 30 % of life and mana, then refills for 60 s.
class 祝福之泉 : public Tile {
    COMPONENT(祝福之泉)
public:
    static constexpr float kRefillSeconds = 60;
    Entity* 祝福之泉面板 = nullptr;
    Entity* Panel() const override { return 祝福之泉面板; }
    Text* name_text = nullptr;
    SpriteRenderer* sp = nullptr;
    float 泉水计时器 = kRefillSeconds;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void 饮用祝福之泉();
    void 关闭祝福之泉面板();
    void Reflect(FieldVisitor& v) override;

private:
    ShownValues<Text*, SpriteRenderer*, bool> shown_;  // the label and picture, full or not
};
