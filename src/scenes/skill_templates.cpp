#include "engine/ui.h"
#include "scenes/main_scene_parts.h"
#include "skills/skill_catalogue.h"
#include "skills/skill_manager.h"

namespace {
template <class T>
void skillTemplate(Scene& s, SkillManager& skills, int id) {
    const char* name = SkillManager::SkillNameOf(id);
    Entity* t = s.CreateTemplate(std::string("技能_") + name);
    auto* skill = t->AddComponent<T>();
    skill->skillID = id;
    // Known before the table is read, so a skill is found by name from the moment it is given.
    skill->skillName = name;
    t->AddComponent<RectTransform>()->sizeDelta = {96, 96};
    t->AddComponent<Button>();
    // The level label is the first child.
    Entity* label = s.CreateEntity("等级", t);
    label->AddComponent<RectTransform>()->sizeDelta = {96, 28};
    label->AddComponent<Text>()->fontSize = 18;
    skills.skill_Prefab_List.push_back(t);
}
}  // namespace

// One template per skill, in id order.
void BuildSkillTemplates(Scene& s, SkillManager& skills) {
    skillTemplate<A0_灵魂烈焰>(s, skills, 0);
    skillTemplate<A1_禁魔>(s, skills, 1);
    skillTemplate<A2_腐败之种>(s, skills, 2);
    skillTemplate<A3_复苏之光>(s, skills, 3);
    skillTemplate<A4_碎盾重击>(s, skills, 4);
    skillTemplate<A5_圣盾守护>(s, skills, 5);
    skillTemplate<A6_火球术>(s, skills, 6);
    skillTemplate<A7_圣光剑气>(s, skills, 7);
    skillTemplate<A8_贯穿死棘之枪>(s, skills, 8);
    skillTemplate<A9_血爆>(s, skills, 9);
    skillTemplate<A10_防护屏障>(s, skills, 10);
    skillTemplate<A11_吸星大法>(s, skills, 11);
    skillTemplate<A12_冥想>(s, skills, 12);
    skillTemplate<A13_救赎之光>(s, skills, 13);
    skillTemplate<A14_爆裂魔法>(s, skills, 14);
    skillTemplate<A15_时光之术>(s, skills, 15);
    skillTemplate<A16_精神干扰>(s, skills, 16);
    skillTemplate<A17_吞噬者>(s, skills, 17);
    skillTemplate<A18_蓝霸服>(s, skills, 18);
    skillTemplate<A19_绝对防御>(s, skills, 19);
    // The devourer's base damage is never read from the table: it starts here and grows.
    if (auto* devourer = skills.skill_Prefab_List[17]->GetComponent<SkillBase>()) devourer->baseDamage = 20;
}
