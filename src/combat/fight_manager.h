#pragma once
#include <string>

#include "combat/fight_type.h"
#include "core/singleton.h"
#include "engine/component_link.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

class FightUnit;

// Holds the two fighters of the battle and its state, drives the normal
// attacks and the final moment, keeps the battle log and draws the panel.
class FightManager : public Manager<FightManager> {
    COMPONENT(FightManager)
public:
    Entity* 战斗面板 = nullptr;
    Entity* Player = nullptr;
    Entity* Monster = nullptr;
    float 最终时刻计时 = 0;
    FightType fightType = FightType::none;
    Text* fightMes = nullptr;
    static constexpr int kFightLogLines = 100;  // kept in the battle log
    Text* player_LvName_text = nullptr;
    Image* player_hpEffectImg = nullptr;
    Image* player_hp_Img = nullptr;
    Text* player_hp_text = nullptr;
    Image* player_mp_EffectImg = nullptr;
    Image* player_mp_Img = nullptr;
    Text* player_mp_text = nullptr;
    Text* player_Patk_text = nullptr;
    Text* player_Pdef_text = nullptr;
    Text* player_Matk_text = nullptr;
    Text* player_Mdef_text = nullptr;
    Text* player_Shield_text = nullptr;
    Image* 怪物头像 = nullptr;
    Text* monster_LvName_text = nullptr;
    Image* monster_hpEffectImg = nullptr;
    Image* monster_hp_Img = nullptr;
    Text* monster_hp_text = nullptr;
    Image* monster_mp_EffectImg = nullptr;
    Image* monster_mp_Img = nullptr;
    Text* monster_mp_text = nullptr;
    Text* monster_Patk_text = nullptr;
    Text* monster_Pdef_text = nullptr;
    Text* monster_Matk_text = nullptr;
    Text* monster_Mdef_text = nullptr;
    Text* monster_Shield_text = nullptr;
    float 玩家计时器 = 0;
    float 怪物计时器 = 0;

    void Awake() override { RegisterSingleton(); }
    void Update() override;

    void ShowFightMes(const std::string& mes);
    void getExp(float exp);
    void InitAllTalent();
    void 重置所有天赋计时器();
    void 最终时刻();
    void 玩家普通攻击逻辑();
    void 怪物普通攻击逻辑();
    void playerUI();
    void monsterUI();
    void displayHp();
    void displayMonHp();
    void 加载怪物信息() {}
    // True while a battle runs against a monster.
    bool BattleRuns() const;
    // The monster of the battle left the floor (back to its pool, switched off or
    // destroyed) without dying: the battle ends with no winner and no reward.
    void EndBattleAgainstGoneMonster();

    void Reflect(FieldVisitor& v) override;

private:
    // What each side's texts last showed: formatted only on change.
    struct SideShown {
        ShownValues<Text*, int, std::string> lvName;
        ShownValues<Text*, float, float> hp, mp;
        ShownValues<Text*, float> patk, pdef, matk, mdef, shield;
    };
    SideShown playerShown_, monsterShown_;

    FightUnit* player() const;
    FightUnit* monster() const;
    // Asked several times a frame: looked up once per fighter.
    mutable ComponentLink<FightUnit> playerLink_, monsterLink_;
    ComponentLink<SpriteRenderer> portraitLink_;
    // One normal attack; returns true when it was made.
    bool normalAttack(FightUnit* attacker, FightUnit* target, float& timer, bool playerAttacks);
};
