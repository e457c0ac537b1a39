#pragma once
#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "combat/fight_unit.h"
#include "engine/component.h"
#include "engine/component_link.h"
#include "engine/entity.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

class FightUnit;

// What a unit's details texts last showed; each text is formatted only when
// its own values change.
struct DetailsShown {
    ShownValues<Text*, int, std::string> lvName;
    ShownValues<Text*, float, float> hp, mp, exp;
    ShownValues<Text*, float> patk, pdef, matk, mdef;
    // A bar whose trailing part has caught up stays as it is until its values change.
    struct Bar {
        ShownValues<Image*, Image*, float, float> inputs;
        bool settled = false;
    };
    Bar hpBar, mpBar, expBar;
};

// A component's unit, looked up once per entity instead of every frame.
struct FighterLink {
    Entity* of = nullptr;
    FightUnit* unit = nullptr;
    const Component* asComponent = nullptr;  // the same object, checked here without FightUnit's definition
    // Inline: every panel asks every frame.
    FightUnit* get(Entity* e) {
        if (!e || e->destroyed) return nullptr;
        if (e != of || !unit || asComponent->removed) return lookUp(e);
        return unit;
    }
    FightUnit* lookUp(Entity* e);
};

// The player's status bar, always on screen.
class PlayerInfo : public Component {
    COMPONENT(PlayerInfo)
public:
    Entity* Player = nullptr;
    Text* player_LvName_text = nullptr;
    Image* player_hpEffectImg = nullptr;
    Image* player_hp_Img = nullptr;
    Text* player_hp_text = nullptr;
    Image* player_mp_EffectImg = nullptr;
    Image* player_mp_Img = nullptr;
    Text* player_mp_text = nullptr;
    Image* player_exp_EffectImg = nullptr;
    Image* player_exp_Img = nullptr;
    Text* player_exp_text = nullptr;
    Text* player_Patk_text = nullptr;
    Text* player_Pdef_text = nullptr;
    Text* player_Matk_text = nullptr;
    Text* player_Mdef_text = nullptr;
    Text* Player_Gemstone = nullptr;
    Text* Player_Pos = nullptr;
    Text* Player_难度显示 = nullptr;
    std::string 地图信息;

    void Awake() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

private:
    FighterLink fighter_;
    DetailsShown shown_;
    ShownValues<Text*, int> lv_, gemstone_;
    ShownValues<Text*, int, float, float> pos_;
    ShownValues<int, int, size_t> mapInfo_;
};

// The player's details panel, sliding in and out.
class ShowPlayerUI : public Component {
    COMPONENT(ShowPlayerUI)
public:
    Entity* Player = nullptr;
    Entity* 怪物信息面板 = nullptr;
    Vec2 怪物信息面板位置;
    Text* player_LvName_text = nullptr;
    Image* player_hpEffectImg = nullptr;
    Image* player_hp_Img = nullptr;
    Text* player_hp_text = nullptr;
    Image* player_mp_EffectImg = nullptr;
    Image* player_mp_Img = nullptr;
    Text* player_mp_text = nullptr;
    Image* player_exp_EffectImg = nullptr;
    Image* player_exp_Img = nullptr;
    Text* player_exp_text = nullptr;
    Text* player_Patk_text = nullptr;
    Text* player_Pdef_text = nullptr;
    Text* player_Matk_text = nullptr;
    Text* player_Mdef_text = nullptr;

    void Start() override;
    void Update() override;
    void showPlayerInfo();
    void close_panel();
    void Reflect(FieldVisitor& v) override;

private:
    FighterLink fighter_;
    DetailsShown shown_;
};

// A monster's info panel, opened by touching the monster.
class ShowMonsterUI : public Component {
    COMPONENT(ShowMonsterUI)
public:
    Entity* Monster = nullptr;
    Entity* 怪物信息面板 = nullptr;
    Text* monster_LvName_text = nullptr;
    Image* monster_png = nullptr;
    Image* monster_hpEffectImg = nullptr;
    Image* monster_hp_Img = nullptr;
    Text* monster_hp_text = nullptr;
    Image* monster_mp_EffectImg = nullptr;
    Image* monster_mp_Img = nullptr;
    Text* monster_mp_text = nullptr;
    Image* monster_exp_EffectImg = nullptr;
    Image* monster_exp_Img = nullptr;
    Text* monster_exp_text = nullptr;
    Text* monster_Patk_text = nullptr;
    Text* monster_Pdef_text = nullptr;
    Text* monster_Matk_text = nullptr;
    Text* monster_Mdef_text = nullptr;
    Entity* 挑战魔王按钮 = nullptr;
    Entity* 开始战斗按钮 = nullptr;

    // Every monster has its own panel on the screen: the frame is made when the
    // monster is created, the contents when it first appears on a floor.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnDestroy() override;
    void close_panel();
    void 查看魔王信息按钮();
    void 挑战魔王();
    void Reflect(FieldVisitor& v) override;

    // A monster going back to its pool lends its panel's contents to the next
    // monster that needs a set, and takes one back (as it left it) when it
    // comes out again: the sets never outnumber the monsters out at once.
    void LendPanelContents();
    void TakePanelContents() { fillPanel(); }
    // Both at once for a monster that stays out: lent and taken straight back,
    // its set comes back to its own panel, so only what taking one resets is done.
    void LendAndTakeBack();
    // While one lives, LendAndTakeBack looks up the panels' layer and its prototype
    // once for all monsters: a load's pass over the monsters that stay moves neither.
    class LayerOnce {
    public:
        LayerOnce() { ++depth_; }
        ~LayerOnce();
        LayerOnce(const LayerOnce&) = delete;
        LayerOnce& operator=(const LayerOnce&) = delete;
    };

    // A closed panel whose bars have caught up rests out of the run list. Its
    // monster's step, just before its own, asks this every frame: the panel
    // wakes when it opens, its monster's values change, or a part it keeps in
    // order needs it (its bars' images change only in its own methods, which
    // wake it). `gameOver`: whether the battle is lost, when the life shown
    // may differ from the life. Whether it still rests. Inline: every monster,
    // every frame.
    bool StillResting(const FightUnit& u, bool gameOver) {
        if (!resting) return false;
        auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
        uint32_t differ = (bits(gameOver ? u.ShownHp() : u.Hp) ^ restValues_[0]) | (bits(u.MaxHp) ^ restValues_[1]) |
                          (bits(u.Mp) ^ restValues_[2]) | (bits(u.MaxMp) ^ restValues_[3]) |
                          (bits(u.Exp) ^ restValues_[4]) | (bits(u.needExp) ^ restValues_[5]);
        if (!differ && Monster == entity && !(怪物信息面板 && 怪物信息面板->activeSelf) &&
            !(selectedRing_ && selectedRing_->activeSelf) && !(挑战魔王按钮 && 挑战魔王按钮->activeSelf && challengeToHide()))
            return true;
        wake();
        return false;
    }

private:
    // Puts the panel back into the run list; whatever gives it work calls it.
    void wake();
    // Rests when this frame's step found nothing to do and its monster's step will ask.
    void restIfIdle(FightUnit& unit);
    bool challengeToHide() const;
    void fillPanel();
    // The panel's contents as this monster leaves them, for when it takes a set again.
    void keepOwn();
    // The portrait as the monster's own picture.
    void showPortrait(Entity* frame);
    bool takeSpare(Entity* frame, Entity* layer, Entity* proto);
    // The layer at its path if it holds the prototype, else null; once per LayerOnce.
    Entity* layerWithPrototype();
    static inline int depth_ = 0;
    static inline bool found_ = false;
    static inline Scene* foundIn_ = nullptr;
    static inline Entity* foundLayer_ = nullptr;
    ComponentLink<Image> portrait_;
    ComponentLink<SpriteRenderer> ownPicture_;
    // What of the contents is this monster's own: the buttons shown and the bars.
    struct Kept {
        bool known = false;
        bool start = false, challenge = false;
        float fill[6] = {};
    };
    Kept kept_;
    // The texts, while the panel is on screen; the bars always, as they trail.
    void refresh(bool texts, bool bars);
    std::weak_ptr<bool> panelLife_;
    Entity* selectedRing_ = nullptr;  // shown while the panel is open
    FighterLink fighter_;
    DetailsShown shown_;
    // A closed panel's bars, as last stepped: with these unchanged and every bar
    // caught up there is nothing to step.
    ShownValues<Image*, Image*, Image*, Image*, Image*, Image*, float, float, float, float, float, float> closedBars_;
    uint32_t restValues_[6] = {};  // the values the bars showed when it went to rest, by their bits
};

// Lent contents of monster info panels, on the panels' layer.
class InfoPanelSpares : public Component {
    COMPONENT(InfoPanelSpares)
public:
    std::vector<Entity*> filled;  // holders with a set of contents
    std::vector<Entity*> empty;   // holders to use again
};

// One entry of the dungeon pillar panel, pointing at one demon king.
class 历任魔王 : public Component {
    COMPONENT(历任魔王)
public:
    Entity* 魔王 = nullptr;
    void 查看魔王详情();
    void Reflect(FieldVisitor& v) override { FIELD(魔王); }
};
