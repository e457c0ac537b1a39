#pragma once
#include <string>
#include <vector>

#include "core/data_records.h"
#include "core/singleton.h"
#include "combat/fight_unit.h"
#include "engine/component_link.h"
#include "engine/entity.h"
#include "talents/talent_base.h"

// The one registry of talents: templates, instances on fighters, gene pieces
// paid into the mimic space, and the mimic space's file.
class TalentManager : public Manager<TalentManager> {
    COMPONENT(TalentManager)
public:
    std::vector<Entity*> talent_Prefab_List;
    std::vector<Entity*> talent_Space_List;
    static constexpr const char* TALENT_SPACE_DATE = "talent_space.dat";

    void Awake() override { RegisterSingleton(); }

    Entity* findTalent(int talentID);
    // The template's talent itself.
    TalentBase* findTalentTemplate(int talentID);
    // No duplicate check; an id without a template adds nothing.
    void AddTalent(Entity* mon, int id, int lv, Entity* Grid);
    bool FindTalentBaseByName(const std::string& name, Entity* mon);
    Entity* FindTalentEntityByName(const std::string& name, Entity* mon);
    // Finds only; the caller destroys the entity and takes the talent out of the list.
    Entity* DestoryTalentGridByName(const std::string& name, Entity* mon);
    // The talent component of type T named `name` on `mon`, or none.
    // Walks the fighter's list itself: the battle code asks every frame.
    template <class T>
    static T* FindTalent(const std::string& name, const FightUnit* f) {
        if (f)
            for (TalentBase* t : f->mon_talent_list)
                if (t && t->talentName == name) return ComponentCast<T>(t);
        return nullptr;
    }
    template <class T>
    T* FindTalent(const std::string& name, Entity* mon) {
        return FindTalent<T>(name, mon && !mon->destroyed ? mon->GetComponent<FightUnit>() : nullptr);
    }

    void GetTalentPieceById(int monId, int monLv);
    void findTalentSpaceAddCount(int talentID, int pieceCount);
    void GetTalentPieceByCdk(int count);
    void findTalentSpaceAddCountByCdk(int talentID, int pieceCount);
    void 转化多余的碎片();

    TalentDataList SaveTlentSpaceData();
    void SaveTalentSpace();
    void loadTalentSpace();
    void DataTotalentSapce(const TalentDataList& dataList);

    void Reflect(FieldVisitor& v) override;

private:
    TalentBase* spaceEntry(int talentID);
    std::vector<ComponentLink<TalentBase>> templateTalents_;  // by place in the template list
};
