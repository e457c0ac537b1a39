// The relic shop's offers: buying with its refusals, selling back for half,
// and the top-row copy that comes and goes with the relic.
#include "relics/relic_icons.h"
#include "relics/relic_shop.h"
#include "relics_support.h"

namespace {
class RelicShop : public RelicsTest {
protected:
    // Builds one shop offer on its own. The frame at the end comes after the id, the price and
    // both texts are set, because the item fills in the texts from them when it runs.
    购买遗物* offer(int id, int price) {
        Entity* e = w->scene.CreateEntity("遗物_" + std::to_string(id));
        auto* item = e->AddComponent<购买遗物>();
        item->relicsId = id;
        item->salePrice = price;
        item->name_text = w->scene.CreateEntity("名字", e)->AddComponent<Text>();
        item->price_text = w->scene.CreateEntity("价格", e)->AddComponent<Text>();
        w->scene.Frame(0);
        return item;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        // Keeps only the posts of the message channel and cuts off the 8 characters of its prefix.
        for (const auto& p : w->posted)
            if (p.rfind("message:", 0) == 0) out.push_back(p.substr(8));
        return out;
    }
    int held(int id) const {
        int n = 0;
        for (int h : ids(player)) n += h == id;
        return n;
    }
    // Counts the copies in the top row, while held() counts the player's own list; the tests check
    // both, since a purchase or sale must change them together.
    int copies(int id) const {
        int n = 0;
        for (RelicsBase* r : shown()) n += r->relicsId == id;
        return n;
    }
};
}  // namespace

TEST_F(RelicShop, AnOfferShowsItsRelicsNameAndPrice) {
    // Relic 42 has no name to look up: its offer shows an empty name but still its price.
    struct Case {
        int id, price;
        const char* name;
    } cases[] = {{19, 400, "炼金药剂"}, {14, 300, "爆裂手机"}, {7, 2500, "兽角"}, {42, 10, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        购买遗物* item = offer(c.id, c.price);
        EXPECT_EQ(item->name_text->text, c.name);
        EXPECT_EQ(item->price_text->text, std::to_string(c.price));
    }
}

TEST_F(RelicShop, BuyingTakesTheGemsOnceAndRefusesWhatCannotBeBought) {
    // Each refusal has a single cause: 299 gems miss the price of 300 by one, and the repeated
    // purchase has 5000 gems, so it cannot fail for want of money.
    struct Case {
        const char* what;
        bool givenBefore;  // by an event, before the shop
        int gems, price;
        const char* said;
        int gemsAfter, heldAfter;
    } cases[] = {
        {"enough gems", false, 300, 300, "购买成功！", 0, 1},
        {"one gem short", false, 299, 300, "宝石不足！", 299, 0},
        {"already given by an event", true, 5000, 300, "无法重复购买！", 5000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        if (c.givenBefore) give(player, 3);
        w->gm->gemstone = c.gems;
        购买遗物* item = offer(3, c.price);
        item->购买遗物按钮();
        w->scene.Frame(0);
        EXPECT_EQ(messages(), std::vector<std::string>{c.said});
        EXPECT_EQ(w->gm->gemstone, c.gemsAfter);
        EXPECT_EQ(held(3), c.heldAfter);
        EXPECT_EQ(copies(3), c.heldAfter) << "the top row shows what is held";
    }
    // A second press after a purchase is refused too.
    build();
    w->gm->gemstone = 1000;
    购买遗物* item = offer(19, 400);
    item->购买遗物按钮();
    // Pressed again with no frame in between, so the refusal must rest on what the first press
    // already recorded; only 400 of the 1000 gems go.
    item->购买遗物按钮();
    EXPECT_EQ(messages(), (std::vector<std::string>{"购买成功！", "无法重复购买！"}));
    EXPECT_EQ(w->gm->gemstone, 600);
    EXPECT_EQ(held(19), 1);
}

TEST_F(RelicShop, SellingPaysHalfAndTakesOneRelicAndOneCopy) {
    struct Case {
        const char* what;
        // Half the price is rounded down, so 25 pays 12. The 7 gems held beforehand then become
        // 19, which shows that the payment is added.
        int price, holding;
        int paid;
        std::vector<std::string> said;
    } cases[] = {
        {"bought for 25", 25, 1, 12, {"出售成功！获得12颗宝石"}},
        {"bought for 2500", 2500, 1, 1250, {"出售成功！获得1250颗宝石"}},
        {"held twice", 300, 2, 150, {"出售成功！获得150颗宝石"}},
        {"not held", 300, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        for (int i = 0; i < c.holding; ++i) give(player, 13);
        ASSERT_EQ(copies(13), c.holding);
        w->gm->gemstone = 7;
        购买遗物* item = offer(13, c.price);
        item->出售遗物按钮();
        w->scene.Frame(0);
        EXPECT_EQ(w->gm->gemstone, 7 + c.paid);
        EXPECT_EQ(messages(), c.said);
        // Selling one of two leaves one; with none held the count stays 0 rather than falling to
        // -1.
        EXPECT_EQ(held(13), std::max(c.holding - 1, 0));
        EXPECT_EQ(copies(13), std::max(c.holding - 1, 0));
    }
}

TEST_F(RelicShop, ASoldRelicNoLongerActs) {
    w->gm->gemstone = 2500;
    购买遗物* horn = offer(7, 2500);
    horn->购买遗物按钮();
    w->scene.Frame(0);
    MonsterUnit* m = monster(1);
    // This much life keeps the monster alive once the battle starts, so the fight is closed by
    // hand further down.
    m->Hp = m->MaxHp = 1e7f;
    fight(m);
    EXPECT_FLOAT_EQ(player->MonShield, player->MaxHp) << "the horn's shield";
    w->fm->fightType = FightType::fightEnd;
    horn->出售遗物按钮();
    w->scene.Frame(0);
    EXPECT_EQ(w->gm->gemstone, 1250);
    MonsterUnit* next = monster(1);
    next->Hp = next->MaxHp = 1e7f;
    fight(next);
    // A shield left over from the first battle would fail here just as a relic that still acts
    // would.
    EXPECT_FLOAT_EQ(player->MonShield, 0);
}

TEST_F(RelicShop, TheTopRowFollowsSalesAndAFreedIconOpensNothing) {
    auto* row = MakeIconRow<RelicIconRow>(w->scene, w->scene.FindEntity("Canvas"), "遗物栏", 0, 0, 400, 100);
    row->fighter = player->entity;
    row->grid = rm->屏幕上方遗物显示网格;
    w->gm->gemstone = 1000;
    购买遗物* item = offer(11, 600);
    item->购买遗物按钮();
    w->scene.Frame(0);
    ASSERT_EQ(row->shownCount(), 1);
    EXPECT_EQ(row->entity->children[0]->GetComponent<Image>()->sprite, "icons/relic_11");
    // The copy is freed before the row lays itself out again; a click in between opens nothing.
    row->enabled = false;
    item->出售遗物按钮();
    w->scene.Frame(0);
    auto* mes = MesManager::instance;
    Entity* popup = w->scene.CreateEntity("遗物信息");
    mes->relics_Panle = popup;
    popup->SetActive(false);
    // The disabled row has not laid itself out since the sale, so slot 0 still refers to the freed
    // copy; Show must notice that and leave the popup closed.
    row->Show(0);
    EXPECT_FALSE(popup->activeSelf);
    row->enabled = true;
    w->scene.Frame(0);
    EXPECT_EQ(row->shownCount(), 0);
}
