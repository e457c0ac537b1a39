#include "combat/player_unit.h"

void PlayerUnit::Reflect(FieldVisitor& v) {
    FightUnit::Reflect(v);
    FIELD(生命自动回复计时器);
    FIELD(魔法自动回复计时器);
    FIELD(燃烧BUFF计时器);
    FIELD(贪婪天赋计时器);
    FIELD(酸液天赋计时器);
    FIELD(生机天赋计时器);
    FIELD(震慑天赋计时器);
    FIELD(猪皮天赋计时器);
    FIELD(撕咬天赋计时器);
    FIELD(气泡天赋计时器);
    FIELD(捕食天赋计时器);
    FIELD(石肤天赋计时器);
    FIELD(免疫天赋计时器);
    FIELD(粉碎天赋计时器);
    FIELD(毒雾释放器);
    FIELD(纯爱释放器);
    FIELD(猩红释放器);
    FIELD(寄生释放器);
    FIELD(蜂刺释放器);
}
