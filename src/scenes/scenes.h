#pragma once
#include "engine/application.h"

// Scene indices, as the game knows them.
constexpr int kTitleScene = 0;
constexpr int kMainScene = 1;

// Registers the game's scene builders with the application.
void RegisterGameScenes(Application& app);
// Starts a game in the main scene as the title screen's two buttons do:
// a new game, or a loaded one.
void StartGame(Application& app, bool loadGame);
// Builds the main scene into an empty scene (tests build it directly).
void BuildMainScene(Scene& scene);
// Builds the title scene: new game, load game, quit and the loading panel.
void BuildTitleScene(Scene& scene);
// Opens the title screen, where the window starts and 返回主界面 comes back to.
void OpenTitle(Application& app);
