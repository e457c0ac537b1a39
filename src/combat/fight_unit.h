#pragma once
#include <string>
#include <vector>

#include "combat/fight_hooks.h"
#include "engine/component.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

struct MonData;

// A counted list is saved, loaded and dumped as its vector; a visit counts as a change.
inline void ReflectField(FieldVisitor& v, const char* n, fight_hooks::CountedList& list) {
    ReflectField(v, n, list.edit());
}
class TalentBase;
class SkillBase;

// The fighter: stats, battle-time bonuses, shield, and the one damage model.
// Every change of life, mana and shield goes through these operations.
class FightUnit : public Component {
public:
    int ID = 0;
    std::string Name;
    int LV = 0;
    float Hp = 0;
    float MaxHp = 0;
    float Mp = 0;
    float MaxMp = 0;
    float PhysicalAtk = 0;
    float PhysicalDef = 0;
    float MagicAtk = 0;
    float MagicDef = 0;
    float Exp = 0;
    float needExp = 0;
    int DropExp = 0;
    std::string isLock;
    Entity* talentGird = nullptr;
    Entity* skillGird = nullptr;
    Entity* relicsGird = nullptr;
    std::vector<TalentBase*> mon_talent_list;
    std::vector<SkillBase*> mon_skill_list;
    fight_hooks::CountedList mon_relics_list;  // counts its changes: the relics' frame hook asks every frame
    std::vector<Entity*> mon_buff_list;
    float ExtraAtkSpeed = 0;
    float ExtraPhysicalAtk = 0;
    float ExtraPhysicalDef = 0;
    float ExtraMagicAtk = 0;
    float ExtraMagicDef = 0;
    float MonShield = 0;
    Text* lv_text = nullptr;  // the level label over the fighter, if any
    // The clocks and once-a-battle marks the fight hooks keep on this fighter.
    fight_hooks::Clocks hookClocks;
    // What the relics' frame hook found in mon_relics_list.
    fight_hooks::ListMemo relicsMemo;

    virtual void monsterGetData(int monster_id);
    virtual void 承受普通攻击(Entity* go);
    virtual float ReplyHpValue(float addhp);
    virtual void ReplyHp(float addhp);
    virtual float ReplyMpValue(float addmp);
    virtual void ReplyMp(float addmp);
    virtual float takePhysicalDamageValue(float physicalAtk);
    virtual void takePhysicalDamage(float physicalAtk);
    virtual float takeMagicDamageValue(float magicAtk);
    virtual void takeMagicDamage(float magicAtk);
    virtual float takeTrueDamageValue(float TrueAtk);
    virtual void takeTrueDamage(float TrueAtk);
    virtual float GetShieldValue(float shield);
    virtual void GetShield(float shield);
    virtual float ReduceMpValue(float reduce_mp);
    virtual void ReduceMp(float reduce_mp);

    // Stats, needExp, DropExp and lock mark from a table row at the current level.
    void ApplyRow(const MonData& row);
    // Experience needed for the next level at level L.
    static float NeedExpAt(int L);
    bool IsPlayerSide() const;
    void ClearBuff();
    // The life the bars and texts show: a slime lying dead shows none, though its
    // regeneration goes on under the game over.
    float ShownHp() const;

    void Reflect(FieldVisitor& v) override;

protected:
    bool hasBuff(const char* name) const;
    // The owners' per-frame steps. The timers keep counting at full life and
    // mana, so the first step after a loss comes at once.
    // Inline: every fighter, every frame, and nearly always nothing is due.
    void regenerateStep(float& lifeTimer, float& manaTimer, float lifeAmount, float dt) {
        lifeTimer += dt;
        manaTimer += dt;
        if ((lifeTimer >= 1 && Hp < MaxHp) || (manaTimer >= 1 && Mp < MaxMp))
            regenerateDue(lifeTimer, manaTimer, lifeAmount);
    }
    // Burning costs ⟦1 % of MaxHp⟧ each full second.
    void burnStep(float& timer, float dt);
    // Shared steps of physical and magic hits; `apply` false for the preview.
    float defendedHit(float x, float defence, bool apply);
    // Writes the level label when the level changed.
    void showLevel() {
        if (lv_text && lvShown_.Changed(lv_text, LV)) writeLevel();
    }
    // The fighter on the other side of the battle; looked up once per opponent, not every frame.
    FightUnit* opponent(Entity* e);

private:
    void regenerateDue(float& lifeTimer, float& manaTimer, float lifeAmount);
    void writeLevel();
    ShownValues<Text*, int> lvShown_;
    Entity* opponentOf_ = nullptr;
    FightUnit* opponent_ = nullptr;
};
