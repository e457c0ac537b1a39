/*
 * Manages buffs as entities copied from the templates in buff_prefab and listed in each fighter's
 * mon_buff_list. The name is the key: adding a buff the fighter already carries lengthens it
 * instead of making a second one.
 */
#include "combat/buff_manager.h"

#include "combat/buff_base.h"
#include "combat/fight_unit.h"
#include "engine/log.h"

namespace {
FightUnit* fighterOf(const Entity* e) { return e ? e->GetComponent<FightUnit>() : nullptr; }
// A list may still hold entities already marked destroyed; they count as no buff.
BuffBase* buffOf(const Entity* e) { return e && !e->destroyed ? e->GetComponent<BuffBase>() : nullptr; }
}  // namespace

void BuffManager::AddBuffByName(const std::string& buff_name, Entity* monster, float time) {
    auto* fighter = fighterOf(monster);
    if (!fighter) return;
    for (Entity* tmpl : buff_prefab) {
        auto* b = tmpl ? tmpl->GetComponent<BuffBase>() : nullptr;
        if (!b || b->buffName != buff_name) continue;
        // Only the time grows: 3 seconds left plus 5 gives 8. The template is looked up first, so
        // a name without one is logged and changes nothing.
        if (FindBuffByName(buff_name, monster)) {
            FindBuffBaseAddTime(buff_name, monster, time);
            return;
        }
        Entity* inst = scene().Instantiate(tmpl, monster->position());
        fighter->mon_buff_list.push_back(inst);
        auto* buff = inst->GetComponent<BuffBase>();
        buff->buffTime = time;
        buff->PiontMonster = monster;
        return;
    }
    Log::Debug("没有名为 " + buff_name + " 的状态模板");
}

bool BuffManager::FindBuffByName(const std::string& buff_name, const Entity* monster) const {
    auto* fighter = fighterOf(monster);
    if (!fighter) return false;
    for (Entity* e : fighter->mon_buff_list)
        if (auto* b = buffOf(e); b && b->buffName == buff_name) return true;
    return false;
}

void BuffManager::FindBuffBaseAddTime(const std::string& buff_name, Entity* monster, float add_time) {
    auto* fighter = fighterOf(monster);
    if (!fighter) return;
    for (Entity* e : fighter->mon_buff_list)
        if (auto* b = buffOf(e); b && b->buffName == buff_name) {
            b->buffTime += add_time;
            return;
        }
}

void BuffManager::clearAllDebuff(Entity* monster) {
    auto* fighter = fighterOf(monster);
    if (!fighter) return;
    // Building a new list avoids erasing from the one being walked.
    std::vector<Entity*> kept;
    for (Entity* e : fighter->mon_buff_list) {
        auto* b = buffOf(e);
        if (b && b->buffType == "减益") scene().Destroy(e);
        else kept.push_back(e);
    }
    fighter->mon_buff_list = std::move(kept);
}

// Works without a BuffManager instance by using each entity's own scene. It bypasses
// BuffBase::expire, so closing effects such as the kill by "寄生" do not happen.
void BuffManager::ClearBuffsOf(Entity* monster) {
    auto* fighter = fighterOf(monster);
    if (!fighter) return;
    for (Entity* e : fighter->mon_buff_list)
        if (e && !e->destroyed) e->scene->Destroy(e);
    fighter->mon_buff_list.clear();
}
