#pragma once
#include <vector>

#include "engine/scene.h"
#include "scenes/ui_builder.h"

// The main scene is built in pieces, one per area of the game. Each returns
// nothing and wires itself to the managers it is given.
class FightManager;
class MesManager;
class BuffManager;
class GameManager;
class SkillManager;
class TalentManager;
class RelicsManager;

struct MainSceneRefs {
    Entity* managers = nullptr;
    Entity* canvas = nullptr;  // the screen UI, sorting order 0
    Entity* overlay = nullptr; // popups and banners above everything else
    Entity* controls = nullptr; // the column of control buttons at the top right
    // The control column's panels (settings, spaces, shop): below the status bar
    // and left of the column, which they never cover.
    Entity* panels = nullptr;
    Entity* world = nullptr;   // floor, monsters, player
    Entity* player = nullptr;
    std::vector<Entity*> monsterTemplates;  // one per kind, filled by the map content
};

// Where the screen keeps things, in reference canvas units.
namespace screen_layout {
constexpr float kEdge = 16;          // space left free along the window's edges
constexpr float kStatusBarH = 108;   // the status bar across the top
constexpr float kStatusContentW = 1500;  // its contents' width at least; wider windows spread them
constexpr float kControlW = 180, kControlH = 70, kControlGap = 12;
constexpr float kStickInset = 25, kStickSize = 330;  // the joystick's corner, bottom left
// The buttons of the top-right column, top to bottom.
enum ControlSlot { kSettingsSlot, kDetailsSlot, kIdleSlot, kNextFloorSlot, kSummonSlot, kSkillSpaceSlot, kMimicSpaceSlot, kRelicShopSlot, kReincarnationSlot, kControlSlots };
}  // namespace screen_layout
// Puts a button of the control column into its slot (pinned to the column's top right).
void PlaceControl(Entity* button, screen_layout::ControlSlot slot);
// A button of the control column (or of the canvas, without one) in its slot, bound under `operation`.
Button* ControlButton(Scene& s, const MainSceneRefs& refs, screen_layout::ControlSlot slot, const std::string& name,
                      const std::string& caption, const std::string& operation, std::function<void()> fn,
                      Color c = layout::kButton);

void BuildBattlePanel(Scene& s, MainSceneRefs& refs, FightManager& fm);
void BuildMessageUi(Scene& s, MainSceneRefs& refs, MesManager& mes);
void BuildBuffTemplates(Scene& s, BuffManager& buffs);
// The twenty skill templates, in id order.
void BuildSkillTemplates(Scene& s, SkillManager& skills);
// The twenty-five talent templates, in id order, and the mimic-space entries under `holder`.
void BuildTalentTemplates(Scene& s, TalentManager& talents, Entity* holder);
// The twenty relic templates, in id order, and, for a scene with a screen (`canvas`), the display grid.
void BuildRelicTemplates(Scene& s, RelicsManager& relics, Entity* canvas);
void BuildControlPanels(Scene& s, MainSceneRefs& refs, GameManager& gm);
// Tile and monster templates, pools, the map manager's links, the difficulty panel.
void BuildMapContent(Scene& s, MainSceneRefs& refs);
// The nine event tiles (templates, pools, pages) and the event manager; after the map content.
void BuildEventContent(Scene& s, MainSceneRefs& refs);
// Idle-hunting buttons and the fighters' own parts.
void BuildUnitContent(Scene& s, MainSceneRefs& refs);
// Panels of the panel manager, the status bar, info panels, movement, camera.
void BuildPanelContent(Scene& s, MainSceneRefs& refs);
// The frame of the skill space and the mimic space, opened with the panel and its
// title; the caller puts in its counters and cards, then finishes it with the
// close button, the help page (returned) and the control button.
constexpr float kSpaceW = 1560, kSpaceH = 1000;
struct SpaceEnding {
    std::string closeOperation;
    std::function<void()> close;
    std::string helpName, helpText, closeHelpOperation;
    std::function<void()> closeHelp;
    screen_layout::ControlSlot slot;
    std::string buttonName, caption, openOperation;
    std::function<void()> open;
};
Entity* OpenSpacePanel(Scene& s, const MainSceneRefs& refs, const std::string& name);
Entity* FinishSpacePanel(Scene& s, const MainSceneRefs& refs, Entity* panel, const SpaceEnding& end);
// The skill choice template, the skill space and its button.
void BuildSkillPanels(Scene& s, MainSceneRefs& refs);
// The mimic space around the talent manager's entries, and its button.
void BuildMimicPanels(Scene& s, MainSceneRefs& refs);
// The floor reward manager and the template of its choice panel.
void BuildFloorRewardPanels(Scene& s, MainSceneRefs& refs);
// The settings panel's save and load buttons and the two confirmation panels (after the panel content).
void BuildSavePanels(Scene& s, MainSceneRefs& refs);
// The away manager and its three panels: the time away offered, played, summed up (last: above all).
void BuildAwayPanels(Scene& s, MainSceneRefs& refs);
// The audio manager, the sound panel and its settings button; the rewarded
// video's buttons and its stand-in (after the panels it adds buttons to).
void BuildAudioVideo(Scene& s, MainSceneRefs& refs);
// The dream manager and the dream panel of a new game.
void BuildDreamPanel(Scene& s, MainSceneRefs& refs);
// The gift-code and run-counter managers, the gift-code panel and its opener on the settings panel.
void BuildCdkPanel(Scene& s, MainSceneRefs& refs);
// The reincarnation manager, the reincarnation space with its relics and badges, and its button.
void BuildReincarnationPanels(Scene& s, MainSceneRefs& refs);
// The relic row at the top of the screen, the relic shop with its button and the relic catalogue.
void BuildRelicPanels(Scene& s, MainSceneRefs& refs);
