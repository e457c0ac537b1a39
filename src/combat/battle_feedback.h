#pragma once
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/ui.h"

class FightUnit;

enum class HitKind { Physical, Magic, True, Heal };

// One floating text: climbs and fades over its life, then switches itself off
// so its pool can hand it out again.
class FloatingText : public Component {
    COMPONENT(FloatingText)
public:
    float life = 0.9f;  // seconds on screen
    float rise = 80;    // canvas units it climbs over its life
    float age = 0;
    Vec2 from;
    void Play(const std::string& text, Color colour, Vec2 at);
    void Update() override;
    bool Playing() const;

private:
    // Looked up once per entity (a copy points at its template's until then).
    const Entity* partsOf_ = nullptr;
    RectTransform* rt_ = nullptr;
    CanvasGroup* group_ = nullptr;
};

// How a battle feels: a flash on the portrait when the monster is hit, floating
// numbers beside the log (red physical, blue magic, white true damage, green
// healing), and marks over the map for a kill and a level-up. It only shows
// what the fighters' own operations report; it changes no number and no message.
class BattleFeedback : public Manager<BattleFeedback> {
    COMPONENT(BattleFeedback)
public:
    Entity* numberParent = nullptr;  // in the battle panel, centred on the log
    Entity* markParent = nullptr;    // over the map
    Entity* numberPrefab = nullptr;  // templates carrying Text, CanvasGroup and FloatingText
    Entity* markPrefab = nullptr;
    Image* monsterFlash = nullptr;   // over the monster portrait
    int numberPoolSize = 10;
    int markPoolSize = 4;
    Vec2 monsterSide{320, 110};  // where numbers start, in the number parent
    Vec2 playerSide{-320, 110};
    float markSpacing = 80;
    float flashTime = 0.18f;

    void Awake() override { RegisterSingleton(); }
    void Start() override;
    void Update() override;

    // Reports from the fighters; each does nothing without a scene's instance.
    static void Hit(const FightUnit& target, HitKind kind, float amount);
    static void Kill(const FightUnit& monster);
    static void LevelUp(int lv);

    const std::vector<FloatingText*>& numbers() const { return numbers_; }
    const std::vector<FloatingText*>& marks() const { return marks_; }

private:
    void fill(std::vector<FloatingText*>& pool, Entity* prefab, Entity* parent, int size);
    // A free item, else the oldest one playing.
    FloatingText* take(std::vector<FloatingText*>& pool);
    FloatingText* mark(const std::string& text, Color colour);
    std::vector<FloatingText*> numbers_;
    std::vector<FloatingText*> marks_;
    FloatingText* levelMark_ = nullptr;  // the level-up mark while it plays
    float flashLeft_ = 0;
    int stagger_ = 0;
};
