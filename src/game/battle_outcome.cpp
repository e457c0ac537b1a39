/*
 * Answers the end of a battle through one fight hook. A defeated monster leads to a skill offer,
 * an event check, talent pieces and the replay's kill count; a fallen king ends the run. That
 * ending marks the victory, pays the rewards, fills the victory panel, saves what outlives the run
 * and then deletes the run's own files. The order matters: whatever reads or settles the run comes
 * before the deletions. Managers are looked up at each call, and an absent one just loses its
 * step.
 */
#include "game/battle_outcome.h"

#include "combat/fight_manager.h"
#include "combat/info_panels.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/run_place.h"
#include "game/away_manager.h"
#include "map/event_manager.h"
#include "meta/dream_manager.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "skills/skill_base.h"
#include "skills/skill_learning.h"
#include "skills/skill_manager.h"
#include "talents/talent_manager.h"
#include "ui/cheat_manager.h"
#include "ui/ui_manager.h"

namespace {
PlayerUnit* thePlayer() {
    auto* fm = FightManager::instance;
    return fm && fm->Player ? fm->Player->GetComponent<PlayerUnit>() : nullptr;
}

// The won run's summary: the king by its template's name, the layers the devourer has eaten.
std::string kingName() {
    // No live run, an ID below 99 or a template that can't be found gives an empty name, and the
    // panel still opens.
    RunPlace* map = RunPlace::live;
    if (!map || map->魔王ID < 99) return "";
    auto* mm = MonsterManager::instance;
    Entity* king = mm ? mm->findMonPrefab(map->魔王ID) : nullptr;
    auto* unit = king ? king->GetComponent<FightUnit>() : nullptr;
    return unit ? unit->Name : "";
}

// The layer count is the baseDamage of skill 17 on the player, or 0 when that skill isn't found.
float devourerLayers() {
    auto* skills = SkillManager::instance;
    auto* fm = FightManager::instance;
    Entity* devourer = skills && fm ? skills->FindSkillEntityById(17, fm->Player) : nullptr;
    return devourer ? devourer->GetComponent<SkillBase>()->baseDamage : 0;
}

class Outcome final : public fight_hooks::Hook {
public:
    void Defeated(FightUnit& monster, int difficulty) override {
        // A demon king gets the panel without an offer; it closes itself.
        if (difficulty != 6) OpenSkillChoice(monster.entity, monster.ID);
        // Unlike the skill offer, these three steps run for difficulty 6 as well.
        if (auto* em = EventManager::instance) em->判断怪物ID是否为事件目标(monster.ID);
        if (auto* tm = TalentManager::instance) tm->GetTalentPieceById(monster.ID, monster.LV);
        if (auto* away = AwayManager::instance) away->CountKill();
    }

    void RunWon(FightUnit& king, int difficulty) override {
        auto* fm = FightManager::instance;
        auto* ui = UIManager::instance;
        auto* mm = MonsterManager::instance;
        PlayerUnit* player = thePlayer();
        auto* rm = ReincarnationManager::instance;
        // Set first: SaveAll refuses to save while this state stands, so the files deleted below
        // can't be written back from the won run.
        if (fm) fm->fightType = FightType::gameVictory;
        if (auto* tm = TalentManager::instance) tm->GetTalentPieceByCdk(5000);
        if (rm) {
            rm->根据难度获得轮回碎片(difficulty);
            rm->更新通关次数(difficulty);
            rm->判断当前魔王增加徽章等级(king.ID);
        }
        // The player may have fallen earlier in this frame: the win stands, without its game over.
        if (ui) ui->关闭游戏结束界面();
        if (ui) ui->打开新王加冕界面(kingName(), devourerLayers());
        if (player)
            if (auto* details = player->GetComponent<ShowPlayerUI>()) details->showPlayerInfo();
        // The serial is made while the player still holds the finished run.
        if (ui && ui->新王加冕代码 && player) ui->新王加冕代码->text = player->CreateSerialNumber();
        // The dream is settled before its file is deleted at the end.
        if (auto* dream = DreamManager::instance) dream->游戏通关时结算梦境等级();
        // Saved after the pieces, clear count and badge above have changed, so the file includes
        // them.
        if (rm) rm->SaveReincarnation();
        if (auto* cheat = CheatManager::instance) cheat->SaveCheat();
        if (mm) {
            if (mm->开始挂机按钮) mm->开始挂机按钮->SetActive(false);
            if (mm->停止挂机按钮) mm->停止挂机按钮->SetActive(false);
        }
        // The run's save files go; the mimic space, reincarnation and run counters stay.
        if (mm) mm->delectMonsterJson();
        if (SkillManager::instance) SkillManager::instance->delectSkillJson();
        if (player) player->delectPlayerJson();
        if (auto* floorRewards = FloorRewardsManager::instance) floorRewards->delectFloorRewards();
        if (auto* dream = DreamManager::instance) dream->delectDreamJson();
    }
};
}  // namespace

// A function-local static is built on first use, so save_all.cpp can install the hook during
// static initialization whatever order the source files are initialized in.
fight_hooks::Hook& BattleOutcome() {
    static Outcome outcome;
    return outcome;
}
