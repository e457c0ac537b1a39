#pragma once
#include <string>

#include "combat/fight_unit.h"
#include "engine/component_link.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

class Collider2D;
class FightManager;
class ShowMonsterUI;

// The fighter of every monster on a floor, the demon kings included.
class MonsterUnit : public FightUnit {
    COMPONENT(MonsterUnit)
public:
    Entity* canvas = nullptr;
    bool is_target = false;
    Entity* 怪物信息面板 = nullptr;
    Entity* is_lock_go = nullptr;
    float 生命自动回复计时器 = 0;
    float 魔法自动回复计时器 = 0;
    float 燃烧BUFF计时器 = 0;
    // This monster's info panel while it rests out of the run list: the step
    // below, which runs just before the panel's, wakes it when it has work.
    // Set by the panel; a copy of the monster has none.
    struct RestingPanel {
        ShowMonsterUI* panel = nullptr;
        RestingPanel() = default;
        RestingPanel(const RestingPanel&) {}
        RestingPanel& operator=(const RestingPanel&) {
            panel = nullptr;
            return *this;
        }
    } restingPanel;
    // Its own info panel and contact box, kept for the pools: a load keeps dozens of monsters.
    ComponentLink<ShowMonsterUI> ownPanel;
    ComponentLink<Collider2D> ownBox;

    void takePhysicalDamage(float physicalAtk) override { FightUnit::takePhysicalDamage(physicalAtk); }
    void takeMagicDamage(float magicAtk) override { FightUnit::takeMagicDamage(magicAtk); }

    void Start() override;
    void Update() override;
    // A destroyed monster leaves the floor's list and ends its battle, so nothing points at it.
    void OnDestroy() override;

    // The kind's own talent at the monster's level; floor generation calls it.
    void initTalent();
    void 创造魔王();
    void 延迟显示领主();
    void MonsterLvUp();
    void StartFihgt();
    void 初始化怪物的所有天赋();

    void Reflect(FieldVisitor& v) override;

private:
    bool lordMarkerShown_ = false;
    bool kingEquipPending_ = false;
    void equipKingLater();
    // Whether any manager has something to give a bare king.
    bool canEquipKing() const;
    [[gnu::noinline]] void battleFrame(FightManager& fm, float dt);
    void burn(float dt);
    // Experience, messages, the end of the battle and, for a demon king, the run's victory.
    void die();
};
