/*
 * Builds one icon from three nested entities: the picture and button, a dark corner on it, and the
 * level text filling that corner. The caller supplies picture, level and click handler.
 */
#include "ui/icon_slot.h"

#include "engine/scene.h"
#include "engine/ui.h"

Entity* MakeIconSlot(Scene& s, Entity* row, const std::string& name, const std::string& operation, float size) {
    Entity* icon = s.CreateEntity(name, row);
    icon->AddComponent<RectTransform>()->sizeDelta = {size, size};
    auto* img = icon->AddComponent<Image>();
    img->color = Color::White();
    icon->AddComponent<Button>()->operation = operation;
    Entity* lv = s.CreateEntity("等级", icon);
    auto* lrt = lv->AddComponent<RectTransform>();
    lrt->anchorMin = {0.4f, 0};
    lrt->anchorMax = {1, 0.45f};
    lrt->sizeDelta = {0, 0};
    auto* back = lv->AddComponent<Image>();
    back->color = Color::Rgb(10, 8, 20, 210);
    // Keeps the corner from taking clicks meant for the icon's button.
    back->raycastTarget = false;
    Entity* number = s.CreateEntity("数值", lv);
    auto* nrt = number->AddComponent<RectTransform>();
    nrt->anchorMin = {0, 0};
    nrt->anchorMax = {1, 1};
    nrt->sizeDelta = {0, 0};
    auto* t = number->AddComponent<Text>();
    t->color = Color::Rgb(255, 215, 110);
    t->wrap = false;
    // Stays hidden until the row has an item to show in it.
    icon->SetActive(false);
    return icon;
}
