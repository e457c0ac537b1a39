/*
 * Pays out and spends what the player gains from beaten monsters' skills. OpenSkillChoice copies
 * the choice panel and switches on one entry per skill of the monster; analysing an entry adds
 * experience to the matching skill-space entry in SkillManager's skill_Space_List and points to
 * GameManager's skillPonit. A SkillSpace entry then spends both on levels, and learns or forgets
 * its skill through learning_space. Whether the player has a skill is looked up by name each time,
 * and the labels are polled in Update but rewritten only when their values change.
 */
#include "skills/skill_learning.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/data_records.h"
#include "core/game_manager.h"
#include "engine/entity.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "relics/relics_manager.h"
#include "ui/learning_space.h"
#include "ui/mes_manager.h"

namespace {
Entity* thePlayer() {
    return FightManager::instance ? FightManager::instance->Player : nullptr;
}
void message(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
bool playerOwns(const std::string& name) {
    auto* sm = SkillManager::instance;
    return sm && sm->FindSkillBaseByName(name, thePlayer());
}
bool playerHolds(const char* relic) {
    Entity* p = thePlayer();
    return RelicsManager::Holds(p && !p->destroyed ? p->GetComponent<FightUnit>() : nullptr, relic);
}
// Null means not learned, but also no manager or no living player, so callers need no checks of
// their own.
SkillBase* playersOwn(const std::string& name) {
    auto* sm = SkillManager::instance;
    Entity* e = sm ? sm->FindSkillEntityByName(name, thePlayer()) : nullptr;
    return e ? e->GetComponent<SkillBase>() : nullptr;
}
Text* textOfChild(Entity* e, size_t i) {
    return e && i < e->children.size() ? e->children[i]->GetComponent<Text>() : nullptr;
}
}  // namespace

// ---- the choice panel ----

void 技能选择面板::Awake() {
    Content = entity->Find("技能区/Content");
    解析技能介绍面板 = entity->Find("解析技能介绍面板");
    skill_list.clear();
    if (Content)
        for (Entity* c : Content->children) skill_list.push_back(c);
    Log::Debug("技能选择数量：" + std::to_string(skill_list.size()));
    // Copies share no handlers: this copy's own buttons call this copy.
    auto bind = [this](const char* path, auto fn) {
        if (Entity* b = entity->Find(path))
            if (auto* button = b->GetComponent<Button>()) button->AddListener(fn);
    };
    bind("关闭", [this] { 关闭技能选择(); });
    bind("解析说明", [this] { 打开解析技能介绍(); });
    bind("解析技能介绍面板/关闭说明", [this] { 关闭解析技能介绍(); });
}

// Sets the number of choices outright, so a count stored before Start is lost.
void 技能选择面板::Start() {
    技能选择次数 = playerHolds("秘术宝典") ? 2 : 1;
}

void 技能选择面板::Update() {
    if (closing_) return;
    if (MonsterManager::instance && MonsterManager::instance->is_begin) {
        // While is_begin is set the panel gives the player two seconds, then analyses what is
        // still offered and closes. This branch returns early, so the test for an empty panel
        // below runs only while is_begin is not set.
        自动选择计时器 += time().deltaTime;
        if (自动选择计时器 >= 2) {
            自动选择技能();
            关闭技能选择();
        }
        return;
    }
    // A beaten demon king or a monster without skills offers nothing: nothing to wait for.
    if (getSkillActiveCount() == 0) 关闭技能选择();
}

void 技能选择面板::ShowSkillChoose(const std::vector<mon_skills>& list) {
    // Entries have to be switched on first: the layout below places only the active ones.
    for (const mon_skills& m : list) findSkillSetLv(m.skillId, m.skillLv);
    // The offered entries side by side, four to a row, in child order.
    std::vector<Entity*> shown;
    for (Entity* e : skill_list)
        if (e && e->activeSelf) shown.push_back(e);
    constexpr size_t kPerRow = 4;
    constexpr float kStepX = 295, kStepY = 345;
    // Rounds up: 5 entries give (5 + 3) / 4 = 2 rows, 4 give 1, none give 0.
    size_t rows = (shown.size() + kPerRow - 1) / kPerRow;
    for (size_t i = 0; i < shown.size(); ++i) {
        auto* rt = shown[i]->GetComponent<RectTransform>();
        if (!rt) continue;
        size_t row = i / kPerRow, inRow = std::min(kPerRow, shown.size() - row * kPerRow);
        // Each row is centred on its own count, and the rows together around 0. With 5 entries the
        // first row gets x = -442.5, -147.5, 147.5, 442.5 at y = 172.5; the fifth is alone in its
        // row, at x = 0 and y = -172.5.
        rt->anchoredPosition = {(float(i % kPerRow) - float(inRow - 1) / 2) * kStepX,
                                (float(rows - 1) / 2 - float(row)) * kStepY};
    }
    // The grid's own size: the area shrinks it when it has more rows than room.
    if (auto* rt = Content ? Content->GetComponent<RectTransform>() : nullptr)
        rt->sizeDelta = {float(std::min(shown.size(), kPerRow)) * kStepX,
                         float(std::max<size_t>(rows, 1)) * kStepY};
}

// Only the first entry with the ID is switched on. If the list names an ID twice, the later level
// replaces the earlier one; an ID without an entry is logged and offers nothing.
void 技能选择面板::findSkillSetLv(int ID, int LV) {
    for (Entity* e : skill_list) {
        auto* entry = e ? e->GetComponent<SkillChoose>() : nullptr;
        if (!entry || entry->skillID != ID) continue;
        e->SetActive(true);
        entry->skillLV = LV;
        return;
    }
    Log::Debug("******错误,技能选择ID错误！！！！！！");
}

int 技能选择面板::getSkillActiveCount() const {
    int n = 0;
    for (Entity* e : skill_list)
        if (e && e->activeSelf) ++n;
    return n;
}

void 技能选择面板::自动选择技能() {
    if (!Content) return;
    // An analysed entry is hidden, not taken out of Content, so the list being walked stays the
    // same. Each call also reports to the panel, which may ask to close before the loop ends.
    for (Entity* c : Content->children)
        if (c->activeSelf)
            if (auto* entry = c->GetComponent<SkillChoose>()) entry->解析技能();
}

void 技能选择面板::打开解析技能介绍() {
    if (解析技能介绍面板) 解析技能介绍面板->SetActive(true);
}

void 技能选择面板::关闭解析技能介绍() {
    if (解析技能介绍面板) 解析技能介绍面板->SetActive(false);
}

void 技能选择面板::关闭技能选择() {
    if (closing_) return;
    // The close button, the timer and 选择完成 can all ask for closing; the flag lets only the first
    // of them destroy the panel.
    closing_ = true;
    scene().Destroy(entity);
}

void 技能选择面板::选择完成() {
    // With one choice, the first analysis closes the panel even if other entries are still active;
    // with two, the second does.
    if (getSkillActiveCount() == 0 || 技能选择次数 <= 0) 关闭技能选择();
}

void 技能选择面板::Reflect(FieldVisitor& v) {
    FIELD(Content);
    FIELD(解析技能介绍面板);
    FIELD(skill_list);
    FIELD(技能选择次数);
    FIELD(自动选择计时器);
    METHOD(自动选择技能);
    METHOD(打开解析技能介绍);
    METHOD(关闭解析技能介绍);
    METHOD(关闭技能选择);
}

// ---- a choice entry ----

int SkillChoose::ExpAward(int lv, bool owned) {
    // Both steps cut off fractions. Level 5 gives int(7.5) = 7, and an owned skill adds int(2.1) =
    // 2 for 9. At levels 1 and 2 the owned bonus comes to 0.
    int c = int(1.5 * lv);
    if (owned) c += int(c * 0.3);
    return c;
}

int SkillChoose::PointAward(int lv) {
    // Cut off as well: level 1 pays 0 points, level 5 pays int(3.5) = 3.
    return int(0.7 * lv);
}

void SkillChoose::Start() {
    initSkill();
    lv_name = textOfChild(entity, 0);
    skill_staste = textOfChild(entity, 1);
    ponit_text = textOfChild(entity, 2);
    // The field has the same name as the panel class and hides it inside this class, hence the
    // leading :: on the type here and below.
    for (Entity* up = entity->parent; up && !技能选择面板; up = up->parent)
        if (up->GetComponent<::技能选择面板>()) 技能选择面板 = up;
    if (Entity* b = entity->Find("解析"))
        if (auto* button = b->GetComponent<Button>()) button->AddListener([this] { 解析技能(); });
}

void SkillChoose::Update() {
    if (lv_name && nameShown_.Changed(lv_name, skillLV, skillName))
        lv_name->text = Format("LV.{0}\n{1}", skillLV, skillName);
    // Looked up every frame, so learning or forgetting the skill while the panel is open changes
    // both the status label and the promised experience.
    SkillBase* own = playersOwn(skillName);
    int ownLv = own ? own->skillLV : -1;
    if (skill_staste && ownShown_.Changed(skill_staste, ownLv))
        skill_staste->text = own ? Format("<color='#01FF00'>自身技能等级：{0}</color>", ownLv)
                                 : std::string("<color='#FF0600'>此技能未领悟</color>");
    // The label promises what analysing pays, the owned bonus included.
    if (ponit_text && pointsShown_.Changed(ponit_text, skillLV, own != nullptr))
        ponit_text->text = Format("经验值：{0}\n<color=purple>技能点：{1}</color>",
                                  ExpAward(skillLV, own != nullptr), PointAward(skillLV));
}

void SkillChoose::解析技能() {
    if (!entity->activeSelf) return;  // already analysed
    int lv = skillLV;
    GetSkillExp(skillID, ExpAward(lv, playerOwns(skillName)));
    if (auto* gm = GameManager::instance) gm->skillPonit += PointAward(lv);
    // Must come before 选择完成, which counts active entries: still active, the last one would keep
    // the panel from seeing that it is empty. It also makes a second click do nothing.
    entity->SetActive(false);
    ::技能选择面板* panel = nullptr;
    for (Entity* up = entity->parent; up && !panel; up = up->parent)
        panel = up->GetComponent<::技能选择面板>();
    if (panel) {
        panel->技能选择次数 -= 1;
        panel->选择完成();
    }
}

// The experience goes to the skill-space entry, not to the player's own copy, so skills not yet
// learned collect it too. The loop does not stop at a match: every entry with this ID is paid.
void SkillChoose::GetSkillExp(int ID, int EXP) {
    auto* sm = SkillManager::instance;
    if (!sm) return;
    for (Entity* e : sm->skill_Space_List) {
        auto* entry = e ? e->GetComponent<SkillBase>() : nullptr;
        if (!entry || entry->skillID != ID) continue;
        entry->skillExp += float(EXP);
        message(Format("获得<color=purple> {0} </color>技能经验!", EXP));
    }
}

void SkillChoose::Reflect(FieldVisitor& v) {
    SkillBase::Reflect(v);
    FIELD(技能选择面板);
    METHOD(解析技能);
}

// ---- a skill-space entry ----

int SkillSpace::LevelCap() {
    // The authority badge raises it.
    auto* rm = ReincarnationProgress::live;
    // The badge value is clamped, so the cap stays between 100 and 100 + kMaxBadgeLevel; without
    // live progress it is 100.
    return 100 + (rm ? std::clamp(rm->全能徽章等级上限, 0, kMaxBadgeLevel) : 0);
}

void SkillSpace::Start() {
    initSkill();
    // A level costs as much as the current level, so level 0 would be raised for nothing.
    if (skillLV == 0) skillLV = 1;
    // Looked up only where nothing is set yet, so references given from outside are kept.
    if (!Name_text) Name_text = textOfChild(entity, 0);
    if (!skill_staste && entity->children.size() > 1)
        skill_staste = entity->children[1]->GetComponent<Image>();
    if (!skill_Point_text) skill_Point_text = textOfChild(entity, 2);
}

void SkillSpace::Update() {
    if (Name_text && nameShown_.Changed(Name_text, skillLV, skillName))
        Name_text->text = Format("LV.{0}\n{1}", skillLV, skillName);
    if (skill_Point_text && expShown_.Changed(skill_Point_text, skillExp, skillLV))
        skill_Point_text->text = Format("技能经验值：{0}/{1}", skillExp, skillLV);
    RefeshSkill();
}

void SkillSpace::RefeshSkill() {
    SkillBase* own = playersOwn(skillName);
    int ownLv = own ? own->skillLV : -1;
    if (!ownShown_.Changed(skill_staste, ownLv)) return;
    if (skill_staste) skill_staste->color = own ? Color::Rgb(0, 255, 0) : Color::Rgb(255, 255, 255);
    learning_space::ShowMark(card, learned_text, ownLv, "已领悟", "未领悟");
}

// Bundles the three things learning_space needs: whether the player has the skill, how to give it
// and how to take it away. The functions hold bare pointers to this entry, the manager and the
// player, so they must not outlive them.
learning_space::PlayersCopy SkillSpace::playersCopy(SkillManager& sm, Entity* player) {
    return {
        [this] { return playerOwns(skillName); },
        [this, &sm, player] {
            auto* unit = player->GetComponent<PlayerUnit>();
            // The copy starts at this entry's level, so levels raised before learning count at
            // once.
            sm.AddSkill(player, skillID, skillLV, unit ? unit->skillGird : nullptr);
        },
        [this, &sm, player] {
            // A skill given without a grid hangs under the player itself: found by name instead.
            Entity* own = sm.FindSkillEntityByName(skillName, player);
            // The fallback has to be looked up before this call, since FindSkillEntityByName goes
            // through the fighter's skill list. The grid lookup below walks the grid's children
            // instead and destroys nothing itself.
            if (auto* unit = player->GetComponent<PlayerUnit>()) unit->RemoveSkill(skillID);
            Entity* grid = sm.DestorySkillGridByName(skillName, player);
            if (!grid) grid = own;
            if (grid) scene().Destroy(grid);
        },
    };
}

learning_space::Words SkillSpace::words() const {
    // Filled by position: three texts for learning, then three for forgetting, each in the order
    // refused for ownership, refused for lack of chances, done.
    return {"无法重复领悟技能！", "当前领悟技能资格不足，加油升级吧！", "恭喜领悟" + skillName + "技能成功！",
            "你尚未学习当前技能，无法遗忘！", "暂无遗忘次数！", "遗忘技能：" + skillName + "成功！"};
}

void SkillSpace::StudySkill() {
    auto* gm = GameManager::instance;
    auto* sm = SkillManager::instance;
    Entity* player = thePlayer();
    if (!gm || !sm || !player) return;
    learning_space::Learn(gm->studySkillTimes, playersCopy(*sm, player), words());
}

void SkillSpace::RemoveSkill() {
    auto* gm = GameManager::instance;
    auto* sm = SkillManager::instance;
    Entity* player = thePlayer();
    if (!gm || !sm || !player) return;
    learning_space::Forget(gm->studySkillTimes, gm->forgetSkillTimes, playersCopy(*sm, player), words());
}

void SkillSpace::SkillLvUp() {
    auto* gm = GameManager::instance;
    if (!gm) return;
    const int cap = LevelCap();
    if (skillLV >= cap) {
        message("已达等级上限!");
        return;
    }
    // Evaluated afresh on each call, as both the price (the current level) and the means change
    // with every level gained.
    auto short_ = [&] { return skillExp + float(gm->skillPonit) < float(skillLV); };
    if (short_()) {
        message("升级所需技能点或者熟练度不足!");
        return;
    }
    // One press raises as many levels as can be paid, at most 200. Level 3 with 4 experience and 5
    // points: experience pays 3, leaving 1; level 4 takes that 1 and 3 points; at level 5 the
    // remaining 2 points are too few, so it stops.
    for (int i = 0; i < 200 && !short_() && skillLV < cap; ++i) {
        if (skillExp >= float(skillLV)) {
            skillExp -= float(skillLV);
        } else {
            // Points cover only what experience lacks, so the difference must be taken before
            // skillExp is cleared.
            gm->skillPonit -= int(float(skillLV) - skillExp);
            skillExp = 0;
        }
        skillLV += 1;
        message("恭喜升级" + skillName + "成功!");
        // The player's copy is a separate object: without this it would go on fighting at its old
        // level. A skill not learned is raised in the skill space alone.
        if (SkillBase* own = playersOwn(skillName)) {
            own->skillLV = skillLV;
            own->ShowLevel();
        }
    }
}

void SkillSpace::Reflect(FieldVisitor& v) {
    SkillBase::Reflect(v);
    METHOD(StudySkill);
    METHOD(RemoveSkill);
    METHOD(SkillLvUp);
}

// ---- the skill space panel ----

void 技能空间::Update() {
    auto* gm = GameManager::instance;
    if (!gm) return;
    if (领悟资格 && studyShown_.Changed(领悟资格, gm->studySkillTimes))
        领悟资格->text = Format("领悟资格：{0}", gm->studySkillTimes);
    if (遗忘资格 && forgetShown_.Changed(遗忘资格, gm->forgetSkillTimes))
        遗忘资格->text = Format("遗忘资格：{0}", gm->forgetSkillTimes);
    if (技能点 && pointShown_.Changed(技能点, gm->skillPonit))
        技能点->text = Format("技能点：{0}", gm->skillPonit);
}

void 技能空间::打开技能空间介绍() {
    if (技能空间介绍面板) 技能空间介绍面板->SetActive(true);
}

// Despite its different name, it hides the same panel that 打开技能空间介绍 shows.
void 技能空间::关闭拟态空间介绍() {
    if (技能空间介绍面板) 技能空间介绍面板->SetActive(false);
}

void 技能空间::Reflect(FieldVisitor& v) {
    FIELD(技能空间介绍面板);
    METHOD(打开技能空间介绍);
    METHOD(关闭拟态空间介绍);
}

// ---- opening a choice panel ----

::技能选择面板* OpenSkillChoice(Entity* monster, int monsterId) {
    auto* sm = SkillManager::instance;
    auto* gm = GameManager::instance;
    // Exactly 10000 points still open a panel; 10001 do not.
    if (!sm || !gm || gm->skillPonit > 10000 || !sm->技能选择面板 || !sm->Canves) return nullptr;
    Entity* e = sm->scene().Instantiate(sm->技能选择面板, sm->Canves->position(), sm->Canves);
    if (auto* rt = e->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
    auto* panel = e->GetComponent<::技能选择面板>();
    // For ids above 98 no entry is switched on here; a panel with no active entry is closed by its
    // own Update.
    if (panel && monsterId <= 98) panel->ShowSkillChoose(sm->FindMonSkillIdLv(monster));
    return panel;
}
