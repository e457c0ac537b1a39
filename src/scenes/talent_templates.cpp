/*
 * Creates one template entity per talent, with its own talent class, id, name, button and level
 * label, and collects them in the talent manager's prefab list. It then creates the mimic-space
 * entries, which copy their names from the talents found by id, so the templates have to be
 * registered first. Ids jump from 18 to 99 and 100, so a position in the prefab list is not a
 * talent id: 分裂 has id 1 but is added first.
 */
#include "engine/ui.h"
#include "scenes/main_scene_parts.h"
#include "talents/talent_catalogue.h"
#include "talents/talent_manager.h"
#include "talents/talent_space.h"

namespace {
// T is the concrete talent class and must offer talentID and talentName. Each call appends to the
// prefab list, so the order of the calls is the order of the list.
template <class T>
void talentTemplate(Scene& s, TalentManager& talents, int id, const char* name) {
    Entity* t = s.CreateTemplate(std::string("天赋_") + name);
    auto* talent = t->AddComponent<T>();
    talent->talentID = id;
    // Known before the table is read, so a talent is found by name from the moment it is given.
    talent->talentName = name;
    t->AddComponent<RectTransform>()->sizeDelta = {96, 96};
    t->AddComponent<Button>();
    // The level label is the first child.
    Entity* label = s.CreateEntity("等级", t);
    label->AddComponent<RectTransform>()->sizeDelta = {96, 28};
    label->AddComponent<Text>()->fontSize = 18;
    talents.talent_Prefab_List.push_back(t);
}
}  // namespace

// One template per talent, in id order, and the mimic-space entries 1 to 18.
void BuildTalentTemplates(Scene& s, TalentManager& talents, Entity* holder) {
    talentTemplate<水史莱姆_分裂>(s, talents, 1, "分裂");
    talentTemplate<迷城幽灵_虚无>(s, talents, 2, "虚无");
    talentTemplate<宝箱怪_贪婪>(s, talents, 3, "贪婪");
    talentTemplate<蓝沼蛙_酸液>(s, talents, 4, "酸液");
    talentTemplate<木乃伊_生机>(s, talents, 5, "生机");
    talentTemplate<迷城骷髅_震慑>(s, talents, 6, "震慑");
    talentTemplate<剧毒丧尸_毒雾>(s, talents, 7, "毒雾");
    talentTemplate<金刚猪_猪皮>(s, talents, 8, "猪皮");
    talentTemplate<牛头人_纯爱>(s, talents, 9, "纯爱");
    talentTemplate<血眼狼人_猩红>(s, talents, 10, "猩红");
    talentTemplate<蜥蜴战士_撕咬>(s, talents, 11, "撕咬");
    talentTemplate<鱼人_气泡>(s, talents, 12, "气泡");
    talentTemplate<触须蘑菇_寄生>(s, talents, 13, "寄生");
    talentTemplate<洞穴蜘蛛_捕食>(s, talents, 14, "捕食");
    talentTemplate<红尾蜂_蜂刺>(s, talents, 15, "蜂刺");
    talentTemplate<石巨人_石肤>(s, talents, 16, "石肤");
    talentTemplate<石像鬼_免疫>(s, talents, 17, "免疫");
    talentTemplate<魔王护卫_粉碎>(s, talents, 18, "粉碎");
    talentTemplate<A_魔王_权能>(s, talents, 99, "权能");
    talentTemplate<T_100_收割>(s, talents, 100, "收割");
    talentTemplate<T_101_善战>(s, talents, 101, "善战");
    talentTemplate<T_102_重生>(s, talents, 102, "重生");
    talentTemplate<T_103_魔眼>(s, talents, 103, "魔眼");
    talentTemplate<T_104_龙焰>(s, talents, 104, "龙焰");
    talentTemplate<T_105_霸气>(s, talents, 105, "霸气");

    // The learnable monster talents; the mimic space's panel shows them.
    Entity* space = s.CreateEntity("拟态空间条目", holder);
    // Only ids 1 to 18 get an entry; 99 and the talents from 100 up have a template but no place
    // here.
    for (int id = 1; id <= 18; ++id) {
        Entity* e = s.CreateEntity("拟态_" + std::to_string(id), space);
        auto* entry = e->AddComponent<TalentSpace>();
        entry->talentID = id;
        // The lookup goes through the base class because the concrete type differs for each id. If
        // no talent is found, the entry is still added and its name is left untouched.
        if (auto* t = talents.findTalent(id)) entry->talentName = t->GetComponent<TalentBase>()->talentName;
        talents.talent_Space_List.push_back(e);
    }
}
