#include "meta/floor_rewards_manager.h"

#include <algorithm>
#include <limits>

#include "combat/monster_manager.h"
#include "core/game_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/saturate.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "relics/relics_catalogue.h"
#include "skills/skill_manager.h"
#include "talents/talent_catalogue.h"
#include "ui/mes_manager.h"

// The talents and relics read their floor-reward bonuses here.
float talent_hearts::Of(int heartId) {
    // Without a manager the bonus reads as 0, so a caller can use the result without checking for
    // one.
    return FloorRewardsManager::instance ? FloorRewardsManager::instance->BonusOf(heartId) : 0;
}
float relic_meta::世界强化_5() {
    return FloorRewardsManager::instance ? FloorRewardsManager::instance->世界强化_5 : 0;
}
float relic_meta::绯红之王强化_6() {
    return FloorRewardsManager::instance ? FloorRewardsManager::instance->绯红之王强化_6 : 0;
}

namespace {
// Children are found by position, so the order of an offer's children matters. A null entity or an
// index past the end gives null, which callers test before writing.
Text* textOfChild(Entity* e, size_t i) {
    return e && i < e->children.size() ? e->children[i]->GetComponent<Text>() : nullptr;
}
bool idleHunting() { return MonsterManager::instance && MonsterManager::instance->is_begin; }
}  // namespace

// ---- the manager ----

void FloorRewardsManager::showFloorRerwards() {
    if (楼层奖励面板* open = OpenPanel()) {
        // A run has at most one descent per floor: the owed picks stay few.
        AddSaturating(open->待选次数, 1);
        return;
    }
    auto* sm = SkillManager::instance;
    // 面板层 wins, then the skill manager's Canves, then canvas. Without a parent or a template, no
    // panel is made and the offer is not recorded for later.
    Entity* parent = 面板层 ? 面板层 : sm && sm->Canves ? sm->Canves : canvas;
    if (!楼层奖励选择面板 || !parent) return;
    // The canvas position only places the new copy; a panel with a RectTransform then gets a zero
    // anchored offset, so it ends up on its anchors inside the chosen parent.
    Vec3 at = canvas ? canvas->position() : parent->position();
    Entity* e = scene().Instantiate(楼层奖励选择面板, at, parent);
    if (auto* rt = e->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
}

楼层奖励面板* FloorRewardsManager::OpenPanel() const {
    for (auto* c : const_cast<FloorRewardsManager*>(this)->scene().components())
        if (auto* p = ComponentCast<楼层奖励面板>(c);
            p && !p->removed && !p->Closing() && !p->entity->destroyed && p->entity->activeInHierarchy())
            return p;
    return nullptr;
}

FloorRewardsData FloorRewardsManager::DataToFloorRewards() const {
    FloorRewardsData d;
    static_cast<FloorRewardsBonuses&>(d) = *this;
    return d;
}

void FloorRewardsManager::FloorRewardsDataToGame(const FloorRewardsData& d) {
    // Bonuses only grow from 0, one step per pick and one pick per floor. A file
    // may hold anything: keep each to a hundred picks' worth, so a damaged save
    // cannot make stats or timers run away.
    constexpr int kPicks = 100;
    // Allows 0 to 40 seconds: 0.4 times 100 picks.
    auto seconds = [](float v) { return ClampFinite(v, 0, 0.4f * kPicks); };
    // The step is one pick's worth, so a step of 1000 allows 0 to 100000 and a step of 2 allows 0
    // to 200. If a reward comes to give more per pick, raise its step too, or loading will cut
    // honest totals.
    auto heart = [](int v, int step) { return std::clamp(v, 0, step * kPicks); };
    auto stored = [](int v) { return std::max(v, 0); };  // shown only: never read into a stat
    世界强化_5 = seconds(d.世界强化_5);
    绯红之王强化_6 = seconds(d.绯红之王强化_6);
    水史莱姆之心_101 = heart(d.水史莱姆之心_101, 1000);
    迷城幽灵之心_102 = stored(d.迷城幽灵之心_102);
    贪婪宝箱之心_103 = heart(d.贪婪宝箱之心_103, 10);
    蓝沼蛙之心_104 = heart(d.蓝沼蛙之心_104, 2);
    木乃伊之心_105 = heart(d.木乃伊之心_105, 100);
    迷城骷髅之心_106 = stored(d.迷城骷髅之心_106);
    剧毒丧尸之心_107 = stored(d.剧毒丧尸之心_107);
    金刚猪之心_108 = heart(d.金刚猪之心_108, 1);
    牛头人之心_109 = stored(d.牛头人之心_109);
    血眼狼人之心_110 = stored(d.血眼狼人之心_110);
    蜥蜴战士之心_111 = heart(d.蜥蜴战士之心_111, 100);
    鱼人之心_112 = heart(d.鱼人之心_112, 100);
    触须蘑菇之心_113 = stored(d.触须蘑菇之心_113);
    // A float with its own bound: 0.01 times 100 picks keeps it between 0 and 1.
    洞穴蜘蛛之心_114 = ClampFinite(d.洞穴蜘蛛之心_114, 0, 0.01f * kPicks);
    红尾蜂之心_115 = stored(d.红尾蜂之心_115);
    石巨人之心_116 = heart(d.石巨人之心_116, 2);
    石像鬼之心_117 = stored(d.石像鬼之心_117);
    魔王护卫之心_118 = heart(d.魔王护卫之心_118, 200);
}

void FloorRewardsManager::SaveFloorRewards() {
    if (!SaveLoadManager::instance) return;
    FloorRewardsData d = DataToFloorRewards();
    SaveLoadManager::instance->SaveJson(LOUCENG_DATA, d);
}

void FloorRewardsManager::LoadFloorRewards() {
    if (!SaveLoadManager::instance) return;
    // Loaded values replace the current bonuses; they are not added to them.
    if (auto d = SaveLoadManager::instance->LoadFromJson<FloorRewardsData>(LOUCENG_DATA)) FloorRewardsDataToGame(*d);
}

// Removes the file only; the bonuses in memory keep their values.
void FloorRewardsManager::delectFloorRewards() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->deleteSaveFile(LOUCENG_DATA);
}

// Returns a pointer into the manager so that null, meaning no int bonus for this id, differs from
// a bonus that is still 0. The pointer is good only while the manager lives.
const int* FloorRewardsManager::IntBonusOf(int id) const {
    switch (id) {
        case 101: return &水史莱姆之心_101;
        case 102: return &迷城幽灵之心_102;
        case 103: return &贪婪宝箱之心_103;
        case 104: return &蓝沼蛙之心_104;
        case 105: return &木乃伊之心_105;
        case 106: return &迷城骷髅之心_106;
        case 107: return &剧毒丧尸之心_107;
        case 108: return &金刚猪之心_108;
        case 109: return &牛头人之心_109;
        case 110: return &血眼狼人之心_110;
        case 111: return &蜥蜴战士之心_111;
        case 112: return &鱼人之心_112;
        case 113: return &触须蘑菇之心_113;
        case 115: return &红尾蜂之心_115;
        case 116: return &石巨人之心_116;
        case 117: return &石像鬼之心_117;
        case 118: return &魔王护卫之心_118;
        default: return nullptr;
    }
}

// The three float bonuses are answered first because IntBonusOf returns null for them. An int
// total is converted, so 3000 under id 101 comes back as 3000.0, while id 0 gives 0.
float FloorRewardsManager::BonusOf(int id) const {
    if (id == 5) return 世界强化_5;
    if (id == 6) return 绯红之王强化_6;
    if (id == 114) return 洞穴蜘蛛之心_114;
    const int* bonus = IntBonusOf(id);
    return bonus ? float(*bonus) : 0;
}

void FloorRewardsManager::Reflect(FieldVisitor& v) {
    ReflectBonuses(v);
    FIELD(当前选项);
    METHOD(showFloorRerwards);
    METHOD(SaveFloorRewards);
    METHOD(LoadFloorRewards);
    METHOD(delectFloorRewards);
}

// ---- the panel ----

void 楼层奖励面板::Awake() {
    // The children of Content are the whole pool of offers; showChoose activates a few of them and
    // leaves the rest hidden.
    content = entity->Find("奖励区/Content");
    if (Entity* t = entity->Find("刷新次数")) choose_text = t->GetComponent<Text>();
    if (Entity* t = entity->Find("待选次数")) 待选次数_text = t->GetComponent<Text>();
    奖励选项列表.clear();
    if (content)
        for (Entity* c : content->children) 奖励选项列表.push_back(c);
    // Copies share no handlers: this copy's own button calls this copy.
    if (Entity* b = entity->Find("刷新"))
        if (auto* button = b->GetComponent<Button>()) button->AddListener([this] { RefreshChoose(); });
    // showChoose calls 显示 on the offers it activates, so their labels do not depend on their own
    // Start having run.
    showChoose();
}

void 楼层奖励面板::Update() {
    if (closing_) return;
    if (auto* gm = GameManager::instance; gm && choose_text && chooseShown_.Changed(choose_text, gm->refreshChooseTimes))
        choose_text->text = Format("{0}", gm->refreshChooseTimes);
    // Once no pick is owed, the label is emptied instead of showing a zero.
    if (待选次数_text && pendingShown_.Changed(待选次数_text, 待选次数))
        待选次数_text->text = 待选次数 > 0 ? Format("还可再选{0}次", 待选次数) : std::string();
    // Idle hunting plays on by itself: it takes an offer rather than wait for the player.
    if (idleHunting()) {
        // The wait adds up frame by frame to 3 seconds. When a claim leads to another owed pick,
        // 领取完成 sets it back to 0, so each of those offers gets a full wait.
        自动领取计时器 += time().deltaTime;
        if (自动领取计时器 >= kAutoClaimSeconds) 自动领取();
    } else {
        // Leaving idle hunting drops a partial wait, so the next spell starts from 0.
        自动领取计时器 = 0;
    }
}

void 楼层奖励面板::showChoose() {
    // Three different offers; a list with fewer shows them all.
    int want = std::min<int>(3, int(奖励选项列表.size()));
    // A draw that lands on an active offer is thrown back, so no offer appears twice. Offers
    // already active count toward the total, which is why RefreshChoose and 领取完成 hide the whole
    // list before calling this.
    while (ActiveCount() < want) {
        Entity* e = 奖励选项列表[size_t(Random::Range(0, int(奖励选项列表.size())))];
        if (!e || e->activeSelf) continue;
        e->SetActive(true);
        if (auto* offer = e->GetComponent<FloorChoose>()) offer->显示();
    }
    // The shown offers side by side, in list order.
    std::vector<Entity*> shown;
    for (Entity* e : 奖励选项列表)
        if (e && e->activeSelf) shown.push_back(e);
    constexpr float kStep = 380;
    // Centres the row on 0: three offers sit at -380, 0 and 380, two at -190 and 190.
    for (size_t i = 0; i < shown.size(); ++i)
        if (auto* rt = shown[i]->GetComponent<RectTransform>())
            rt->anchoredPosition = {(float(i) - float(shown.size() - 1) / 2) * kStep, 0};
    if (auto* m = FloorRewardsManager::instance) {
        m->当前选项.clear();
        for (Entity* e : shown)
            if (auto* offer = e->GetComponent<FloorChoose>()) m->当前选项.push_back(offer->chooseID);
    }
}

// The count is checked before anything is hidden, so a refused refresh leaves the current offers
// standing. The new draw uses the full list, so an offer just hidden may return. Owed picks are
// not touched.
void 楼层奖励面板::RefreshChoose() {
    if (closing_) return;
    auto* gm = GameManager::instance;
    if (!gm || gm->refreshChooseTimes <= 0) {
        if (MesManager::instance) MesManager::instance->mes_box("刷新次数不足");
        return;
    }
    for (Entity* e : 奖励选项列表)
        if (e) e->SetActive(false);
    showChoose();
    gm->refreshChooseTimes -= 1;
}

void 楼层奖励面板::领取完成() {
    if (closing_) return;
    // With one pick owed, the first claim lowers the count to 0 and draws again, and the second
    // claim closes the panel.
    if (待选次数 > 0) {
        待选次数 -= 1;
        自动领取计时器 = 0;
        for (Entity* e : 奖励选项列表)
            if (e) e->SetActive(false);
        showChoose();
        return;
    }
    // Set before Destroy so that Update, a refresh, a further claim and OpenPanel all ignore this
    // panel from here on, even if its entity lingers for a while.
    closing_ = true;
    if (auto* m = FloorRewardsManager::instance) m->当前选项.clear();
    scene().Destroy(entity);
}

void 楼层奖励面板::自动领取() {
    // The first offer shown, passing over one that would do nothing (战力增幅 without the horn).
    FloorChoose* pick = nullptr;
    for (Entity* e : 奖励选项列表)
        if (auto* offer = e && e->activeSelf ? e->GetComponent<FloorChoose>() : nullptr) {
            // The first shown offer is the fallback: if none would change anything, it is still
            // taken so that the panel does not stay open.
            if (!pick) pick = offer;
            if (offer->DoesSomething()) {
                pick = offer;
                break;
            }
        }
    if (!pick) return;
    // Whoever comes back to the screen learns what was taken for them.
    if (MesManager::instance && pick->name_text)
        MesManager::instance->mes_box(Format("挂机自动领取了楼层奖励：{0}", pick->name_text->text));
    // The claim comes last because it may destroy the panel that owns this offer, and the message
    // above still needs its name label.
    pick->领取楼层奖励();
}

int 楼层奖励面板::ActiveCount() const {
    int n = 0;
    for (Entity* e : 奖励选项列表)
        if (e && e->activeSelf) ++n;
    return n;
}

void 楼层奖励面板::Reflect(FieldVisitor& v) {
    FIELD(content);
    FIELD(choose_text);
    FIELD(奖励选项列表);
    FIELD(待选次数);
    FIELD(自动领取计时器);
    METHOD(showChoose);
    METHOD(RefreshChoose);
}

// ---- one offer ----

void FloorChoose::Start() {
    // The panel may already have called 显示; a second call only refreshes the total. The button is
    // wired here and not in 显示, which runs on every draw and would add another handler each time.
    显示();
    if (Entity* b = entity->Find("领取"))
        if (auto* button = b->GetComponent<Button>()) button->AddListener([this] { 领取楼层奖励(); });
}

void FloorChoose::显示() {
    if (!setUp_) {
        setUp_ = true;
        name_text = textOfChild(entity, 0);
        des_text = textOfChild(entity, 1);
        text = textOfChild(entity, 2);
        // Climbs to the nearest ancestor carrying the panel component. The leading :: is needed
        // because the member of the same name hides the class inside FloorChoose.
        for (Entity* up = entity->parent; up && !楼层奖励面板; up = up->parent)
            if (up->GetComponent<::楼层奖励面板>()) 楼层奖励面板 = up;
        // The first row with this id fills the labels; without a match they keep their text. The
        // icon label takes 3 bytes, the length of a common Chinese character in UTF-8.
        if (auto* slm = SaveLoadManager::instance)
            for (const Floor& row : slm->floorDataList.floor_list)
                if (row.floorId == chooseID) {
                    if (name_text) name_text->text = row.floorName;
                    if (des_text) des_text->text = row.floorDes;
                    // The name's first character stands in until the icon is drawn.
                    if (Entity* i = entity->Find("图标"))
                        if (auto* icon = i->GetComponent<Image>()) icon->label = row.floorName.substr(0, 3);
                    break;
                }
    }
    // Cleared first because 显示累计信息 writes nothing for ids without a displayed total, such as 0 to
    // 4 or 110.
    if (text) text->text.clear();
    显示累计信息();
}

void FloorChoose::显示累计信息() {
    auto* m = FloorRewardsManager::instance;
    if (!m || !text) return;
    if (chooseID == 5 || chooseID == 6) {
        text->text = Format("累计：{0}秒", m->BonusOf(chooseID));
    } else if ((chooseID >= 101 && chooseID <= 109) || chooseID == 111 || chooseID == 112 || chooseID == 116 ||
               chooseID == 118) {
        if (const int* bonus = m->IntBonusOf(chooseID)) text->text = Format("累计：{0}", *bonus);
    } else if (chooseID == 114) {
        // Read directly, since this bonus is a float and IntBonusOf has no entry for 114.
        text->text = Format("累计：{0}", m->洞穴蜘蛛之心_114);
    }
}

void FloorChoose::领取楼层奖励() {
    auto* panel = 楼层奖励面板 ? 楼层奖励面板->GetComponent<::楼层奖励面板>() : nullptr;
    if (!entity->activeSelf || (panel && panel->Closing())) return;  // one claim per shown offer
    // The reward runs before the panel is told, because 领取完成 may hide or destroy this offer. The
    // handler's result is not used, so an id without a handler still spends the pick.
    RunHandler(chooseID);
    if (panel) panel->领取完成();
    else scene().Destroy(entity);
}

void FloorChoose::Reflect(FieldVisitor& v) {
    FIELD(chooseID);
    FIELD(name_text);
    FIELD(des_text);
    FIELD(text);
    METHOD(领取楼层奖励);
    METHOD(显示累计信息);
}
