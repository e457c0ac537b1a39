/*
 * Holds the progress that outlives a run: pieces and clear counts are earned here, pieces are
 * spent on the level cap and on two buyable relics, and the whole record goes to and from one JSON
 * file. The two relic items keep their own level and purchase state in SettingsStore, while the
 * manager carries copies of their levels for the file. Saving therefore runs the items first and
 * takes the record afterwards. Loading passes the record through range limits before it reaches
 * the live fields. The labels poll these values in Update.
 */
#include "meta/reincarnation_manager.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "core/run_place.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/saturate.h"
#include "engine/settings_store.h"
#include "engine/text_format.h"
#include "relics/relics_base.h"
#include "relics/relics_catalogue.h"
#include "relics/relics_manager.h"
#include "ui/cheat_manager.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
void message(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
FightUnit* thePlayer() {
    auto* fm = FightManager::instance;
    return fm && fm->Player ? fm->Player->GetComponent<FightUnit>() : nullptr;
}
template <class T>
T* itemOf(Entity* e) {
    // Null for a missing entity, a destroyed one or one without the component, so callers need a
    // single test before using an item.
    return e && !e->destroyed ? e->GetComponent<T>() : nullptr;
}
int count(int v) { return std::max(v, 0); }
int within(int v, int hi) { return std::clamp(v, 0, hi); }
}  // namespace

// ---- pieces and clears ----

void ReincarnationManager::Update() {
    RunPlace* map = RunPlace::live;
    // Only difficulty 6 feeds the record, and it only rises here: reaching floor 12 after a record
    // of 30 leaves 30.
    if (map && map->当前难度 == 6 && map->map_layers > 无尽最高层数) 无尽最高层数 = map->map_layers;
}

void ReincarnationManager::根据难度获得轮回碎片(int 难度) {
    static constexpr int pieces[] = {20, 40, 70, 150, 300, 500};
    // The difficulty is the index into the table, so 3 pays 150; a value outside 0 to 5, such as
    // 6, pays nothing.
    if (难度 >= 0 && 难度 <= 5) AddSaturating(reincarnationPiece, pieces[难度]);
}

void ReincarnationManager::更新通关次数(int 难度) {
    if (auto* cheat = CheatManager::instance) AddSaturating(cheat->gamePass, 1);
    // The order must match the difficulty numbers, since the difficulty picks the counter. The
    // total in CheatManager goes up for a difficulty outside 0 to 5 too, while no counter here
    // does.
    int* counts[] = {&新手_gamePass, &简单_gamePass, &普通_gamePass, &困难_gamePass, &恶梦_gamePass, &地狱_gamePass};
    if (难度 >= 0 && 难度 <= 5) AddSaturating(*counts[难度], 1);
}

float ReincarnationManager::算出通关次数的经验值百分比() {
    // The result is a factor, not a percentage number: 10 clears of 普通 and 5 of 地狱 give 0.4 + 0.35
    // = 0.75. It stops at 3, which 50 clears of 地狱 (3.5) already exceed.
    float p = 0.02f * float(新手_gamePass) + 0.03f * float(简单_gamePass) + 0.04f * float(普通_gamePass) +
              0.05f * float(困难_gamePass) + 0.06f * float(恶梦_gamePass) + 0.07f * float(地狱_gamePass);
    p = std::min(p, 3.0f);
    Log::Debug("算出通关次数的经验值百分比是" + ToText(p));
    return p;
}

// The demon-eye badge and the clear counts feed two relics.
float relic_meta::魔眼徽章等级上限() {
    return ReincarnationManager::instance ? float(ReincarnationManager::instance->魔眼徽章等级上限) : 0;
}
float relic_meta::算出通关次数的经验值百分比() {
    return ReincarnationManager::instance ? ReincarnationManager::instance->算出通关次数的经验值百分比() : 0;
}

// ---- the save file ----

ReincarnationData ReincarnationManager::DataToReincarnation() {
    ReincarnationData d;  // the three run counters stay 0 in this file
    // Copies the shared base part in one go, so a field added to ReincarnationProgress is saved
    // without a change here. Loading copies field by field and needs its own line for it.
    static_cast<ReincarnationProgress&>(d) = *this;
    return d;
}

void ReincarnationManager::ReincarnationDataToGame(const ReincarnationData& d) {
    // A hand-edited or damaged file cannot make counts negative, badges beyond
    // their cap or the level cap overflow the player's level.
    reincarnationPiece = count(d.reincarnationPiece);
    levelCap = within(d.levelCap, kMaxSavedLevelCap);
    无尽最高层数 = within(d.无尽最高层数, kMaxSavedEndlessFloor);
    梦境等级 = count(d.梦境等级);
    新手_gamePass = count(d.新手_gamePass);
    简单_gamePass = count(d.简单_gamePass);
    普通_gamePass = count(d.普通_gamePass);
    困难_gamePass = count(d.困难_gamePass);
    恶梦_gamePass = count(d.恶梦_gamePass);
    地狱_gamePass = count(d.地狱_gamePass);
    // The items reload from the stored settings, not from the record. The file's two levels go
    // only into the manager's copies, which the next save overwrites from the items if these
    // exist.
    if (auto* horn = itemOf<轮回_断裂的兽角>(断裂的兽角)) horn->读取断裂的兽角();
    if (auto* crystal = itemOf<轮回_荣耀水晶>(荣耀水晶)) crystal->读取荣耀水晶();
    轮回_断裂的兽角等级 = within(d.轮回_断裂的兽角等级, kMaxReincarnationRelicLevel);
    轮回_荣耀水晶的等级 = within(d.轮回_荣耀水晶的等级, kMaxReincarnationRelicLevel);
    // The stored-setting copies of two badges are written at save; the file's values count.
    全能徽章等级上限 = within(d.全能徽章等级上限, kMaxBadgeLevel);
    收割徽章等级上限 = within(d.收割徽章等级上限, kMaxBadgeLevel);
    善战徽章等级上限 = within(d.善战徽章等级上限, kMaxBadgeLevel);
    重生徽章等级上限 = within(d.重生徽章等级上限, kMaxBadgeLevel);
    魔眼徽章等级上限 = within(d.魔眼徽章等级上限, kMaxBadgeLevel);
    龙焰徽章等级上限 = within(d.龙焰徽章等级上限, kMaxBadgeLevel);
    霸气徽章等级上限 = within(d.霸气徽章等级上限, kMaxBadgeLevel);
}

void ReincarnationManager::SaveReincarnation() {
    // Must come before DataToReincarnation: saving an item also writes its level into the
    // manager's copy, and the record would otherwise carry the level of the previous save.
    if (auto* horn = itemOf<轮回_断裂的兽角>(断裂的兽角)) horn->保存断裂的兽角();
    if (auto* crystal = itemOf<轮回_荣耀水晶>(荣耀水晶)) crystal->保存荣耀水晶();
    SettingsStore::SetInt("全能徽章等级上限", 全能徽章等级上限);
    SettingsStore::SetInt("重生徽章等级上限", 重生徽章等级上限);
    SettingsStore::Save();
    ReincarnationData d = DataToReincarnation();
    if (auto* slm = SaveLoadManager::instance) slm->SaveJson(REINCARNATION_DATE, d);
}

void ReincarnationManager::LoadReincarnation() {
    auto* slm = SaveLoadManager::instance;
    if (!slm) return;
    // No file yet is the first game, not a fault; a damaged one leaves every value as it is.
    if (!PersistentFiles::Exists(REINCARNATION_DATE)) {
        Log::Debug("轮回存档不存在");
        return;
    }
    if (auto d = slm->LoadFromJson<ReincarnationData>(REINCARNATION_DATE)) ReincarnationDataToGame(*d);
}

void ReincarnationManager::Reflect(FieldVisitor& v) {
    FIELD(reincarnationPiece);
    FIELD(levelCap);
    FIELD(无尽最高层数);
    FIELD(梦境等级);
    FIELD(新手_gamePass);
    FIELD(简单_gamePass);
    FIELD(普通_gamePass);
    FIELD(困难_gamePass);
    FIELD(恶梦_gamePass);
    FIELD(地狱_gamePass);
    FIELD(轮回_断裂的兽角等级);
    FIELD(轮回_荣耀水晶的等级);
    FIELD(全能徽章等级上限);
    FIELD(收割徽章等级上限);
    FIELD(收割徽章是否已经使用);
    FIELD(善战徽章等级上限);
    FIELD(重生徽章等级上限);
    FIELD(重生徽章是否已经使用);
    FIELD(魔眼徽章等级上限);
    FIELD(龙焰徽章等级上限);
    FIELD(霸气徽章等级上限);
    // The items by their state, not as whole entities.
    auto* horn = itemOf<轮回_断裂的兽角>(断裂的兽角);
    auto* crystal = itemOf<轮回_荣耀水晶>(荣耀水晶);
    ReflectField(v, "断裂的兽角", horn);
    ReflectField(v, "荣耀水晶", crystal);
    METHOD(SaveReincarnation);
    METHOD(LoadReincarnation);
}

// ---- the two reincarnation relics ----

void 轮回遗物::Update() {
    if (lv_text && lvShown_.Changed(lv_text, relicsLv)) lv_text->text = Format("Lv.{0}", relicsLv);
}

void 轮回遗物::购买() {
    if (is_buy == "已经购买") {
        message("无法重复购买");
        return;
    }
    if (is_buy != "未购买" && !is_buy.empty()) return;
    auto* rm = ReincarnationManager::instance;
    // A missing manager ends in the same message as too few pieces, and nothing is changed.
    if (rm && rm->reincarnationPiece >= 10) {
        rm->reincarnationPiece -= 10;
        is_buy = "已经购买";
        relicsLv = 1;
        message("购买成功！");
    } else {
        message("碎片不足，需要10枚轮回碎片！");
    }
}

void 轮回遗物::强化() {
    if (is_buy == "未购买" || is_buy.empty()) {
        message("请先购买遗物，在进行强化！");
        return;
    }
    if (relicsLv >= kMaxReincarnationRelicLevel) {
        message("已达最大等级无法强化！");
        return;
    }
    auto* rm = ReincarnationManager::instance;
    // The price grows by 7 with each level: going from level 1 to 2 costs 17, from 2 to 3 costs
    // 24.
    int cost = 7 * relicsLv + 10;
    if (!rm || rm->reincarnationPiece < cost) {
        message(Format("碎片不足，需要<color=red> {0} </color>枚轮回碎片！", cost));
        return;
    }
    rm->reincarnationPiece -= cost;
    relicsLv += 1;
    // The one the player wears grows with it.
    if (auto* held = RelicsManager::Held(RelicName(), thePlayer()); held && RelicsManager::instance)
        RelicsManager::instance->RaiseLevel(thePlayer(), held, 1);
    message("强化成功！");
}

void 轮回遗物::装备() {
    if (is_buy == "未购买" || is_buy.empty()) {
        message("请先购买遗物，才能装备！");
        return;
    }
    if (is_buy != "已经购买") return;
    FightUnit* player = thePlayer();
    // Looked up by name first, so that equipping twice does not give the player a second copy.
    if (RelicsManager::Held(RelicName(), player)) {
        message("你已经装备成功！");
        return;
    }
    if (auto* relics = RelicsManager::instance; relics && player)
        relics->AddRelicsAndLv(RelicId(), player->entity, relicsLv);
    message("装备成功！");
}

void 轮回遗物::保存() {
    SettingsStore::SetInt(LevelKey(), relicsLv);
    SettingsStore::SetString(BoughtKey(), is_buy);
    // ManagerCopy returns a reference to the field belonging to this item, so the assignment lands
    // in the manager itself; SaveReincarnation relies on it.
    if (auto* rm = ReincarnationManager::instance) ManagerCopy(*rm) = relicsLv;
    SettingsStore::Save();
}

void 轮回遗物::读取() {
    // Levels run 1 to 10 once bought; anything else in the store is out of reach.
    relicsLv = std::clamp(SettingsStore::GetInt(LevelKey()), 0, kMaxReincarnationRelicLevel);
    is_buy = SettingsStore::GetString(BoughtKey());
    // A bought item is at least level 1: a stored -3 is clamped to 0 and then lifted to 1. An item
    // not bought keeps the clamped value.
    if (is_buy == "已经购买") relicsLv = std::max(relicsLv, 1);
}

void 轮回遗物::Reflect(FieldVisitor& v) {
    FIELD(relicsLv);
    FIELD(is_buy);
    METHOD(购买);
    METHOD(强化);
    METHOD(装备);
}

// ---- the reincarnation space ----

void 轮回空间::Update() {
    auto* rm = ReincarnationManager::instance;
    if (!rm) return;
    if (rein_text && pieceShown_.Changed(rein_text, rm->reincarnationPiece))
        rein_text->text = Format("轮回碎片：{0}", rm->reincarnationPiece);
    if (levelCap_text && capShown_.Changed(levelCap_text, rm->levelCap))
        levelCap_text->text = Format("等级上限：{0}", rm->levelCap);
}

void 轮回空间::突破等级上限() {
    auto* rm = ReincarnationManager::instance;
    if (!rm || rm->reincarnationPiece <= 0) {
        message("轮回碎片不足！");
        return;
    }
    // One piece buys one level of the cap. The test above keeps the piece count from going below
    // zero.
    rm->reincarnationPiece -= 1;
    AddSaturating(rm->levelCap, 1);
    message("恭喜！突破等级上限成功！");
}

void 轮回空间::打开轮回空间介绍页面() {
    if (轮回空间介绍页面) 轮回空间介绍页面->SetActive(true);
}

void 轮回空间::关闭轮回空间介绍页面() {
    if (轮回空间介绍页面) 轮回空间介绍页面->SetActive(false);
}

void 轮回空间::Reflect(FieldVisitor& v) {
    FIELD(rein_text);
    FIELD(levelCap_text);
    FIELD(轮回空间介绍页面);
    METHOD(突破等级上限);
}
