/*
 * Sells relics for gems, takes them back at half price, and shows in the shop panel and the
 * catalogue what the player holds. Trades go through RelicsManager for the relic and GameManager
 * for the gems. The two panels are not told about a trade: each Update looks through the player's
 * relic list again and touches a label only when the held level differs from the remembered one.
 * Catalogue texts come from the relic table.
 */
#include "relics/relic_shop.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "core/data_records.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "relics/relics_base.h"
#include "relics/relics_manager.h"
#include "ui/mes_manager.h"

namespace {
Entity* player() {
    auto* fm = FightManager::instance;
    Entity* p = fm ? fm->Player : nullptr;
    return p && !p->destroyed ? p : nullptr;
}
const FightUnit* playerUnit() {
    Entity* p = player();
    return p ? p->GetComponent<FightUnit>() : nullptr;
}
void post(const std::string& text) {
    if (auto* mes = MesManager::instance) mes->mes_box(text);
}
// The level of the player's first relic with this id, 0 when it holds none.
int heldLevel(const FightUnit* unit, int id) {
    if (unit)
        for (Entity* e : unit->mon_relics_list)
            if (auto* r = e && !e->destroyed ? e->GetComponent<RelicsBase>() : nullptr; r && r->relicsId == id)
                return std::max(r->relicsLv, 1);
    return 0;
}
// The result points into the manager's own list, so use it at once rather than keep it; null when
// no row has the id.
const Relics* tableRow(int id) {
    if (auto* slm = SaveLoadManager::instance)
        for (const Relics& row : slm->relicsDataList.relics_list)
            if (row.relicsId == id) return &row;
    return nullptr;
}
// The table's name for a relic, else the manager's.
std::string relicName(const Relics* row, int id) {
    if (row) return row->relicsName;
    auto* rm = RelicsManager::instance;
    return rm ? rm->getRelicsNameById(id) : std::string();
}
}  // namespace

void 购买遗物::Start() {
    auto* rm = RelicsManager::instance;
    if (name_text) name_text->text = rm ? rm->getRelicsNameById(relicsId) : std::string();
    if (price_text) price_text->text = Format("{0}", salePrice);
}

void 购买遗物::购买遗物按钮() {
    auto* rm = RelicsManager::instance;
    auto* gm = GameManager::instance;
    Entity* p = player();
    if (!rm || !gm || !p) return;
    // Ownership is tested by name, so a relic of the same name under another id also blocks the
    // purchase. Both refusals come before any gems are taken.
    if (rm->findRelicsByName(rm->getRelicsNameById(relicsId), p)) {
        post("无法重复购买！");
        return;
    }
    if (gm->gemstone < salePrice) {
        post("宝石不足！");
        return;
    }
    gm->gemstone -= salePrice;
    rm->AddRelics(relicsId, p);
    post("购买成功！");
}

void 购买遗物::出售遗物按钮() {
    auto* rm = RelicsManager::instance;
    auto* gm = GameManager::instance;
    Entity* p = player();
    if (!rm || !gm || !p) return;
    if (!rm->findRelicsByName(rm->getRelicsNameById(relicsId), p)) return;
    Entity* sold = rm->findRelicsEntityByIDRelease(relicsId, p);
    if (!sold) return;  // held by name under another id: nothing of this offer to sell
    // Taken off the player's list before it is destroyed, so the list does not keep a pointer to a
    // dead entity.
    p->GetComponent<FightUnit>()->mon_relics_list.erase(sold);
    scene().Destroy(sold);
    // Whole-number division drops the half: a price of 25 gives back 12.
    int back = salePrice / 2;
    AddSaturating(gm->gemstone, back);
    post(Format("出售成功！获得{0}颗宝石", back));
    // The icon at the top of the screen is a separate entity and has to be removed as well. The
    // first live copy with this id goes, and the loop ends there.
    if (Entity* grid = rm->屏幕上方遗物显示网格)
        for (Entity* shown : grid->children)
            if (auto* r = !shown->destroyed ? shown->GetComponent<RelicsBase>() : nullptr; r && r->relicsId == relicsId) {
                scene().Destroy(shown);
                break;
            }
}

void 购买遗物::Reflect(FieldVisitor& v) {
    FIELD(name_text);
    FIELD(price_text);
    FIELD(relicsId);
    FIELD(salePrice);
    METHOD(购买遗物按钮);
    METHOD(出售遗物按钮);
}

void 遗物商店面板::Update() {
    auto* gm = GameManager::instance;
    int gems = gm ? gm->gemstone : 0;
    if (宝石数量 && gems_.Changed(宝石数量, gems)) 宝石数量->text = Format("当前宝石：{0}", gems);
    const FightUnit* unit = playerUnit();
    // New entries start at -1, a level heldLevel does not return, so the first pass writes each
    // label, also for relics not held.
    held_.resize(offers.size(), -1);
    for (size_t i = 0; i < offers.size(); ++i) {
        const Offer& o = offers[i];
        int lv = o.item ? heldLevel(unit, o.item->relicsId) : 0;
        if (lv == held_[i]) continue;
        held_[i] = lv;
        if (o.held) o.held->text = lv > 0 ? "已拥有" : "";
    }
}

void 遗物图鉴::Start() {
    for (Card& c : cards) {
        const Relics* row = tableRow(c.relicsId);
        // An id without a table row still gets the manager's name, if there is a manager; its kind
        // stays empty.
        if (c.name) c.name->text = relicName(row, c.relicsId);
        if (c.kind) c.kind->text = row ? row->relicsState : std::string();
    }
}

void 遗物图鉴::Update() {
    const FightUnit* unit = playerUnit();
    shownLevels_.resize(cards.size(), -1);
    for (size_t i = 0; i < cards.size(); ++i) {
        int lv = heldLevel(unit, cards[i].relicsId);
        if (lv == shownLevels_[i]) continue;
        shownLevels_[i] = lv;
        if (Text* t = cards[i].held) {
            // The level is shown only where RelicUsesLevel says it matters: relic 12 at level 3
            // reads "已拥有 Lv.3", while relic 7 reads just "已拥有".
            t->text = lv <= 0 ? "未拥有" : RelicUsesLevel(cards[i].relicsId) ? Format("已拥有 Lv.{0}", lv) : "已拥有";
            t->color = lv > 0 ? Color::Rgb(120, 230, 120) : Color::Rgb(150, 150, 160);
        }
    }
}

void 遗物图鉴::查看遗物(int index) {
    // The negative test must come first: cast to size_t, -1 would become a huge number.
    if (index < 0 || size_t(index) >= cards.size()) return;
    const Card& c = cards[size_t(index)];
    auto* mes = MesManager::instance;
    if (!mes) return;
    const Relics* row = tableRow(c.relicsId);
    std::string name = relicName(row, c.relicsId);
    int lv = std::max(heldLevel(playerUnit(), c.relicsId), 1);
    mes->showRelicsInfo(name, lv, row ? row->relicsInfo : std::string(), row ? row->relicsDes : std::string(),
                        "icons/relic_" + std::to_string(c.relicsId));
}
