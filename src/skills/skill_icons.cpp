#include "skills/skill_icons.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "ui/icon_slot.h"
#include "skills/skill_base.h"

void SkillIconRow::Awake() {
    // Copies of a row share no handlers: each icon calls this row.
    for (size_t i = 0; i < entity->children.size() && i < size_t(kMaxIcons); ++i)
        if (auto* b = entity->children[i]->GetComponent<Button>()) {
            b->onClick.clear();
            b->AddListener([this, i] { Show(int(i)); });
        }
    count_ = -1;
}

Entity* SkillIconRow::currentFighter() const {
    auto* fm = FightManager::instance;
    switch (side) {
        case Side::battlePlayer:
            return fm ? fm->Player : nullptr;
        case Side::battleMonster:
            return fm ? fm->Monster : nullptr;
        case Side::fixed:
            break;
    }
    return fighter;
}

void SkillIconRow::Update() {
    Entity* who = currentFighter();
    auto* unit = who && !who->destroyed ? who->GetComponent<FightUnit>() : nullptr;
    int n = 0;
    bool same = who == shownFighter_;
    if (unit)
        for (SkillBase* s : unit->mon_skill_list) {
            if (!s || n >= kMaxIcons) continue;
            if (n >= count_ || skills_[size_t(n)] != s || levels_[size_t(n)] != s->skillLV)
                same = false;
            ++n;
        }
    if (same && n == count_) return;
    shownFighter_ = who;
    count_ = n;
    auto* rt = GetComponent<RectTransform>();
    float w = rt ? rt->sizeDelta.x : 400, h = rt ? rt->sizeDelta.y : maxIcon;
    // Icons are made as a fighter first needs them.
    while (int(entity->children.size()) < n) {
        size_t k = entity->children.size();
        Entity* icon = MakeIconSlot(scene(), entity, "技能图标_" + std::to_string(k), "查看技能", h);
        icon->GetComponent<Button>()->AddListener([this, k] { Show(int(k)); });
    }
    float size = n > 0 ? std::min({maxIcon, h, w / float(n)}) : maxIcon;
    int i = 0;
    if (unit)
        for (SkillBase* s : unit->mon_skill_list) {
            if (!s || i >= kMaxIcons) continue;
            skills_[size_t(i)] = s;
            levels_[size_t(i)] = s->skillLV;
            Entity* icon = entity->children[size_t(i)];
            icon->SetActive(true);
            if (auto* img = icon->GetComponent<Image>()) {
                img->sprite = "icons/skill_" + std::to_string(s->skillID);
                img->label = s->skillName.empty() ? std::string()
                                                  : s->skillName.substr(0, 3);  // first character
            }
            if (auto* irt = icon->GetComponent<RectTransform>()) {
                irt->sizeDelta = {size * 0.92f, size * 0.92f};
                irt->anchoredPosition = {(float(i) - float(n - 1) / 2) * size, 0};
            }
            if (Text* lv = icon->GetComponentInChildren<Text>(true)) {
                lv->text = Format("{0}", s->skillLV);
                lv->fontSize = std::max(12.0f, size * 0.36f);
            }
            ++i;
        }
    for (size_t k = size_t(i); k < entity->children.size(); ++k)
        entity->children[k]->SetActive(false);
}

void SkillIconRow::Show(int index) {
    if (index < 0 || index >= count_) return;
    if (SkillBase* s = skills_[size_t(index)]; s && !s->removed) s->showSkill();
}

void SkillIconRow::Reflect(FieldVisitor& v) {
    FIELD(fighter);
    int shown = std::max(count_, 0);
    v.Int("shown", shown);
}

SkillIconRow* MakeSkillIconRow(Scene& s, Entity* parent, const std::string& name, float x, float y,
                               float w, float h) {
    Entity* row = s.CreateEntity(name, parent);
    auto* rt = row->AddComponent<RectTransform>();
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return row->AddComponent<SkillIconRow>();
}
