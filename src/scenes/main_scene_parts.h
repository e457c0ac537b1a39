#pragma once
#include <vector>

#include "engine/scene.h"

// The main scene is built in pieces, one per area of the game. Each returns
// nothing and wires itself to the managers it is given.
class FightManager;
class MesManager;
class BuffManager;
class GameManager;
class SkillManager;

struct MainSceneRefs {
    Entity* managers = nullptr;
    Entity* canvas = nullptr;  // the screen UI, sorting order 0
    Entity* overlay = nullptr; // popups and banners above everything else
    Entity* world = nullptr;   // floor, monsters, player
    Entity* player = nullptr;
    std::vector<Entity*> monsterTemplates;  // one per kind, filled by the map content
};

void BuildBattlePanel(Scene& s, MainSceneRefs& refs, FightManager& fm);
void BuildMessageUi(Scene& s, MainSceneRefs& refs, MesManager& mes);
void BuildBuffTemplates(Scene& s, BuffManager& buffs);
// The twenty skill templates, in id order.
void BuildSkillTemplates(Scene& s, SkillManager& skills);
void BuildControlPanels(Scene& s, MainSceneRefs& refs, GameManager& gm);
// Tile and monster templates, pools, the map manager's links, the difficulty panel.
void BuildMapContent(Scene& s, MainSceneRefs& refs);
// Idle-hunting buttons and the fighters' own parts.
void BuildUnitContent(Scene& s, MainSceneRefs& refs);
// Panels of the panel manager, the status bar, info panels, movement, camera.
void BuildPanelContent(Scene& s, MainSceneRefs& refs);
