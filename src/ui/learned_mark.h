#pragma once
#include <string>

#include "engine/text_format.h"
#include "engine/ui.h"

// How a card of the skill or mimic space shows that the player has learned its
// entry: a green card with a tag that gives the learned level, or a plain card
// tagged as not learned. `ownLv` is below 0 while the entry is not learned.
namespace learned_mark {
inline const Color kLearnedCard = Color::Rgb(36, 100, 64);
inline const Color kPlainCard = Color::Rgb(40, 36, 60);

inline void Show(Image* card, Text* tag, int ownLv, const std::string& learned, const std::string& notYet) {
    if (card) card->color = ownLv >= 0 ? kLearnedCard : kPlainCard;
    if (!tag) return;
    tag->text = ownLv >= 0 ? Format("{0} LV.{1}", learned, ownLv) : notYet;
    tag->color = ownLv >= 0 ? Color::Rgb(110, 255, 140) : Color::Rgb(150, 150, 165);
}
}  // namespace learned_mark
