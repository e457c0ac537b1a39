// The floor reward manager and its choice panel, offered after each descent.
#include <algorithm>

#include "meta/floor_rewards_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"

using namespace layout;

namespace {
const Color kBonus = Color::Rgb(130, 230, 150);

// The open panel, for scripts' presses by name.
楼层奖励面板* openPanel() {
    return FloorRewardsManager::instance ? FloorRewardsManager::instance->OpenPanel() : nullptr;
}
std::vector<FloorChoose*> shownOffers(楼层奖励面板* p) {
    std::vector<FloorChoose*> out;
    if (p)
        for (Entity* e : p->奖励选项列表)
            if (auto* c = e && e->activeSelf ? e->GetComponent<FloorChoose>() : nullptr) out.push_back(c);
    return out;
}

void buildTemplate(Scene& s, FloorRewardsManager& m) {
    // Narrow enough to stay clear of the joystick on 16:9 and wider windows.
    constexpr float W = 1180, H = 780;
    Entity* t = s.CreateTemplate("楼层奖励面板");
    auto* rt = t->AddComponent<RectTransform>();
    rt->sizeDelta = {W, H};
    t->AddComponent<Image>()->color = kPanelColor;
    Fit(t);
    Label(s, t, "标题", "楼层奖励", 0, H / 2 - 55, W - 660, 80, 50, TextAnchor::MiddleCenter, kGold);
    Label(s, t, "说明", "新的区域出现了：选择一项奖励", 0, H / 2 - 120, W - 80, 44, 28);
    Label(s, t, "待选次数", "", W / 2 - 160, H / 2 - 55, 300, 50, 28, TextAnchor::MiddleCenter, kBonus);
    Entity* area = Node(s, t, "奖励区", 0, 0, W - 40, 540);
    Entity* content = Node(s, area, "Content", 0, 0, W - 40, 540);
    for (int id : FloorChoose::HandledIds()) {
        Image* box = Box(s, content, "楼层奖励_" + std::to_string(id), 0, 0, 360, 520, kEntryColor);
        Entity* e = box->entity;
        e->AddComponent<FloorChoose>()->chooseID = id;
        // Name, description and accumulated value are the first three children.
        Label(s, e, "名字", "", 0, 60, 340, 56, 36, TextAnchor::MiddleCenter, kGold);
        Label(s, e, "介绍", "", 0, -40, 330, 140, 26, TextAnchor::UpperCenter);
        Label(s, e, "累计", "", 0, -140, 340, 40, 26, TextAnchor::MiddleCenter, kBonus);
        Picture(s, e, "图标", "icons/reward_" + std::to_string(id), 0, 160, 130);
        UnboundButton(s, e, "领取", "领取", 0, -210, 220, 64, "领取楼层奖励_" + std::to_string(id),
                      Color::Rgb(70, 120, 80));
        e->SetActive(false);
    }
    float y = -H / 2 + 55;
    Label(s, t, "刷新次数说明", "剩余刷新次数：", -230, y, 280, 50, 30, TextAnchor::MiddleRight);
    Label(s, t, "刷新次数", "", -50, y, 80, 50, 30, TextAnchor::MiddleLeft, kGold);
    UnboundButton(s, t, "刷新", "刷新", 160, y, 220, 64, "刷新楼层奖励");
    t->AddComponent<楼层奖励面板>();
    m.楼层奖励选择面板 = t;

    // Scripts press the open panel's buttons by name: by id, or the n-th offer shown.
    s.BindOperation("刷新楼层奖励", [] {
        if (auto* p = openPanel()) p->RefreshChoose();
    });
    for (int id : FloorChoose::HandledIds())
        s.BindOperation("领取楼层奖励_" + std::to_string(id), [id] {
            for (FloorChoose* c : shownOffers(openPanel()))
                if (c->chooseID == id) return c->领取楼层奖励();
        });
    for (int n = 1; n <= 3; ++n)
        s.BindOperation("领取第" + std::to_string(n) + "项楼层奖励", [n] {
            auto offers = shownOffers(openPanel());
            if (size_t(n) <= offers.size()) offers[size_t(n - 1)]->领取楼层奖励();
        });
}
}  // namespace

void BuildFloorRewardPanels(Scene& s, MainSceneRefs& refs) {
    if (!refs.managers || !refs.canvas) return;
    auto* m = refs.managers->AddComponent<FloorRewardsManager>();
    m->canvas = refs.canvas;
    buildTemplate(s, *m);
    // The offers wait while the player looks elsewhere: every panel opened meanwhile
    // (settings, spaces, shops, a monster's panel) comes over them, the battle stays
    // under them. Kept off the control column's side (and, to stay centred, the other)
    // so its buttons are never half covered on narrow windows.
    using namespace screen_layout;
    constexpr float kSide = kControlW + 2 * kEdge;
    m->面板层 = Inset(s, refs.canvas, "楼层奖励层", kSide, kSide, 0, 0);
    if (Entity* battle = refs.canvas->Find("战斗标记")) m->面板层->SetSiblingIndex(battle->SiblingIndex() + 1);
}
