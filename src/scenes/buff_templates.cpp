#include "combat/buff_base.h"
#include "combat/buff_manager.h"
#include "scenes/main_scene_parts.h"

// One template per buff the game looks up by name; the ids are their rows in the buff table.
void BuildBuffTemplates(Scene& s, BuffManager& buffs) {
    static const char* names[] = {"燃烧", "震慑", "时间暂停", "沉默", "复苏", "腐败",
                                  "坚盾", "碎盾", "冥想", "回溯", "寄生"};
    int id = 0;
    for (const char* name : names) {
        Entity* t = s.CreateTemplate(name);
        auto* b = t->AddComponent<BuffBase>();
        b->buffID = id++;
        b->buffName = name;
        buffs.buff_prefab.push_back(t);
    }
}
