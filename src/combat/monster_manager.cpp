#include "combat/monster_manager.h"

#include "core/save_load_manager.h"

MonData MonsterManager::findMonsterData(int m_id) {
    if (SaveLoadManager::instance)
        for (const auto& row : SaveLoadManager::instance->monDataList.data_list)
            if (row.monID == m_id) return row;
    return MonData{};
}
