#pragma once
#include "app/options.h"

// Runs the game without a window: fixed frame time, messages to the terminal,
// an optional automation script. Returns the exit code.
int RunHeadless(const Options& options);
