#pragma once

class Entity;
class FightUnit;

// The monsters' pools belong to the map; the battle takes a monster out and
// puts it back through this, and the map installs where the live pools are.
class MonsterPools {
public:
    virtual Entity* SpawnMonster(int monsterID) = 0;
    virtual void KillMonster(int monsterID, Entity* monster) = 0;
    // Leaves a monster that is out on the floor (the unit's entity, of the unit's
    // kind) as putting it back and taking it out again would, but for its talents,
    // skills and relics (a load refits those); false, and nothing done, when it is
    // not out of its pool.
    virtual bool KeepOut(FightUnit& unit) = 0;

    // Null while there are no pools.
    static inline MonsterPools* (*live)() = nullptr;
    static MonsterPools* Live() { return live ? live() : nullptr; }

protected:
    ~MonsterPools() = default;
};
