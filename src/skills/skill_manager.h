#pragma once
#include <string>
#include <vector>

#include "core/data_records.h"
#include "core/singleton.h"
#include "engine/component_link.h"

class SkillBase;

// One skill of a beaten monster, offered after the battle.
struct mon_skills {
    int skillId = 0;
    int skillLv = 0;
};

// Gives fighters their skills, finds them, and fires them: one cooldown timer
// per skill and side, counting only while a battle runs.
class SkillManager : public Manager<SkillManager> {
    COMPONENT(SkillManager)
public:
    static constexpr int kSkillCount = 20;

    Entity* 技能选择面板 = nullptr;
    Entity* Canves = nullptr;
    std::vector<Entity*> skill_Prefab_List;
    std::vector<Entity*> skill_Space_List;
    static constexpr const char* SKILL_SPACE_DATE = "skill_space.dat";

    float 玩家_灵魂烈焰计时器 = 0;
    float 玩家_禁魔计时器 = 0;
    float 玩家_腐败之种计时器 = 0;
    float 玩家_复苏之光计时器 = 0;
    float 玩家_碎盾重击计时器 = 0;
    float 玩家_圣盾守护计时器 = 0;
    float 玩家_圣光剑气计时器 = 0;
    float 玩家_火球术计时器 = 0;
    float 玩家_贯穿死棘之枪计时器 = 0;
    float 玩家_血爆计时器 = 0;
    float 玩家_防护屏障计时器 = 0;
    float 玩家_吸星大法计时器 = 0;
    float 玩家_冥想计时器 = 0;
    float 玩家_救赎之光计时器 = 0;
    float 玩家_爆裂魔法计时器 = 0;
    float 玩家_时光之术计时器 = 0;
    float 玩家_精神干扰计时器 = 0;
    float 玩家_吞噬者计时器 = 0;
    float 玩家_蓝霸服计时器 = 0;
    float 玩家_绝对防御计时器 = 0;

    float 怪物_灵魂烈焰计时器 = 0;
    float 怪物_禁魔计时器 = 0;
    float 怪物_腐败之种计时器 = 0;
    float 怪物_复苏之光计时器 = 0;
    float 怪物_碎盾重击计时器 = 0;
    float 怪物_圣盾守护计时器 = 0;
    float 怪物_圣光剑气计时器 = 0;
    float 怪物_火球术计时器 = 0;
    float 怪物_贯穿死棘之枪计时器 = 0;
    float 怪物_血爆计时器 = 0;
    float 怪物_防护屏障计时器 = 0;
    float 怪物_吸星大法计时器 = 0;
    float 怪物_冥想计时器 = 0;
    float 怪物_救赎之光计时器 = 0;
    float 怪物_爆裂魔法计时器 = 0;
    float 怪物_时光之术计时器 = 0;
    float 怪物_精神干扰计时器 = 0;
    float 怪物_吞噬者计时器 = 0;
    float 怪物_蓝霸服计时器 = 0;
    float 怪物_绝对防御计时器 = 0;

    void Awake() override { RegisterSingleton(); }
    void Start() override;
    // The firing loop.
    void Update() override;

    // No duplicate check: callers that must avoid one ask first.
    void AddSkill(Entity* mon, int id, int lv, Entity* skillGrid);
    Entity* findSkill(int skillID);
    // The template's skill itself.
    const SkillBase* findSkillTemplate(int skillID);
    bool FindSkillBaseByName(const std::string& name, Entity* mon);
    Entity* FindSkillEntityByName(const std::string& name, Entity* mon);
    bool FindSkillBaseById(int id, Entity* mon);
    Entity* FindSkillEntityById(int id, Entity* mon);
    bool FindSameSkillById(int ID, Entity* mon);
    // Finds only; the caller destroys the entity.
    Entity* DestorySkillGridByName(const std::string& name, Entity* mon);
    std::vector<mon_skills> FindMonSkillIdLv(Entity* monster);
    bool 验证释放技能是否满足(Entity* mon, SkillBase* skillBase);
    void 减少技能消耗(Entity* mon, SkillBase* skillBase);
    float GetSkillCoolTime(const std::string& name);
    void 重置所有技能冷却时间();
    // Add `time` to nineteen timers of one side: all but its 时光之术 timer.
    void reduecePlayerSkillTime(float time);
    void redueceMonsterSkillTime(float time);

    SkillDataList SaveSkillSpaceData();
    void SaveSkillSpace();
    void loadSkillSpace();
    void DataToSkillSapce(const SkillDataList& dataList);
    void delectSkillJson();

    void 玩家_灵魂烈焰_0();
    void 玩家_禁魔_1();
    void 玩家_腐败之种_2();
    void 玩家_复苏之光_3();
    void 玩家_碎盾重击_4();
    void 玩家_圣盾守护_5();
    void 玩家_火球术_6();
    void 玩家_圣光剑气_7();
    void 玩家_贯穿死棘之枪_8();
    void 玩家_血爆_9();
    void 玩家_防护屏障_10();
    void 玩家_吸星大法_11();
    void 玩家_冥想_12();
    void 玩家_救赎之光_13();
    void 玩家_爆裂魔法_14();
    void 玩家_时光之术_15();
    void 玩家_精神干扰_16();
    void 玩家_吞噬者_17();
    void 玩家_蓝霸服_18();
    void 玩家_绝对防御_19();

    void 怪物_灵魂烈焰_0();
    void 怪物_禁魔_1();
    void 怪物_腐败之种_2();
    void 怪物_复苏之光_3();
    void 怪物_碎盾重击_4();
    void 怪物_圣盾守护_5();
    void 怪物_火球术_6();
    void 怪物_圣光剑气_7();
    void 怪物_贯穿死棘之枪_8();
    void 怪物_血爆_9();
    void 怪物_防护屏障_10();
    void 怪物_吸星大法_11();
    void 怪物_冥想_12();
    void 怪物_救赎之光_13();
    void 怪物_爆裂魔法_14();
    void 怪物_时光之术_15();
    void 怪物_精神干扰_16();
    void 怪物_吞噬者_17();
    void 怪物_蓝霸服_18();
    void 怪物_绝对防御_19();

    // The registry: the name of skill `id`, or empty.
    static const char* SkillNameOf(int id);
    // Side timer of skill `id` (0..19), for the firing loop, the dump and tests.
    float& PlayerTimer(int id);
    float& MonsterTimer(int id);
    // The release function of skill `id` for one side, as the firing loop calls it.
    void ReleaseById(int id, bool playerSide);
    // Reads the cool times again, after the table changed (tests).
    void RefreshCoolTimes();

    void Reflect(FieldVisitor& v) override;

private:
    // The table's cool times, by id: the table never changes after loading.
    float coolTimes_[kSkillCount] = {};
    bool coolTimesRead_ = false;
    // Each template's skill, by its place in the list: a load asks for hundreds.
    std::vector<ComponentLink<SkillBase>> templateSkills_;
    template <class T>
    void release(const char* name, bool playerCasts, void (T::*fn)(Entity*, Entity*));
};
