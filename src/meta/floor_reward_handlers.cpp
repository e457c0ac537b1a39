// The floor rewards' handlers, one per reward id.
#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "combat/monster_manager.h"
#include "core/game_manager.h"
#include "core/run_place.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/saturate.h"
#include "engine/text_format.h"
#include "meta/floor_rewards_manager.h"
#include "relics/relics_manager.h"
#include "ui/mes_manager.h"

namespace {
Entity* thePlayer() {
    Entity* p = FightManager::instance ? FightManager::instance->Player : nullptr;
    return p && !p->destroyed ? p : nullptr;
}
FightUnit* playerUnit() {
    Entity* p = thePlayer();
    return p ? p->GetComponent<FightUnit>() : nullptr;
}
FloorRewardsManager* bonuses() { return FloorRewardsManager::instance; }
// A level more for one of the player's relics, and for its copy in the top row.
void raiseLevel(RelicsBase* relic) {
    if (RelicsManager::instance) RelicsManager::instance->RaiseLevel(playerUnit(), relic, 1);
}
// A pick adds one step; a bonus at the int limit stays there.
void raise(int FloorRewardsManager::*field, int step) {
    if (auto* m = bonuses()) AddSaturating(m->*field, step);
}
void raise(float FloorRewardsManager::*field, float step) {
    if (auto* m = bonuses()) m->*field += step;
}
}  // namespace

// Must list exactly the ids that RunHandler switches on, because DoesSomething answers from this
// list. A new reward needs an entry in both.
const std::vector<int>& FloorChoose::HandledIds() {
    static const std::vector<int> ids = {0, 1, 2, 3, 4, 5, 6, 101, 103, 104, 105, 108, 111, 112, 114, 116, 118};
    return ids;
}

// True means the id has a handler, not that anything changed: a handler that finds no player still
// reports true. An unknown id returns false and changes nothing.
bool FloorChoose::RunHandler(int id) {
    switch (id) {
        case 0: F0_升级啦(); return true;
        case 1: F1_意外之财(); return true;
        case 2: F2_战力增幅(); return true;
        case 3: F3_矛盾选择(); return true;
        case 4: F4_空间移动(); return true;
        case 5: F5_世界强化(); return true;
        case 6: F6_绯红之王强化(); return true;
        case 101: F101_水史莱姆之心(); return true;
        case 103: F103_贪婪宝箱之心(); return true;
        case 104: F104_蓝沼蛙之心(); return true;
        case 105: F105_木乃伊之心(); return true;
        case 108: F108_金刚猪之心(); return true;
        case 111: F111_蜥蜴战士之心(); return true;
        case 112: F112_鱼人之心(); return true;
        case 114: F114_洞穴蜘蛛之心(); return true;
        case 116: F116_石巨人之心(); return true;
        case 118: F118_魔王护卫之心(); return true;
        default: return false;
    }
}

bool FloorChoose::DoesSomething() const {
    // Reward 2 only strengthens a relic already held, so without that relic picking it would have
    // no effect.
    if (chooseID == 2) return RelicsManager::Held("断裂的兽角", playerUnit()) != nullptr;
    return std::find(HandledIds().begin(), HandledIds().end(), chooseID) != HandledIds().end();
}

void FloorChoose::F0_升级啦() {
    // One level's worth: the player's own frame levels it up.
    if (auto* p = playerUnit()) p->Exp += p->needExp;
}

void FloorChoose::F1_意外之财() {
    int gems = Random::Range(5, 30);
    if (auto* gm = GameManager::instance) AddSaturating(gm->gemstone, gems);
    if (MesManager::instance) MesManager::instance->mes_box(Format("恭喜获得{0}颗宝石", gems));
}

void FloorChoose::F2_战力增幅() {
    if (auto* horn = RelicsManager::Held("断裂的兽角", playerUnit())) raiseLevel(horn);
}

void FloorChoose::F3_矛盾选择() {
    auto* relics = RelicsManager::instance;
    Entity* player = thePlayer();
    // Without a player or a relics manager the whole reward is dropped, including the price paid
    // to the monsters.
    if (!relics || !player) return;
    // With the relic held, its level goes up; otherwise the player receives relic 18 at level 1.
    if (auto* club = RelicsManager::Held("骨棒", playerUnit())) {
        Log::Debug("有骨棒");
        raiseLevel(club);
    } else {
        Log::Debug("无骨棒");
        relics->AddRelicsAndLv(18, player, 1);
    }
    // The price: every monster alive now gets a level-3 one too.
    if (auto* monsters = MonsterManager::instance) {
        // Walks a copy, so that live_mon_List may change while relics are being handed out.
        std::vector<Entity*> live = monsters->live_mon_List;
        for (Entity* m : live)
            if (m && !m->destroyed) relics->AddRelicsAndLv(18, m, 3);
    }
}

// Works out the floor without touching the map. On difficulty 6 it adds 2 and stops at the int
// limit. Elsewhere floor 10 becomes 12 and 21 becomes 23, but 23 moves only to 24, and 24 stays
// where it is.
int FloorChoose::空间移动后楼层(int layers, int difficulty) {
    if (difficulty == 6) return SaturatingAdd(layers, 2);
    if (layers > 22 && layers != 25) return 24;
    if (layers < 22) return layers + 2;
    return layers;  // 22 and 25 stay
}

void FloorChoose::F4_空间移动() {
    if (RunPlace* map = RunPlace::live) map->map_layers = 空间移动后楼层(map->map_layers, map->当前难度);
}

// The bonuses from here on only add to a counter in FloorRewardsManager, so picking the same
// reward again stacks: two picks of this one add 0.8.
void FloorChoose::F5_世界强化() { raise(&FloorRewardsManager::世界强化_5, 0.4f); }
void FloorChoose::F6_绯红之王强化() { raise(&FloorRewardsManager::绯红之王强化_6, 0.4f); }
void FloorChoose::F101_水史莱姆之心() { raise(&FloorRewardsManager::水史莱姆之心_101, 1000); }
void FloorChoose::F103_贪婪宝箱之心() { raise(&FloorRewardsManager::贪婪宝箱之心_103, 10); }
void FloorChoose::F104_蓝沼蛙之心() { raise(&FloorRewardsManager::蓝沼蛙之心_104, 2); }
void FloorChoose::F105_木乃伊之心() { raise(&FloorRewardsManager::木乃伊之心_105, 100); }
void FloorChoose::F108_金刚猪之心() { raise(&FloorRewardsManager::金刚猪之心_108, 1); }
void FloorChoose::F111_蜥蜴战士之心() { raise(&FloorRewardsManager::蜥蜴战士之心_111, 100); }
void FloorChoose::F112_鱼人之心() { raise(&FloorRewardsManager::鱼人之心_112, 100); }
// A fractional step, so its field has to be a float; with an int field the other overload would
// cut 0.01 down to 0.
void FloorChoose::F114_洞穴蜘蛛之心() { raise(&FloorRewardsManager::洞穴蜘蛛之心_114, 0.01f); }
void FloorChoose::F116_石巨人之心() { raise(&FloorRewardsManager::石巨人之心_116, 2); }
void FloorChoose::F118_魔王护卫之心() { raise(&FloorRewardsManager::魔王护卫之心_118, 200); }
