#pragma once
#include "core/data_records.h"
#include "core/singleton.h"

// The run counters that outlive runs: gift codes redeemed, the check counter
// and total clears. Shown in the victory summary and written into the victory code.
class CheatManager : public Manager<CheatManager> {
    COMPONENT(CheatManager)
  public:
    int cdKUseTimes = 0;
    int cheat = 1;
    int gamePass = 0;
    static constexpr const char* CHEAT_DATA = "chat.css";
    // The second copy, for the integrity check of the victory code.
    static constexpr const char* kCopyUseTimes = "cheat_cdKUseTimes";
    static constexpr const char* kCopyCheat = "cheat_cheat";
    static constexpr const char* kCopyGamePass = "cheat_gamePass";

    void Awake() override { RegisterSingleton(); }

    ReincarnationData DataToReincarnation() const;
    void SaveCheat();
    void LoadCheat();
    void ReincarnationDataToGame(const ReincarnationData& data);

    void Reflect(FieldVisitor& v) override;
};
