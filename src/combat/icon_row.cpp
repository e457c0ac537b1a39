/*
 * Keeps a row of icons in step with what a fighter lists. Each frame Update collects the current
 * fighter's entries through List and compares them with the last layout; only a difference leads
 * to making, placing or hiding icons. The layout is remembered in items_, levels_ and count_,
 * which Show uses to turn a clicked index back into an item. Icons are never destroyed here, only
 * switched off and used again.
 */
#include "combat/icon_row.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/text_format.h"

namespace {
// One icon: a picture that can be clicked, with its level on a dark corner,
// readable on any picture.
Entity* makeSlot(Scene& s, Entity* row, const std::string& name, const std::string& operation, float size) {
    // The level sits two entities below the icon, under the corner named 等级; slotOf finds the
    // corner by that name, so the two must agree. The icon starts inactive until Update has filled
    // it.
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
    // Keeps the corner from taking clicks meant for the button beneath it.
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
    return icon;
}
}  // namespace

void IconRow::Awake() {
    // Copies of a row share no handlers: each icon calls this row.
    for (size_t i = 0; i < entity->children.size() && i < size_t(kMaxIcons); ++i)
        if (auto* b = entity->children[i]->GetComponent<Button>()) {
            b->onClick.clear();
            b->AddListener([this, i] { Show(int(i)); });
        }
    // No list has this length, so the next Update lays the row out even when the list is empty.
    count_ = -1;
}

Entity* IconRow::currentFighter() const {
    auto* fm = FightManager::instance;
    switch (side) {
        case Side::battlePlayer:
            return fm ? fm->Player : nullptr;
        case Side::battleMonster:
            return fm ? fm->Monster : nullptr;
        case Side::fixed:
            break;
    }
    // Reached only for a fixed row; the battle sides return null when there is no manager, not
    // this fighter.
    return fighter;
}

void IconRow::Update() {
    Entity* who = currentFighter();
    const FightUnit* unit = unit_.get(who);
    listed_.clear();
    // Without a unit the list stays empty, which hides all icons below.
    if (unit) List(*unit, listed_);
    // items_ and levels_ have kMaxIcons places, so a longer list must be cut before it is compared
    // or stored.
    if (listed_.size() > size_t(kMaxIcons)) listed_.resize(kMaxIcons);
    int n = int(listed_.size());
    bool same = who == shownFighter_ && n == count_;
    // Only item and level are compared: a changed name alone does not bring a new layout.
    for (int i = 0; same && i < n; ++i)
        same = items_[size_t(i)] == listed_[size_t(i)].item && levels_[size_t(i)] == listed_[size_t(i)].level;
    if (same) return;
    shownFighter_ = who;
    count_ = n;
    auto* rt = GetComponent<RectTransform>();
    float w = rt ? rt->sizeDelta.x : 400, h = rt ? rt->sizeDelta.y : maxIcon;
    // Icons are made as a fighter first needs them.
    while (int(entity->children.size()) < n) {
        size_t k = entity->children.size();
        Entity* icon = makeSlot(scene(), entity, SlotName() + std::to_string(k), Operation(), h);
        // The handler holds the position, not the item, because the same icon shows other items
        // after later layouts.
        icon->GetComponent<Button>()->AddListener([this, k] { Show(int(k)); });
    }
    // Ten icons with perRow 8 give 8 columns and (10 + 7) / 8 = 2 rows. The tests for zero keep an
    // empty row from dividing by zero.
    int cols = perRow > 0 ? std::min(n, perRow) : n;
    int rows = cols > 0 ? (n + cols - 1) / cols : 1;
    // The tightest limit wins: ten icons in one row 400 wide and 52 high get 40 each with maxIcon
    // 52.
    float size = n > 0 ? std::min({maxIcon, h / float(rows), w / float(cols)}) : maxIcon;
    for (int i = 0; i < n; ++i) {
        const Entry& e = listed_[size_t(i)];
        items_[size_t(i)] = e.item;
        levels_[size_t(i)] = e.level;
        Entity* icon = entity->children[size_t(i)];
        icon->SetActive(true);
        Slot& slot = slotOf(size_t(i));
        if (auto* img = slot.image) {
            img->sprite = Picture() + std::to_string(e.id);
            // Three bytes hold one Chinese character in UTF-8; a shorter name is taken whole.
            img->label = e.name->empty() ? std::string() : e.name->substr(0, 3);  // first character
        }
        if (auto* irt = slot.rect) {
            irt->sizeDelta = {size * 0.92f, size * 0.92f};
            // With 8 columns, icon 9 lands in column 1 of row 1, counted from the top left. In the
            // single row, three icons sit at -size, 0 and +size around the centre.
            if (perRow > 0)
                // NOLINTNEXTLINE(bugprone-integer-division): whole steps, on purpose
                irt->anchoredPosition = {(float(i % cols) + 0.5f) * size - w / 2, h / 2 - (float(i / cols) + 0.5f) * size};
            else
                irt->anchoredPosition = {(float(i) - float(n - 1) / 2) * size, 0};
        }
        if (Entity* corner = slot.corner) corner->SetActive(ShowsLevel(e.id));
        if (Text* lv = slot.level) {
            lv->text = ToText(e.level);
            lv->fontSize = std::max(12.0f, size * 0.36f);
        }
    }
    for (size_t k = size_t(n); k < entity->children.size(); ++k) entity->children[k]->SetActive(false);
}

IconRow::Slot& IconRow::slotOf(size_t i) {
    Entity* icon = entity->children[i];
    // Growing the vector can move its elements, so a returned reference holds only until a later
    // call grows it.
    if (slots_.size() <= i) slots_.resize(i + 1);
    Slot& s = slots_[i];
    // Besides the entity, its order and its numbers of components and children must match, so
    // parts added or taken away lead to a new search. A part that was not found stays null, and
    // Update skips it.
    bool known = s.icon == icon && s.order == icon->sceneOrder && s.components == icon->components.size() &&
                 s.children == icon->children.size() && !(s.image && s.image->removed) &&
                 !(s.rect && s.rect->removed) && !(s.corner && s.corner->destroyed) && !(s.level && s.level->removed);
    if (!known) {
        s.icon = icon;
        s.order = icon->sceneOrder;
        s.components = icon->components.size();
        s.children = icon->children.size();
        s.image = icon->GetComponent<Image>();
        s.rect = icon->GetComponent<RectTransform>();
        s.corner = icon->Find("等级");
        s.level = icon->GetComponentInChildren<Text>(true);
    }
    return s;
}

void IconRow::Show(int index) {
    // Also refuses every click before the first layout, while count_ is -1.
    if (index < 0 || index >= count_) return;
    // A click can come before this frame's layout: open the item only if it is still
    // listed, as one freed since the last frame must not be touched.
    Component* item = items_[size_t(index)];
    Entity* who = currentFighter();
    auto* unit = who && !who->destroyed ? who->GetComponent<FightUnit>() : nullptr;
    // listed_ is only a scratch list. Refilling it here does not upset Update, which compares
    // against items_ and levels_.
    listed_.clear();
    if (unit) List(*unit, listed_);
    for (const Entry& e : listed_)
        if (e.item == item) {
            if (!item->removed) Open(item);
            return;
        }
}

void IconRow::Reflect(FieldVisitor& v) {
    FIELD(fighter);
    // A local copy that turns the -1 of a row not yet laid out into 0; a value written back by the
    // visitor does not reach count_.
    int shown = std::max(count_, 0);
    v.Int("shown", shown);
}

Entity* MakeIconRowEntity(Scene& s, Entity* parent, const std::string& name, float x, float y, float w, float h) {
    Entity* row = s.CreateEntity(name, parent);
    // The size is set before MakeIconRow adds the row component, as Update reads it to fit the
    // icons.
    auto* rt = row->AddComponent<RectTransform>();
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return row;
}
