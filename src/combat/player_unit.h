#pragma once
#include <string>

#include "combat/fight_unit.h"
#include "engine/ui.h"

// The player's own row in the monster table.
constexpr int kPlayerMonsterId = 0;

// The player's fighter, a slime.
class PlayerUnit : public FightUnit {
    COMPONENT(PlayerUnit)
public:
    Text* lv_text = nullptr;
    static constexpr const char* PLAYER_DATA = "playerDate.dat";
    float 生命自动回复计时器 = 0;
    float 魔法自动回复计时器 = 0;
    float 燃烧BUFF计时器 = 0;
    float 贪婪天赋计时器 = 0;
    float 酸液天赋计时器 = 0;
    float 生机天赋计时器 = 0;
    float 震慑天赋计时器 = 0;
    float 猪皮天赋计时器 = 0;
    float 撕咬天赋计时器 = 0;
    float 气泡天赋计时器 = 0;
    float 捕食天赋计时器 = 0;
    float 石肤天赋计时器 = 0;
    float 免疫天赋计时器 = 0;
    float 粉碎天赋计时器 = 0;
    bool 毒雾释放器 = false;
    bool 纯爱释放器 = false;
    bool 猩红释放器 = false;
    bool 寄生释放器 = false;
    bool 蜂刺释放器 = false;

    void Reflect(FieldVisitor& v) override;
};
