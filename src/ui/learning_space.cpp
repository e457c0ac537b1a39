/*
 * Decides whether an entry may be learned or forgotten, moves the player's copy through the
 * caller's callbacks, adjusts the caller's counters and reports the outcome.
 */
#include "ui/learning_space.h"

#include "ui/mes_manager.h"

namespace learning_space {
namespace {
void message(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
}  // namespace

void Learn(int& studyTimes, const PlayersCopy& copy, const Words& words) {
    if (copy.owned()) {
        message(words.alreadyOwned);
        return;
    }
    if (studyTimes <= 0) {
        message(words.noStudy);
        return;
    }
    copy.give();
    studyTimes -= 1;
    message(words.learned);
}

void Forget(int& studyTimes, int& forgetTimes, const PlayersCopy& copy, const Words& words) {
    if (!copy.owned()) {
        message(words.notOwned);
        return;
    }
    if (forgetTimes <= 0) {
        message(words.noForget);
        return;
    }
    copy.takeOut();
    forgetTimes -= 1;
    // Learning and then forgetting costs one forget qualification overall: study 1, forget 1
    // becomes 0 and 1, then 1 and 0.
    studyTimes += 1;
    message(words.forgotten);
}
}  // namespace learning_space
