#include "ui/cheat_manager.h"

#include <algorithm>

#include "core/save_load_manager.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/settings_store.h"

ReincarnationData CheatManager::DataToReincarnation() const {
    ReincarnationData data;
    data.cdKUseTimes = cdKUseTimes;
    data.cheat = cheat;
    data.gamePass = gamePass;
    return data;
}

void CheatManager::SaveCheat() {
    if (auto* slm = SaveLoadManager::instance) {
        ReincarnationData data = DataToReincarnation();
        slm->SaveJson(CHEAT_DATA, data);
    }
    SettingsStore::SetInt(kCopyUseTimes, cdKUseTimes);
    SettingsStore::SetInt(kCopyCheat, cheat);
    SettingsStore::SetInt(kCopyGamePass, gamePass);
    SettingsStore::Save();
}

void CheatManager::LoadCheat() {
    if (!SaveLoadManager::instance) return;
    // A first game has no file yet: nothing is wrong.
    if (!PersistentFiles::Present(CHEAT_DATA)) {
        Log::Debug("存档文件不存在");
        return;
    }
    // Nothing read: the counters stay as they are.
    if (auto data = SaveLoadManager::instance->LoadFromJson<ReincarnationData>(CHEAT_DATA))
        ReincarnationDataToGame(*data);
}

void CheatManager::ReincarnationDataToGame(const ReincarnationData& data) {
    // Counts never go below zero, whatever a damaged file says.
    cdKUseTimes = std::max(data.cdKUseTimes, 0);
    cheat = std::max(data.cheat, 0);
    gamePass = std::max(data.gamePass, 0);
}

void CheatManager::Reflect(FieldVisitor& v) {
    FIELD(cdKUseTimes);
    FIELD(cheat);
    FIELD(gamePass);
}
