#pragma once
#include <string>
#include <vector>

#include "core/data_records.h"
#include "core/singleton.h"

// Knows the live monsters of the floor and finds monster kinds.
class MonsterManager : public Manager<MonsterManager> {
    COMPONENT(MonsterManager)
public:
    bool is_begin = false;
    std::vector<Entity*> live_mon_List;
    static constexpr const char* LIVE_MONSTER = "liveMonster.dat";
    std::vector<Entity*> mom_Prefab;

    void Awake() override { RegisterSingleton(); }

    // The first table row of the kind, or a blank record.
    static MonData findMonsterData(int m_id);

    void Reflect(FieldVisitor& v) override {
        FIELD(is_begin);
        FIELD(live_mon_List);
    }
};
