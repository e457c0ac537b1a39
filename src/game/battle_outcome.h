#pragma once
#include "combat/fight_hooks.h"

// The game's answer to the end of a battle: the rewards a defeated monster
// leaves and, when a demon king falls, the run's victory over every subsystem.
fight_hooks::Hook& BattleOutcome();
