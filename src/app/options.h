#pragma once
#include <cstdint>
#include <string>

// Limits of the numeric options (and of the script's step).
constexpr double kMaxRunSeconds = 1e7;  // about four months of game time
constexpr float kMinFrameSeconds = 1e-6f;
constexpr int kMaxFrames = 1000000;
constexpr int kMaxWindowSide = 16384;

// Exit codes: 0 a normal end, 1 a script error, 2 a bad command line.
constexpr int kExitDamagedData = 3;  // a shipped table is missing or damaged: nothing was started
constexpr int kExitWriteFailed = 4;  // a save or the settings could not be written (disk full...)
constexpr int kExitFolderInUse = 5;  // another game holds the data folder: nothing was started

// Command-line options of slime-dungeon.
struct Options {
    bool headless = false;
    bool demo = false;          // headless idle demo when there is no display
    bool plain = false;         // strip colour tags instead of ANSI colours
    bool loadGame = false;      // start as "读取游戏" instead of a new game
    bool newGame = false;       // desktop: start a new game at once, without the title screen
    float dt = 1.0f / 60.0f;    // headless frame time
    bool seedGiven = false;
    uint64_t seed = 0;
    std::string dataDir;        // saves and settings
    std::string resources;      // shipped data (Json/, Sounds/)
    std::string font;           // font file override
    double seconds = -1;        // game seconds to run headless; <0: until the run ends
    double away = -1;           // headless: load the save and play this many seconds away first
    std::string script;         // automation script
    std::string screenshot;     // PNG written after `frames` frames
    int frames = 0;
    int width = 1280, height = 720;
    bool help = false;
    bool verbose = false;       // also write the debug log lines (game.log, or stderr headless)
    bool version = false;
};

// Returns false and fills `error` on a bad command line.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();
