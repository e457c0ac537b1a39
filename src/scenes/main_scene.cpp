/*
 * Assembles the playable scene and registers it beside the title scene. BuildMainScene creates the
 * managers, camera, world, player and two canvases, gathers them in a MainSceneRefs and passes
 * that through the area builders one after another. Their order matters: later ones use components
 * and templates that earlier ones added, and panels added later to a canvas draw over earlier
 * ones. Builders that need a button in the top-right column go through ControlButton, which places
 * it by slot. StartGame records whether to load or begin anew, then opens the scene.
 */
#include "combat/buff_manager.h"
#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "ui/login_manager.h"
#include "core/save_load_manager.h"
#include "engine/audio_source.h"
#include "map/map_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/scenes.h"
#include "skills/skill_manager.h"
#include "talents/talent_manager.h"
#include "relics/relics_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
// Needs refs.world to exist already, since the player is created as its child.
Entity* buildPlayer(Scene& s, MainSceneRefs& refs) {
    Entity* p = s.CreateEntity("Player", refs.world);
    p->tag = "Player";
    auto* unit = p->AddComponent<PlayerUnit>();
    unit->ID = kPlayerMonsterId;
    // Level 0 with nothing needed: the first frame makes it level 1, loads the
    // level-1 stats from the table and grants the level-1 study chances.
    unit->LV = 0;
    auto* pic = p->AddComponent<SpriteRenderer>();
    pic->sprite = "slime";
    // Gold and a little larger than a monster, so the player stands out on a crowded floor.
    pic->color = Color::Rgb(255, 205, 40);
    pic->labelColor = Color::Rgb(60, 30, 0);
    pic->shape = SpriteShape::Circle;
    pic->label = "史";
    pic->size = {0.9f, 0.9f};
    // Above the monsters' pictures (8) and their lord markers (9), so the player stays visible
    // when they overlap.
    pic->sortingOrder = 10;
    p->AddComponent<Rigidbody2D>();
    auto* box = p->AddComponent<Collider2D>();
    // Smaller than the picture: centred on a 1 by 1 tile box it leaves 0.2 free on each side, so
    // it doesn't reach into the neighbouring tiles.
    box->size = {0.6f, 0.6f};
    unit->talentGird = s.CreateEntity("天赋栏", p);
    unit->skillGird = s.CreateEntity("技能栏", p);
    unit->relicsGird = s.CreateEntity("遗物栏", p);
    return p;
}
}  // namespace

void BuildMainScene(Scene& s) {
    // A local that is gone once building ends, so callbacks must capture the manager pointers
    // themselves, as the [gm] ones below do, and not a reference to refs.
    MainSceneRefs refs;
    refs.managers = s.CreateEntity("Managers");
    // The managers share one entity, which lets later builders find them with GetComponent; they
    // must be added before those builders run.
    auto* gm = refs.managers->AddComponent<GameManager>();
    auto* music = refs.managers->AddComponent<AudioSource>();
    music->clip = "Sounds/BGM/bgm";
    auto* slm = refs.managers->AddComponent<SaveLoadManager>();
    auto* map = refs.managers->AddComponent<MapManager>();
    refs.managers->AddComponent<MonsterManager>();
    auto* fm = refs.managers->AddComponent<FightManager>();
    auto* buffs = refs.managers->AddComponent<BuffManager>();
    auto* skills = refs.managers->AddComponent<SkillManager>();
    auto* talents = refs.managers->AddComponent<TalentManager>();
    auto* relics = refs.managers->AddComponent<RelicsManager>();
    auto* ui = refs.managers->AddComponent<UIManager>();
    auto* mes = refs.managers->AddComponent<MesManager>();
    (void)ui;
    (void)map;

    Entity* cam = s.CreateEntity("Main Camera");
    cam->AddComponent<Camera>()->orthographicSize = 5.5f;
    refs.world = s.CreateEntity("World");
    refs.player = buildPlayer(s, refs);
    slm->Player = refs.player;
    fm->Player = refs.player;

    refs.canvas = s.CreateEntity("Canvas");
    refs.canvas->AddComponent<Canvas>()->sortingOrder = 0;
    refs.overlay = s.CreateEntity("Overlay");
    refs.overlay->AddComponent<Canvas>()->sortingOrder = 10;
    {
        // First under the canvas, so every panel draws over the buttons.
        using namespace screen_layout;
        refs.controls = s.CreateEntity("控制按钮", refs.canvas);
        auto* rt = refs.controls->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
        // Measured from the top-right corner, so negative moves left and down: 16 from the right
        // edge and 108 + 16 = 124 from the top.
        rt->anchoredPosition = {-kEdge, -(kStatusBarH + kEdge)};
        // Nine slots of 70 with eight gaps of 12 make a column 726 high; it grows by itself when a
        // slot is added before kControlSlots.
        rt->sizeDelta = {kControlW, float(kControlSlots) * kControlH + float(kControlSlots - 1) * kControlGap};
    }
    skills->Canves = refs.canvas;

    // Settings operations, pressed from the settings panel and by scripts.
    s.BindOperation("设置一倍速", [gm] { gm->设置一倍速(); });
    s.BindOperation("设置二倍速", [gm] { gm->设置二倍速(); });
    s.BindOperation("设置四倍速", [gm] { gm->设置四倍速(); });
    s.BindOperation("切换操作方式", [gm] { gm->切换操作方式(); });
    s.BindOperation("切换挂机设置", [gm] { gm->切换挂机设置(); });
    s.BindOperation("重新恢复生命值", [gm] { gm->重新恢复生命值(); });
    s.BindOperation("返回主界面", [gm] { gm->返回主界面(); });
    s.BindOperation("退出游戏", [gm] { gm->退出游戏(); });

    BuildControlPanels(s, refs, *gm);
    BuildBattlePanel(s, refs, *fm);
    BuildMessageUi(s, refs, *mes);
    BuildBuffTemplates(s, *buffs);
    BuildSkillTemplates(s, *skills);
    BuildTalentTemplates(s, *talents, refs.managers);
    BuildRelicTemplates(s, *relics, refs.canvas);
    BuildDreamPanel(s, refs);  // under the difficulty panel: the dream choice comes after it
    BuildMapContent(s, refs);
    // Must follow BuildMapContent, which adds the ObjectPoolManager; without it no event tiles or
    // pages are built.
    BuildEventContent(s, refs);
    BuildUnitContent(s, refs);
    BuildPanelContent(s, refs);
    BuildCdkPanel(s, refs);  // over the settings panel that opens it
    BuildSkillPanels(s, refs);
    BuildMimicPanels(s, refs);
    BuildFloorRewardPanels(s, refs);
    BuildSavePanels(s, refs);
    BuildAudioVideo(s, refs);
    BuildReincarnationPanels(s, refs);
    BuildRelicPanels(s, refs);
    BuildAwayPanels(s, refs);
}

void PlaceControl(Entity* button, screen_layout::ControlSlot slot) {
    using namespace screen_layout;
    auto* rt = button->GetComponent<RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    // Slot 0 touches the column's top and each further slot is 82 lower, so slot 3 sits at -246.
    rt->anchoredPosition = {0, -float(slot) * (kControlH + kControlGap)};
    rt->sizeDelta = {kControlW, kControlH};
}

Button* ControlButton(Scene& s, const MainSceneRefs& refs, screen_layout::ControlSlot slot, const std::string& name,
                      const std::string& caption, const std::string& operation, std::function<void()> fn, Color c) {
    using namespace screen_layout;
    // The position 0, 0 is only provisional, as PlaceControl sets the final one. Without a column
    // the slots count from the canvas's own corner.
    Button* b = layout::Press(s, refs.controls ? refs.controls : refs.canvas, name, caption, 0, 0, kControlW,
                              kControlH, operation, std::move(fn), c);
    PlaceControl(b->entity, slot);
    return b;
}

void RegisterGameScenes(Application& app) {
    app.RegisterScene(kTitleScene, BuildTitleScene);
    app.RegisterScene(kMainScene, BuildMainScene);
}

void OpenTitle(Application& app) { app.Open(kTitleScene); }

void StartGame(Application& app, bool loadGame) {
    // Set before opening, so code in the new scene already finds the choice; being static, it
    // survives the change of scene.
    LoginManager::gameType = loadGame ? "读取游戏" : "开始游戏";
    app.Open(kMainScene);
}
