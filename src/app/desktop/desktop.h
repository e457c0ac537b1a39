#pragma once
#include "app/options.h"

// Runs the game in an SDL2 window until it quits; returns the exit code.
int RunDesktop(const Options& options);
