#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"

using namespace layout;

// The idle-hunting buttons (only one shows at a time) and the player's level label.
void BuildUnitContent(Scene& s, MainSceneRefs& refs) {
    auto* monsters = refs.managers->GetComponent<MonsterManager>();
    if (monsters) {
        Button* start = ControlButton(s, refs, screen_layout::kIdleSlot, "开始挂机按钮", "开始挂机", "开始挂机",
                                      [monsters] { monsters->开始挂机(); }, Color::Rgb(60, 130, 90));
        Button* stop = ControlButton(s, refs, screen_layout::kIdleSlot, "停止挂机按钮", "停止挂机", "停止挂机",
                                     [monsters] { monsters->停止挂机(); }, Color::Rgb(150, 70, 60));
        stop->entity->SetActive(false);
        monsters->开始挂机按钮 = start->entity;
        monsters->停止挂机按钮 = stop->entity;
    }

    auto* player = refs.player ? refs.player->GetComponent<PlayerUnit>() : nullptr;
    if (player) {
        Entity* label = s.CreateEntity("标签", refs.player);
        // Across its foot, as on the monsters: above its head it would cover the next cell up.
        label->localPosition = {0, -0.32f, 0};
        label->AddComponent<Canvas>()->sortingOrder = 1;
        label->AddComponent<RectTransform>()->sizeDelta = {120, 36};
        Entity* lv = Stretch(s, label, "等级");
        auto* text = lv->AddComponent<Text>();
        text->fontSize = 24;
        text->bestFit = true;
        player->lv_text = text;
    }
}
