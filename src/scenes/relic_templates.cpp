#include "engine/ui.h"
#include "relics/relics_catalogue.h"
#include "relics/relics_manager.h"
#include "scenes/main_scene_parts.h"

namespace {
template <class T>
void relicTemplate(Scene& s, RelicsManager& relics, int id, const char* name) {
    Entity* t = s.CreateTemplate(std::string("遗物_") + name);
    auto* relic = t->AddComponent<T>();
    relic->relicsId = id;
    // Known before the table is read, so a relic is found by name from the moment it is given.
    relic->relicsName = name;
    t->AddComponent<RectTransform>()->sizeDelta = {72, 72};
    // The icon the popup shows; the top row draws the display copies with the same picture.
    auto* icon = t->AddComponent<Image>();
    icon->sprite = "icons/relic_" + std::to_string(id);
    t->AddComponent<Button>();
    relics.relics_Prefab_List.push_back(t);
}
}  // namespace

void BuildRelicTemplates(Scene& s, RelicsManager& relics, Entity* canvas) {
    relicTemplate<R0_世界>(s, relics, 0, "世界");
    relicTemplate<R1_绯红之王>(s, relics, 1, "绯红之王");
    relicTemplate<R2_纯爱砍刀>(s, relics, 2, "纯爱砍刀");
    relicTemplate<R3_黄金矿镐>(s, relics, 3, "黄金矿镐");
    relicTemplate<R4_秘术宝典>(s, relics, 4, "秘术宝典");
    relicTemplate<R5_神奇宝珠>(s, relics, 5, "神奇宝珠");
    relicTemplate<R6_未来机器>(s, relics, 6, "未来机器");
    relicTemplate<R7_兽角>(s, relics, 7, "兽角");
    relicTemplate<R8_黄金圣杯>(s, relics, 8, "黄金圣杯");
    relicTemplate<R9_蓝零王的项链>(s, relics, 9, "蓝零王的项链");
    relicTemplate<R10_断裂的兽角>(s, relics, 10, "断裂的兽角");
    relicTemplate<R11_烈焰宝典>(s, relics, 11, "烈焰宝典");
    relicTemplate<R12_荣耀水晶>(s, relics, 12, "荣耀水晶");
    relicTemplate<R13_倚天剑>(s, relics, 13, "倚天剑");
    relicTemplate<R14_爆裂手机>(s, relics, 14, "爆裂手机");
    relicTemplate<R15_专属充电器>(s, relics, 15, "专属充电器");
    relicTemplate<R16_窃贼手套>(s, relics, 16, "窃贼手套");
    relicTemplate<R17_金戒指>(s, relics, 17, "金戒指");
    relicTemplate<R18_骨棒>(s, relics, 18, "骨棒");
    relicTemplate<R19_炼金药剂>(s, relics, 19, "炼金药剂");

    if (!canvas) return;
    // The player's display copies gather here, off every canvas: they wake and
    // read their texts like any relic, and the top row (relic_panels.cpp) draws them.
    Entity* grid = s.CreateEntity("屏幕上方遗物显示网格");
    relics.屏幕上方遗物显示网格 = grid;
}
