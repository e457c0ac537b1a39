/*
 * Names the states a battle can be in and turns each into plain text; a value outside the list
 * reads as "none".
 */
#pragma once

enum class FightType { none = 0, fighting = 1, fightEnd = 2, gameOver = 3, gameVictory = 4 };

inline const char* FightTypeName(FightType t) {
    switch (t) {
        case FightType::none: return "none";
        case FightType::fighting: return "fighting";
        case FightType::fightEnd: return "fightEnd";
        case FightType::gameOver: return "gameOver";
        case FightType::gameVictory: return "gameVictory";
    }
    return "none";
}
