#include "meta/dream_manager.h"

#include <algorithm>
#include <iterator>

#include "combat/buff_manager.h"
#include "combat/fight_hooks.h"
#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "combat/monster_manager.h"
#include "core/save_load_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/saturate.h"
#include "engine/text_format.h"
#include "meta/reincarnation_manager.h"
#include "relics/relics_manager.h"
#include "talents/talent_manager.h"
#include "ui/ui_manager.h"

namespace {
FightUnit* fighterOf(Entity* e) {
    return e && !e->destroyed ? e->GetComponent<FightUnit>() : nullptr;
}

// Linear search in the loaded dream table; null when the manager is missing or the id has no row.
// The result points into the table itself, so use it at once and do not keep it.
const Dream* rowOf(int dreamID) {
    if (!SaveLoadManager::instance) return nullptr;
    for (const Dream& d : SaveLoadManager::instance->dreamDataList.dream_list)
        if (d.DreamId == dreamID) return &d;
    return nullptr;
}

// The battle options 0 … 5 put a buff on one side.
struct BattleBuff {
    const char* buff;
    bool onPlayer;
    float seconds;
};
// The option id is the index: 0 to 2 burden the player, 3 to 5 help the monster. Reordering the
// rows changes what a saved choice does.
const BattleBuff kBattleBuffs[] = {{"燃烧", true, 120},  {"震慑", true, 10},
                                   {"寄生", true, 120},  {"复苏", false, 120},
                                   {"坚盾", false, 120}, {"冥想", false, 120}};

// The floor options 7 … 10 give a talent at level 100, 11 … 14 a relic.
struct TalentOption {
    int talentId;
    const char* name;
};
// Indexed by id minus 7. Id and name in a row must belong to the same talent, because the name is
// used to check for it and the id to add it.
const TalentOption kTalentOptions[] = {{1, "分裂"}, {2, "虚无"}, {5, "生机"}, {8, "猪皮"}};
const int kRelicOptions[] = {2, 7, 14, 15};

std::string levelLine(int D, int points) {
    return Format("当前梦境等级:{0} 通关时可获得梦境等级：{1}", D, points);
}
}  // namespace

// ---- one option ----

void DreamChoose::Click_Choose() {
    auto* dm = DreamManager::instance;
    int points = dm ? dm->getDreamvalue(dreamId) : 0;
    if (is_Onclick) {
        is_Onclick = false;
        if (dm) dm->dreamLv -= points;
    } else {
        is_Onclick = true;
        if (dm) dm->dreamLv += points;
    }
    tint();
    // Comes after the total has changed, because this call also prints dreamLv in the level line.
    if (dm) dm->showDreamDes(dreamId);
}

void DreamChoose::Start() {
    // The tables are loaded when the scene is created, after the panel was built.
    if (const Dream* d = rowOf(dreamId)) {
        if (名字) 名字->text = d->DreamName;
        if (点数) 点数->text = Format("点数 +{0}", d->DreamValue);
        if (时机) 时机->text = d->DreamState;
    }
    // Tints even when the table has no row for this id, so an option that starts switched on looks
    // that way before the first click.
    tint();
}

void DreamChoose::tint() {
    if (image) image->color = is_Onclick ? On() : Off();
    if (选中标记) 选中标记->SetActive(is_Onclick);
    if (未选遮罩) 未选遮罩->SetActive(!is_Onclick);
}

void DreamChoose::Reflect(FieldVisitor& v) {
    FIELD(dreamId);
    FIELD(is_Onclick);
    METHOD(Click_Choose);
}

// ---- the panel ----

int DreamManager::getDreamvalue(int dreamID) const {
    const Dream* d = rowOf(dreamID);
    return d ? d->DreamValue : 0;
}

void DreamManager::showDreamDes(int dreamID) {
    if (const Dream* d = rowOf(dreamID))
        if (dreamDes_text) dreamDes_text->text = d->DreamDes;
    if (梦境等级文本) 梦境等级文本->text = levelLine(当前梦境等级(), dreamLv);
}

void DreamManager::选择完毕() {
    // The choice is made once; confirming again must not count an option twice.
    dreamChooseList.clear();
    // The list follows the order of allDreamObj, not the order of the clicks. Destroyed or missing
    // entries are skipped.
    for (Entity* e : allDreamObj) {
        auto* option = e && !e->destroyed ? e->GetComponent<DreamChoose>() : nullptr;
        if (option && option->is_Onclick) dreamChooseList.push_back(option->dreamId);
    }
    save_Dream_Data();
    if (UIManager::instance) UIManager::instance->关闭梦境模式界面();
}

int DreamManager::当前梦境等级() const {
    return ReincarnationManager::instance ? ReincarnationManager::instance->梦境等级 : 0;
}

void 梦境面板::Update() {
    auto* dm = DreamManager::instance;
    // Watches both the permanent level and the running total, so the line is rewritten when either
    // one moves.
    if (dm && shown_.Changed(dm->当前梦境等级(), dm->dreamLv) && dm->梦境等级文本)
        dm->梦境等级文本->text = levelLine(dm->当前梦境等级(), dm->dreamLv);
}

// ---- victory ----

void DreamManager::游戏通关时结算梦境等级() {
    int sum = 0;
    for (int id : dreamChooseList) sum += getDreamvalue(id);
    dreamLv = sum;
    if (auto* rm = ReincarnationManager::instance) AddSaturating(rm->梦境等级, dreamLv);
}

// ---- battle start ----

std::string DreamManager::梦境等级攻击加成(FightUnit& player, int D) {
    float physical = float(D) * 0.005f * player.PhysicalAtk;
    float magic = float(D) * 0.005f * player.MagicAtk;
    player.ExtraPhysicalAtk += RoundHalfEven(physical);
    player.ExtraMagicAtk += RoundHalfEven(magic);
    return Format("【你当前梦境等级：{0}，额外物理攻击力增加：{1}，额外魔法攻击力增加：{2}】", D,
                  physical, magic);
}

void DreamManager::战斗开始根据梦境等级提升攻击力() {
    auto* fm = FightManager::instance;
    FightUnit* player = fm ? fighterOf(fm->Player) : nullptr;
    if (!player) return;
    fm->ShowFightMes(梦境等级攻击加成(*player, 当前梦境等级()));
}

void DreamManager::tiggerDreamFighting() {
    auto* fm = FightManager::instance;
    if (!fm) return;
    auto* buffs = BuffManager::instance;
    for (int id : dreamChooseList) {
        // The ids that match neither branch here, 7 to 14, are floor options and take effect in
        // 梦境楼层效果.
        if (id >= 0 && id < int(std::size(kBattleBuffs))) {
            const BattleBuff& b = kBattleBuffs[id];
            if (buffs)
                buffs->AddBuffByName(b.buff, b.onPlayer ? fm->Player : fm->Monster, b.seconds);
        } else if (id == 6) {
            if (FightUnit* m = fighterOf(fm->Monster)) {
                // The shield grows with the monster's level: LV = 12 gives 120.
                m->GetShield(10.0f * float(m->LV));
                Log::Debug("怪物获得了护盾+++++++++");
            }
        }
    }
}

// ---- descending ----

void DreamManager::梦境楼层效果(int dreamID, Entity* monster) {
    FightUnit* m = fighterOf(monster);
    if (!m) return;
    if (dreamID >= 7 && dreamID <= 10) {
        const TalentOption& t = kTalentOptions[dreamID - 7];
        auto* talents = TalentManager::instance;
        // Monsters with an ID above 98 get no talent from these options. One that already has the
        // talent is skipped, so descending again does not add it twice; the relic branch below has
        // neither test.
        if (!talents || m->ID > 98 || talents->FindTalentBaseByName(t.name, monster)) return;
        talents->AddTalent(monster, t.talentId, 100, m->talentGird);
    } else if (dreamID >= 11 && dreamID <= 14) {
        if (auto* relics = RelicsManager::instance)
            relics->AddRelics(kRelicOptions[dreamID - 11], monster);
    }
}

void DreamManager::tiggerDreamGoToNextLayaers() {
    auto* mm = MonsterManager::instance;
    if (!mm) return;
    // The monster list is copied afresh for each option, so changes made by one option are seen by
    // the next. Missing or destroyed monsters in it are dropped by fighterOf.
    for (int id : dreamChooseList) {
        // A copy: adding a talent or relic must not disturb the walk.
        std::vector<Entity*> live = mm->live_mon_List;
        for (Entity* m : live) 梦境楼层效果(id, m);
    }
}

// ---- the run's file ----

DreamChooseList DreamManager::DreamChooseDate() const {
    DreamChooseList list;
    list.choose_list = dreamChooseList;
    return list;
}

void DreamManager::DataToDreamChoose(const DreamChooseList& list) {
    // Only what the panel can choose: ids 0 … 14, each once, in the file's order.
    dreamChooseList.clear();
    // The file is filtered, not rejected: 3, 3, 20, 7 loads as 3, 7. The range test matters
    // because the ids later choose table rows.
    for (int id : list.choose_list) {
        if (id < 0 || id >= kDreamOptions) continue;
        if (std::find(dreamChooseList.begin(), dreamChooseList.end(), id) != dreamChooseList.end())
            continue;
        dreamChooseList.push_back(id);
    }
}

void DreamManager::save_Dream_Data() {
    if (!SaveLoadManager::instance) return;
    // An empty choice is written as well, so confirming with nothing selected is also recorded.
    DreamChooseList list = DreamChooseDate();
    SaveLoadManager::instance->SaveJson(DREAM_DATA, list);
}

void DreamManager::load_Dream_Data() {
    if (!SaveLoadManager::instance) return;
    // Missing or damaged: the choice stays as it is.
    if (auto list = SaveLoadManager::instance->LoadFromJson<DreamChooseList>(DREAM_DATA))
        DataToDreamChoose(*list);
}

void DreamManager::delectDreamJson() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->deleteSaveFile(DREAM_DATA);
}

void DreamManager::Reflect(FieldVisitor& v) {
    FIELD(dreamDes_text);
    FIELD(梦境等级文本);
    FIELD(dreamLv);
    FIELD(dreamChooseList);
    FIELD(allDreamObj);
    METHOD(选择完毕);
}

// ---- when the dream options act in a battle ----

namespace {
class DreamHooks final : public fight_hooks::Hook {
public:
    void BattleStarts(FightUnit*, FightUnit&) override {
        auto* dream = DreamManager::instance;
        if (!dream) return;
        dream->战斗开始根据梦境等级提升攻击力();
        dream->tiggerDreamFighting();
    }
};
DreamHooks dreamHooks;
const bool installed = fight_hooks::Install(fight_hooks::Group::dreams, &dreamHooks);
}  // namespace
