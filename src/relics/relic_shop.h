#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/shown_values.h"
#include "engine/ui.h"

// One offer of the relic shop: a relic and its price in gems, set in the scene.
// Bought relics are sold back for half.
class 购买遗物 : public Component {
    COMPONENT(购买遗物)
public:
    Text* name_text = nullptr;
    Text* price_text = nullptr;
    int relicsId = 0;
    int salePrice = 0;

    void Start() override;
    void 购买遗物按钮();
    void 出售遗物按钮();

    void Reflect(FieldVisitor& v) override;
};

// The shop panel's own lines: the gems at hand and which offers are held.
// Runs only while the panel is shown.
class 遗物商店面板 : public Component {
    COMPONENT(遗物商店面板)
public:
    Text* 宝石数量 = nullptr;
    struct Offer {
        购买遗物* item = nullptr;
        Text* held = nullptr;  // "已拥有" on offers the player holds
    };
    std::vector<Offer> offers;

    void Update() override;

private:
    ShownValues<Text*, int> gems_;
    std::vector<int> held_;
};

// The relic catalogue: every relic with its picture, kind and whether the
// player holds it; a card opens the relic's popup. Runs only while shown.
class 遗物图鉴 : public Component {
    COMPONENT(遗物图鉴)
public:
    struct Card {
        int relicsId = 0;
        Text* name = nullptr;
        Text* kind = nullptr;
        Text* held = nullptr;
    };
    std::vector<Card> cards;

    void Start() override;
    void Update() override;
    // The popup of card `index`: the held relic's level, else level 1.
    void 查看遗物(int index);

private:
    std::vector<int> shownLevels_;  // per card: the held level, 0 when not held
};
