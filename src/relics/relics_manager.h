#pragma once
#include <string>
#include <vector>

#include "combat/fight_unit.h"
#include "core/singleton.h"
#include "engine/component_link.h"
#include "engine/entity.h"
#include "relics/relics_base.h"

// The one registry of relics: templates, instances on fighters, their display
// copies in the top row, and the battle-start release of a fighter's relics.
class RelicsManager : public Manager<RelicsManager> {
    COMPONENT(RelicsManager)
public:
    Entity* 屏幕上方遗物显示网格 = nullptr;
    std::vector<Entity*> relics_Prefab_List;

    void Awake() override { RegisterSingleton(); }

    bool findRelicsByName(const std::string& relicsname, Entity* haveRelicsMonster);
    Entity* findRelicsEntityByName(const std::string& relicsName, Entity* haveRelicsMonster);
    Entity* findRelicsEntityByIDRelease(int relicsId, Entity* haveRelicsMonster);
    Entity* findRelicsById(int id);
    // The template's relic itself, without the message for a missing one.
    const RelicsBase* findRelicsTemplate(int id);
    std::string getRelicsNameById(int relicsId);
    // No duplicate check; an id without a template adds nothing.
    void AddRelics(int id, Entity* mon);
    void AddRelicsAndLv(int id, Entity* mon, int relcisLv);
    void releaseRelics(int relicsId, Entity* haveRelicsMonster, Entity* damageMonster);
    void releaseAllRelics(Entity* haveRelicsMonster, Entity* damageMonster);
    // Raises a relic `owner` holds by `by` levels; a player's copy in the top row
    // is a separate instance and is raised with it, so row and popup show the level.
    void RaiseLevel(FightUnit* owner, RelicsBase* held, int by);

    // The relic component of type T named `name` on the fighter, or none. Walks the
    // list itself and writes nothing: the units ask every frame.
    template <class T = RelicsBase>
    static T* Held(const std::string& name, const FightUnit* f) {
        if (f)
            for (Entity* e : f->mon_relics_list)
                if (auto* r = e && !e->destroyed ? e->GetComponent<RelicsBase>() : nullptr; r && r->relicsName == name)
                    return ComponentCast<T>(r);
        return nullptr;
    }
    // Whether the fighter holds a relic of that name; false without a relic manager.
    static bool Holds(const FightUnit* f, const std::string& name) { return instance && Held(name, f); }

    void Reflect(FieldVisitor& v) override;

private:
    Entity* give(int id, Entity* mon, const int* lv);
    std::vector<ComponentLink<RelicsBase>> templateRelics_;  // by place in the template list
};
