#pragma once
// What the fighters' per-frame talent rows share.
#include <string>

#include "combat/fight_manager.h"
#include "talents/talent_manager.h"

namespace talent_rows {
// The talent of type T named `name` on `who`, or none.
template <class T>
T* talentOn(Entity* who, const char* name) {
    auto* tm = TalentManager::instance;
    return tm ? tm->FindTalent<T>(name, who) : nullptr;
}
template <class T>
T* talentOn(const FightUnit* who, const char* name) {
    return TalentManager::FindTalent<T>(name, who);
}
// A timed row: counts only while the talent is held, fires at the period and starts again.
inline bool due(float& timer, float period, float dt) {
    timer += dt;
    if (timer < period) return false;
    timer = 0;
    return true;
}
inline void say(const std::string& text) {
    if (auto* fm = FightManager::instance) fm->ShowFightMes(text);
}
}  // namespace talent_rows
