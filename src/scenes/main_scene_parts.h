#pragma once
#include "engine/scene.h"

// The main scene is built in pieces, one per area of the game. Each returns
// nothing and wires itself to the managers it is given.
class FightManager;
class MesManager;
class BuffManager;
class GameManager;

struct MainSceneRefs {
    Entity* managers = nullptr;
    Entity* canvas = nullptr;  // the screen UI, sorting order 0
    Entity* overlay = nullptr; // popups and banners above everything else
    Entity* world = nullptr;   // floor, monsters, player
    Entity* player = nullptr;
};

void BuildBattlePanel(Scene& s, MainSceneRefs& refs, FightManager& fm);
void BuildMessageUi(Scene& s, MainSceneRefs& refs, MesManager& mes);
void BuildBuffTemplates(Scene& s, BuffManager& buffs);
void BuildControlPanels(Scene& s, MainSceneRefs& refs, GameManager& gm);
