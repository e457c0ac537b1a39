#include "combat/battle_feedback.h"
#include "combat/fight_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "skills/skill_icons.h"
#include "talents/talent_icons.h"

using namespace layout;

namespace {
struct Side {
    Text* lvName;
    Bar hp, mp;
    Text *patk, *pdef, *matk, *mdef, *shield;
};

Side buildSide(Scene& s, Entity* panel, const std::string& name, float x) {
    Entity* col = Node(s, panel, name, x, 0, 420, 520);
    Side side{};
    side.lvName = Label(s, col, "等级名字", "", 0, 220, 420, 56, 44);
    side.hp = MakeBar(s, col, "生命", 0, 150, 420, 44, Color::Rgb(210, 50, 60));
    side.mp = MakeBar(s, col, "魔法", 0, 95, 420, 44, Color::Rgb(60, 110, 220));
    auto stat = [&](const char* n, const char* caption, float y, Color c) {
        Label(s, col, std::string(n) + "名", caption, -100, y, 200, 44, 36, TextAnchor::MiddleRight, c);
        return Label(s, col, n, "", 105, y, 210, 44, 36, TextAnchor::MiddleLeft, c);
    };
    side.patk = stat("物攻", "物理攻击", 30, Color::Rgb(255, 170, 120));
    side.pdef = stat("物防", "物理防御", -25, Color::Rgb(230, 210, 160));
    side.matk = stat("魔攻", "魔法攻击", -80, Color::Rgb(190, 150, 255));
    side.mdef = stat("魔防", "魔法防御", -135, Color::Rgb(160, 200, 255));
    side.shield = stat("护盾", "护盾", -190, Color::Rgb(150, 230, 230));
    return side;
}
// A floating text template: a label that climbs and fades, over an optional backing.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): size, text size, life and rise
Entity* floatingTemplate(Scene& s, const char* name, float w, float h, float size, float life, float rise,
                         bool backing) {
    Entity* e = s.CreateTemplate(name);
    e->AddComponent<RectTransform>()->sizeDelta = {w, h};
    if (backing) {
        auto* back = e->AddComponent<Image>();
        back->color = Color::Rgb(10, 8, 20, 200);
        back->raycastTarget = false;
    }
    auto* t = e->AddComponent<Text>();
    t->fontSize = size;
    t->wrap = false;
    e->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* f = e->AddComponent<FloatingText>();
    f->life = life;
    f->rise = rise;
    return e;
}

// Numbers beside the log and a flash on the portrait, inside the panel; the
// marks of a kill and a level-up over the map, as the panel closes at a kill.
void buildFeedback(Scene& s, MainSceneRefs& refs, Entity* panel, FightManager& fm) {
    if (!refs.managers) return;
    auto* fx = refs.managers->AddComponent<BattleFeedback>();
    fx->numberParent = Stretch(s, panel, "飘字");
    fx->numberPrefab = floatingTemplate(s, "飘字模板", 240, 60, 44, 0.9f, 80, false);
    if (fm.怪物头像) {
        Entity* flash = Stretch(s, fm.怪物头像->entity, "受击闪光");
        fx->monsterFlash = flash->AddComponent<Image>();
        fx->monsterFlash->color = Color::Rgb(255, 240, 240, 0);
        fx->monsterFlash->raycastTarget = false;
    }
    fx->markParent = Node(s, refs.canvas, "战斗标记", 0, -130, 700, 300);  // below the player, clear of the log
    fx->markPrefab = floatingTemplate(s, "战斗标记模板", 640, 76, 50, 1.6f, 60, true);
}
}  // namespace

void BuildBattlePanel(Scene& s, MainSceneRefs& refs, FightManager& fm) {
    // Between the left column (the relic row over the joystick) and the control column, under
    // the status bar and above the joystick's height: the relics stay in view, and the speed
    // and idle buttons and walking at hand, during a battle. It shrinks a little at 16:9 and
    // more at 4:3 to keep beside them.
    using namespace screen_layout;
    Entity* layer = Inset(s, refs.canvas, "战斗面板层", kStickInset + kStickSize, kControlW + 2 * kEdge,
                          kStickInset + kStickSize, kStatusBarH);
    Image* panel = Box(s, layer, "战斗面板", 0, 0, 1500, 640, Color::Rgb(16, 14, 24, 255));
    fm.战斗面板 = panel->entity;
    Fit(panel->entity);
    Label(s, panel->entity, "标题", "战 斗", 0, 285, 400, 60, 44, TextAnchor::MiddleCenter, Color::Rgb(255, 220, 120));

    Side player = buildSide(s, panel->entity, "玩家", -540);
    fm.player_LvName_text = player.lvName;
    fm.player_hpEffectImg = player.hp.trailing;
    fm.player_hp_Img = player.hp.actual;
    fm.player_hp_text = player.hp.text;
    fm.player_mp_EffectImg = player.mp.trailing;
    fm.player_mp_Img = player.mp.actual;
    fm.player_mp_text = player.mp.text;
    fm.player_Patk_text = player.patk;
    fm.player_Pdef_text = player.pdef;
    fm.player_Matk_text = player.matk;
    fm.player_Mdef_text = player.mdef;
    fm.player_Shield_text = player.shield;

    Side monster = buildSide(s, panel->entity, "怪物", 540);
    fm.monster_LvName_text = monster.lvName;
    fm.monster_hpEffectImg = monster.hp.trailing;
    fm.monster_hp_Img = monster.hp.actual;
    fm.monster_hp_text = monster.hp.text;
    fm.monster_mp_EffectImg = monster.mp.trailing;
    fm.monster_mp_Img = monster.mp.actual;
    fm.monster_mp_text = monster.mp.text;
    fm.monster_Patk_text = monster.patk;
    fm.monster_Pdef_text = monster.pdef;
    fm.monster_Matk_text = monster.matk;
    fm.monster_Mdef_text = monster.mdef;
    fm.monster_Shield_text = monster.shield;
    MakeSkillIconRow(s, panel->entity, "玩家技能栏", -540, -272, 420, 52)->side = SkillIconRow::Side::battlePlayer;
    MakeSkillIconRow(s, panel->entity, "怪物技能栏", 540, -272, 420, 52)->side = SkillIconRow::Side::battleMonster;
    MakeTalentIconRow(s, panel->entity, "玩家天赋栏", -430, -174, 150, 44)->side = TalentIconRow::Side::battlePlayer;
    MakeTalentIconRow(s, panel->entity, "怪物天赋栏", 600, -174, 240, 44)->side = TalentIconRow::Side::battleMonster;
    fm.怪物头像 = Box(s, panel->entity, "怪物头像", 215, 255, 100, 100, Color::Grey());
    fm.怪物头像->raycastTarget = false;

    // The log keeps every line of the battle; the view shows its newest lines.
    Image* logBack = Box(s, panel->entity, "战斗记录底", 0, -50, 540, 500, Color::Rgb(8, 8, 14, 220));
    logBack->raycastTarget = false;
    fm.fightMes = Label(s, logBack->entity, "战斗记录", "", 0, 0, 515, 480, 30, TextAnchor::LowerLeft);
    buildFeedback(s, refs, panel->entity, fm);
    panel->entity->SetActive(false);
}
