#include "talents/talent_icons.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "talents/talent_base.h"

void TalentIconRow::Awake() {
    // Copies of a row share no handlers: each icon calls this row.
    for (size_t i = 0; i < entity->children.size() && i < size_t(kMaxIcons); ++i)
        if (auto* b = entity->children[i]->GetComponent<Button>()) {
            b->onClick.clear();
            b->AddListener([this, i] { Show(int(i)); });
        }
    count_ = -1;
}

Entity* TalentIconRow::currentFighter() const {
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

void TalentIconRow::Update() {
    Entity* who = currentFighter();
    auto* unit = who && !who->destroyed ? who->GetComponent<FightUnit>() : nullptr;
    int n = 0;
    bool same = who == shownFighter_;
    if (unit)
        for (TalentBase* s : unit->mon_talent_list) {
            if (!s || n >= kMaxIcons) continue;
            if (n >= count_ || talents_[size_t(n)] != s || levels_[size_t(n)] != s->talentLV)
                same = false;
            ++n;
        }
    if (same && n == count_) return;
    shownFighter_ = who;
    count_ = n;
    auto* rt = GetComponent<RectTransform>();
    float w = rt ? rt->sizeDelta.x : 400, h = rt ? rt->sizeDelta.y : maxIcon;
    float size = n > 0 ? std::min({maxIcon, h, w / float(n)}) : maxIcon;
    int i = 0;
    if (unit)
        for (TalentBase* s : unit->mon_talent_list) {
            if (!s || i >= kMaxIcons) continue;
            talents_[size_t(i)] = s;
            levels_[size_t(i)] = s->talentLV;
            Entity* icon = entity->children[size_t(i)];
            icon->SetActive(true);
            if (auto* img = icon->GetComponent<Image>()) {
                img->sprite = "icons/talent_" + std::to_string(s->talentID);
                img->label = s->talentName.empty() ? std::string()
                                                  : s->talentName.substr(0, 3);  // first character
            }
            if (auto* irt = icon->GetComponent<RectTransform>()) {
                irt->sizeDelta = {size * 0.92f, size * 0.92f};
                irt->anchoredPosition = {(float(i) - float(n - 1) / 2) * size, 0};
            }
            if (Text* lv = icon->GetComponentInChildren<Text>(true)) {
                lv->text = Format("{0}", s->talentLV);
                lv->fontSize = std::max(12.0f, size * 0.36f);
            }
            ++i;
        }
    for (size_t k = size_t(i); k < entity->children.size(); ++k)
        entity->children[k]->SetActive(false);
}

void TalentIconRow::Show(int index) {
    if (index < 0 || index >= count_) return;
    if (TalentBase* s = talents_[size_t(index)]; s && !s->removed) s->showTalent();
}

void TalentIconRow::Reflect(FieldVisitor& v) {
    FIELD(fighter);
    int shown = std::max(count_, 0);
    v.Int("shown", shown);
}

TalentIconRow* MakeTalentIconRow(Scene& s, Entity* parent, const std::string& name, float x, float y,
                               float w, float h) {
    Entity* row = s.CreateEntity(name, parent);
    auto* rt = row->AddComponent<RectTransform>();
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    for (int i = 0; i < TalentIconRow::kMaxIcons; ++i) {
        Entity* icon = s.CreateEntity("天赋图标_" + std::to_string(i), row);
        icon->AddComponent<RectTransform>()->sizeDelta = {h, h};
        auto* img = icon->AddComponent<Image>();
        img->color = Color::White();
        icon->AddComponent<Button>()->operation = "查看天赋";
        // The level on a dark corner of the icon, readable on any picture.
        Entity* lv = s.CreateEntity("等级", icon);
        auto* lrt = lv->AddComponent<RectTransform>();
        lrt->anchorMin = {0.4f, 0};
        lrt->anchorMax = {1, 0.45f};
        lrt->sizeDelta = {0, 0};
        auto* back = lv->AddComponent<Image>();
        back->color = Color::Rgb(10, 8, 20, 210);
        back->raycastTarget = false;
        Entity* number = s.CreateEntity("数值", lv);
        auto* nrt = number->AddComponent<RectTransform>();
        nrt->anchorMin = {0, 0};
        nrt->anchorMax = {1, 1};
        nrt->sizeDelta = {0, 0};
        auto* t = number->AddComponent<Text>();
        t->color = Color::Rgb(255, 215, 110);
        t->wrap = false;
        icon->SetActive(false);
    }
    return row->AddComponent<TalentIconRow>();
}
