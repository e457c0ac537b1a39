#pragma once
#include <string>
#include <vector>

#include "core/data_records.h"
#include "core/singleton.h"
#include "engine/nearby_boxes.h"
#include "engine/scheduler.h"

// Save record of the floor's live monsters ("liveMonster.dat").
struct LiveMon : Reflectable {
    std::vector<MonData> live_mon;
    void Reflect(FieldVisitor& v) override { FIELD(live_mon); }
};

// Knows the live monsters of the floor, finds monster kinds, and carries idle hunting.
class MonsterManager : public Manager<MonsterManager> {
    COMPONENT(MonsterManager)
public:
    bool is_begin = false;
    std::vector<Entity*> live_mon_List;
    static constexpr const char* LIVE_MONSTER = "liveMonster.dat";
    std::vector<Entity*> mom_Prefab;
    Entity* playerTransform = nullptr;
    Entity* 开始挂机按钮 = nullptr;
    Entity* 停止挂机按钮 = nullptr;
    NearbyBoxes nearMonsters;  // the near-player switch, redone only on movement

    void Awake() override { RegisterSingleton(); }
    void Update() override;

    // Idle hunting.
    void 开始挂机();
    // Hunting, or going down a floor to hunt again in a moment.
    bool 挂机中() const { return is_begin || 下楼后重新挂机_; }
    void 停止挂机();
    // At a game over: hunting stops, so a revival or a load does not fight the same battle again.
    void 倒下时停止挂机();
    // The last floor cleared by hand without its demon king: says once how to summon it.
    void 提示召唤魔王();
    void 召唤缺席的魔王();
    Routine 挂机逻辑();
    void 延迟下楼重新挂机();
    void 关闭所有怪物信息面板();

    Entity* findMonByRobotLv(int robotLv);
    bool lock_live();
    // The first table row of the kind, or a blank record.
    static MonData findMonsterData(int m_id);
    Entity* findMonPrefab(int monID);
    int findMonCountById(int monId);
    void 清理全部怪物();
    void destroyAllMon();
    void 赋予怪物生命值();
    void save_Monster_Data();
    void load_Monster_Data();
    void delectMonsterJson();
    LiveMon liveMonDate();
    void DataToLiveMonster(const LiveMon& liveMon);
    // As the player's, except that restored relics stay off the top-of-screen grid.
    TalentIdLvList 怪物天赋转化为可存储数据(Entity* mon);
    SkillIdLvList 怪物技能转化为可存储数据(Entity* mon);
    RelicsDataList 怪物遗物转化为可存储数据(Entity* mon);
    void 可存储数据转化为怪物天赋预制体(Entity* mon, const TalentIdLvList& list);
    void 可存储数据转化为怪物技能预制体(Entity* mon, const SkillIdLvList& list);
    void 可存储数据转化为怪物遗物预制体(Entity* mon, const RelicsDataList& list);

    void Reflect(FieldVisitor& v) override;

private:
    int idleRoutine_ = 0;
    bool 召唤提示已显示_ = false;
    bool 下楼后重新挂机_ = false;
    // The last load's record, kept for its room (a save holds every fighter).
    LiveMon loaded_;
};
