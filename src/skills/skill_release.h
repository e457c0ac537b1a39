#pragma once
// The shared steps of every skill release: cost, amounts, states, messages
// and the branch by damage type. Used by the skill classes only.
#include <functional>
#include <optional>
#include <string>

class Entity;
class FightUnit;
class SkillBase;

namespace skill_release {

// How a damage branch reports its hit.
enum class Hit { MagicPlain, MagicColoured, Physical, True };

struct Cast {
    SkillBase* skill = nullptr;
    Entity* casterEntity = nullptr;
    Entity* targetEntity = nullptr;
    FightUnit* caster = nullptr;
    FightUnit* target = nullptr;
    bool byPlayer = false;     // told by the caster's tag
    std::string monsterName;   // always the battle's monster
    int lv = 0;
    float bd = 0;

    float Ap() const;  // caster's physical attack with its bonus
    float Am() const;  // caster's magic attack with its bonus
    float MaxHp() const;
};

// Cost check and payment. Nothing when a fighter is missing or the cost is not
// met; the player is told, a monster fails silently.
std::optional<Cast> Begin(SkillBase& skill, Entity* caster, Entity* target);

// The amount formulas: (i) takes whole tenths of the level, (f) the real tenth.
float P_i(const Cast& c);
float P_f(const Cast& c);
float M_i(const Cast& c);
float M_f(const Cast& c);
float H_i(const Cast& c);
float H_f(const Cast& c);
float T_i(const Cast& c);

// One amount per damage type and what the message shows for it.
struct Amounts {
    float physical = 0, magic = 0, trueDamage = 0;
    float shownPhysical = 0, shownMagic = 0, shownTrue = 0;
};

// Extras of a skill: after its magic or true damage, and its own "无" effect.
struct Branches {
    std::function<void()> afterMagic = nullptr;
    std::function<void()> afterTrue = nullptr;
    std::function<void()> none = nullptr;
};

void AddState(const Cast& c, const char* buffName, bool onCaster, float seconds);
// The branch by the skill's type; an unknown type runs none.
void Strike(const Cast& c, const Amounts& a, Hit magicForm, const Branches& b = {});

// Battle messages in the caster's form.
void Say(const Cast& c, const std::string& monsterForm, const std::string& playerForm);
void StateMessage(const Cast& c, const std::string& state, bool onCaster);
// The big banner of the caster's side.
void CallOut(const Cast& c, const std::string& text);

}  // namespace skill_release
