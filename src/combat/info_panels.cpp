#include "combat/info_panels.h"

#include "engine/entity.h"
#include "ui/ui_manager.h"

void ShowMonsterUI::close_panel() {
    if (怪物信息面板) 怪物信息面板->SetActive(false);
    if (UIManager::instance) UIManager::instance->is_open = false;
}
