// Save-all and load-all: every save file of a run, in one fixed order.
#include "game/save_all.h"

#include <string>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "game/away_manager.h"
#include "game/battle_outcome.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "map/map_manager.h"
#include "meta/dream_manager.h"
#include "meta/floor_rewards_manager.h"
#include "meta/reincarnation_manager.h"
#include "skills/skill_manager.h"
#include "talents/talent_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
void post(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}

PlayerUnit* playerOf(Entity* e) { return e ? e->GetComponent<PlayerUnit>() : nullptr; }

// The game's flow answers the battle last; it is installed with the rest of that flow.
const bool outcomeInstalled = fight_hooks::Install(fight_hooks::Group::game, &BattleOutcome());
const bool saveAllInstalled = (SaveLoadManager::saveAll = SaveAll, SaveLoadManager::loadAll = LoadAll, true);
}  // namespace

bool SaveAll(SaveLoadManager& slm) {
    // Half a floor is no floor to come back to, and a slime before its first frame
    // (level 0, no life yet) no player.
    auto* player = playerOf(slm.Player);
    if ((MapManager::instance && MapManager::instance->is_begin) || (player && player->LV <= 0)) {
        for (int i = 0; i < 3; ++i) post(SaveLoadManager::kSaveRefused);
        return false;
    }
    // A won run deleted its files: saving it again would bring back a run whose king
    // can be beaten, and paid for, once more.
    if (FightManager::instance && FightManager::instance->fightType == FightType::gameVictory) {
        post(SaveLoadManager::kSaveRefusedWon);
        if (UIManager::instance) UIManager::instance->关闭确认保存游戏界面();
        return false;
    }
    // A dead run saved would load straight into its game over (the game-over panel
    // keeps the window's buttons away; a script's save-all is refused the same way).
    if ((FightManager::instance && FightManager::instance->fightType == FightType::gameOver) ||
        (player && !(player->Hp > 0))) {
        post(SaveLoadManager::kSaveRefusedDead);
        if (UIManager::instance) UIManager::instance->关闭确认保存游戏界面();
        return false;
    }
    // One batch: the files and the settings land together or not at all, so a
    // save cut short leaves the previous one whole.
    bool ownBatch = !PersistentFiles::InBatch();
    if (ownBatch) PersistentFiles::BeginBatch();
    int failedBefore = slm.failedSaves;
    // A record of closing belongs to the save that was on disk then; the map's keys flush it away.
    AwayManager::ForgetClosing();
    // A failing step does not stop the others: each is logged by SaveJson.
    if (player) player->save_Player_Data();
    if (MonsterManager::instance) MonsterManager::instance->save_Monster_Data();
    if (MapManager::instance) MapManager::instance->SaveMapTile();
    if (GameManager::instance) GameManager::instance->SaveTalentSkill();
    if (TalentManager::instance) TalentManager::instance->SaveTalentSpace();
    if (SkillManager::instance) SkillManager::instance->SaveSkillSpace();
    if (ReincarnationManager::instance) ReincarnationManager::instance->SaveReincarnation();
    if (FloorRewardsManager::instance) FloorRewardsManager::instance->SaveFloorRewards();
    if (DreamManager::instance) DreamManager::instance->save_Dream_Data();
    bool landed = slm.failedSaves == failedBefore;
    if (ownBatch) {
        std::string why;
        if (!landed) {
            // Some file of the set could not be written: keep the old set whole.
            PersistentFiles::AbortBatch();
        } else if (!PersistentFiles::CommitBatch(&why)) {
            landed = false;
            Log::Error("存档没有全部写入: " + (why.empty() ? std::string("原因不明") : why));
        }
    }
    if (UIManager::instance) UIManager::instance->关闭确认保存游戏界面();
    if (landed) {
        post(SaveLoadManager::kSaveDone);
        slm.autoSaveFailing = false;
    } else if (!slm.autoSaving || !slm.autoSaveFailing) {
        // A folder that cannot be taken is named with its cause; other failures are the disk's.
        std::string problem = PersistentFiles::FolderProblem();
        post(problem.empty() ? std::string(SaveLoadManager::kSaveFailed)
                             : "<color=red>保存失败！存档没有写入，上一次的存档保持不变（" + problem + "）</color>");
        if (slm.autoSaving) slm.autoSaveFailing = true;
    }
    return landed;
}

bool LoadAll(SaveLoadManager& slm) {
    slm.BeginLoad();
    auto* ui = UIManager::instance;
    auto* player = playerOf(slm.Player);
    auto* map = MapManager::instance;
    // No player file is no run: a won run leaves its map behind, which alone is nothing.
    if (!PersistentFiles::Present(PlayerUnit::PLAYER_DATA)) {
        if (ui) ui->关闭确认读取游戏界面();
        post(SaveLoadManager::kNoSave);
        return false;
    }
    // The player and the floor are the run: with either unreadable the rest would be
    // loaded into the wrong game, so nothing is, and the game goes on as it was.
    auto saved = player ? player->ReadSave() : std::nullopt;
    auto floor = map ? map->ReadSavedMap() : std::nullopt;
    if ((player && !saved) || (map && !floor)) {
        if (player && !saved) slm.NotLoaded(PlayerUnit::PLAYER_DATA);
        if (ui) ui->关闭确认读取游戏界面();
        post(slm.LoadRefusal());
        return false;
    }
    // Each later step that finds its file missing or damaged keeps its own state and says so.
    if (saved) player->DataToPlayer(*saved);
    if (MonsterManager::instance) MonsterManager::instance->load_Monster_Data();
    if (floor) map->ApplySavedMap(*floor);
    if (GameManager::instance) GameManager::instance->LoadTalentSkill();
    if (TalentManager::instance) TalentManager::instance->loadTalentSpace();
    if (SkillManager::instance) SkillManager::instance->loadSkillSpace();
    if (ReincarnationManager::instance) ReincarnationManager::instance->LoadReincarnation();
    if (FloorRewardsManager::instance) FloorRewardsManager::instance->LoadFloorRewards();
    if (DreamManager::instance) DreamManager::instance->load_Dream_Data();
    // Loaded back to life after a defeat: battles (and idle hunting) may start again.
    auto* fm = FightManager::instance;
    if (fm && player && fm->fightType == FightType::gameOver && player->Hp > 0) fm->fightType = FightType::fightEnd;
    if (ui) {
        ui->关闭确认读取游戏界面();
        ui->关闭游戏结束界面();
    }
    post(slm.LoadAnswer());
    return true;
}
