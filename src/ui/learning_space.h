#pragma once
#include <functional>
#include <string>

#include "engine/text_format.h"
#include "engine/ui.h"

// The skill space and the mimic space are one space with two contents: the
// skills (skills/skill_learning.cpp) and the talents (talents/talent_space.cpp).
// In both the player learns an entry with a study qualification and gives it
// back with a forget qualification, which returns the study one, and a card
// shows whether, and at which level, the player has it. A content gives its
// words and how the player's own copy is found, given and taken out.
namespace learning_space {

struct Words {
    std::string alreadyOwned, noStudy, learned;
    std::string notOwned, noForget, forgotten;
};

struct PlayersCopy {
    std::function<bool()> owned;
    std::function<void()> give;
    // Out of the player's list, its icon destroyed.
    std::function<void()> takeOut;
};

void Learn(int& studyTimes, const PlayersCopy& copy, const Words& words);
void Forget(int& studyTimes, int& forgetTimes, const PlayersCopy& copy, const Words& words);

inline const Color kLearnedCard = Color::Rgb(36, 100, 64);
inline const Color kPlainCard = Color::Rgb(40, 36, 60);

// A green card with a tag that gives the learned level, or a plain card tagged
// as not learned. `ownLv` is below 0 while the entry is not learned.
inline void ShowMark(Image* card, Text* tag, int ownLv, const std::string& learned, const std::string& notYet) {
    if (card) card->color = ownLv >= 0 ? kLearnedCard : kPlainCard;
    if (!tag) return;
    tag->text = ownLv >= 0 ? Format("{0} LV.{1}", learned, ownLv) : notYet;
    tag->color = ownLv >= 0 ? Color::Rgb(110, 255, 140) : Color::Rgb(150, 150, 165);
}
}  // namespace learning_space
