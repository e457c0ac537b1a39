/*
 * Keeps a mimic space entry on screen, raises its level with gene pieces, and gives the player a
 * copy of its talent or takes that copy out. Entry and copy are separate objects matched by
 * talentName, so a level gained here is also written into the copy. Learning and forgetting go
 * through learning_space, which calls back into this entry and changes the qualification counters
 * held by GameManager. The panel class at the end displays those counters.
 */
#include "talents/talent_space.h"

#include "combat/fight_manager.h"
#include "combat/monster_manager.h"
#include "combat/player_unit.h"
#include "core/game_manager.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "talents/talent_catalogue.h"
#include "talents/talent_manager.h"
#include "ui/mes_manager.h"

namespace {
Entity* thePlayer() {
    return FightManager::instance ? FightManager::instance->Player : nullptr;
}
void message(const std::string& text) {
    if (MesManager::instance) MesManager::instance->mes_box(text);
}
bool playerOwns(const std::string& name) {
    auto* tm = TalentManager::instance;
    return tm && tm->FindTalentBaseByName(name, thePlayer());
}
template <class T>
T* childPart(Entity* e, size_t i) {
    return e && i < e->children.size() ? e->children[i]->GetComponent<T>() : nullptr;
}
}  // namespace

void TalentSpace::Start() {
    initTalent();
    // At level 0 the next level would cost 0 pieces, since TalentLvUp charges the current level.
    if (talentLV == 0) talentLV = 1;
    // Links that are already set are kept; the child order is a fallback, and a missing child
    // leaves the link null.
    if (!Name_text) Name_text = childPart<Text>(entity, 0);
    if (!Talent_Piece_text) Talent_Piece_text = childPart<Text>(entity, 1);
    if (!monster_png) monster_png = childPart<Image>(entity, 2);
    if (!talent_staste) talent_staste = childPart<Image>(entity, 3);
    if (monster_png) monster_png->sprite = GetSprite();
}

void TalentSpace::Update() {
    // Only a shown card is kept up to date; it catches up the frame it opens.
    if (Name_text && !Name_text->entity->activeInHierarchy()) return;
    if (Name_text && nameShown_.Changed(Name_text, talentLV, talentName))
        Name_text->text = Format("LV.{0} {1}", talentLV, talentName);
    // The second number is the price of the next level: 5 pieces at level 3 read 5/3.
    if (Talent_Piece_text && pieceShown_.Changed(Talent_Piece_text, talentPiece, talentLV))
        Talent_Piece_text->text = Format("种族基因碎片：{0}/{1}", talentPiece, talentLV);
    RefeshTalent();
}

void TalentSpace::RefeshTalent() {
    auto* tm = TalentManager::instance;
    Entity* own = tm ? tm->FindTalentEntityByName(talentName, thePlayer()) : nullptr;
    auto* base = own ? own->GetComponent<TalentBase>() : nullptr;
    // -1 stands for no copy, so one number tells both a change of ownership and a change of level.
    int ownLv = base ? base->talentLV : -1;
    if (!ownShown_.Changed(talent_staste, ownLv)) return;
    if (talent_staste) talent_staste->color = base ? Color::Rgb(0, 255, 0) : Color::Rgb(255, 255, 255);
    learning_space::ShowMark(card, learned_text, ownLv, "已拟态", "未拟态");
}

std::string TalentSpace::GetSprite() const {
    auto* mm = MonsterManager::instance;
    if (!mm) return {};
    // A matching template without a SpriteRenderer does not end the search; later ones are still
    // tried.
    for (Entity* t : mm->mom_Prefab)
        if (auto* u = t ? t->GetComponent<FightUnit>() : nullptr; u && u->ID == talentID)
            if (auto* pic = t->GetComponent<SpriteRenderer>()) return pic->sprite;
    return {};
}

void TalentSpace::TalentLvUp() {
    if (talentLV >= kLevelCap) {
        message("已达等级上限!");
        return;
    }
    if (talentPiece < talentLV) {
        message("基因碎片不足!");
        return;
    }
    // The price is the level before the rise, so it is paid first: 10 pieces at level 4 become 6
    // at level 5.
    talentPiece -= talentLV;
    talentLV += 1;
    message("恭喜天赋升级成功!");
    if (auto* tm = TalentManager::instance)
        if (Entity* own = tm->FindTalentEntityByName(talentName, thePlayer()))
            if (auto* t = own->GetComponent<TalentBase>()) {
                // Set rather than incremented, so a copy that lagged behind the entry catches up.
                t->talentLV = talentLV;
                if (auto* shape = own->GetComponent<TalentShape>()) shape->ShowLevel();
            }
}

// The callbacks hold this entry, the manager and the player by address, so they must be used while
// all three exist; Learn and Forget call them before returning.
learning_space::PlayersCopy TalentSpace::playersCopy(TalentManager& tm, Entity* player) {
    return {
        [this] { return playerOwns(talentName); },
        [this, &tm, player] {
            auto* unit = player->GetComponent<PlayerUnit>();
            tm.AddTalent(player, talentID, talentLV, unit ? unit->talentGird : nullptr);
        },
        [this, &tm, player] {
            // A talent given without a grid hangs elsewhere: found by name instead.
            Entity* own = tm.FindTalentEntityByName(talentName, player);
            // The copy is looked up before this call, because afterwards the name search may no
            // longer find it.
            if (auto* unit = player->GetComponent<PlayerUnit>()) unit->RemoveTalent(talentID);
            Entity* icon = tm.DestoryTalentGridByName(talentName, player);
            if (!icon) icon = own;
            if (icon) scene().Destroy(icon);
        },
    };
}

learning_space::Words TalentSpace::words() const {
    return {"无法重复拟态！", "当前拟态资格不足，加油升级吧！", "恭喜拟态" + talentName + "天赋成功！",
            "你尚未拟态" + talentName + "，无法敲除！", "暂无敲除次数！", "敲除天赋：" + talentName + "成功！"};
}

void TalentSpace::StudyTalnet() {
    auto* gm = GameManager::instance;
    auto* tm = TalentManager::instance;
    Entity* player = thePlayer();
    // playersCopy dereferences the manager and its callbacks the player, so both must exist here.
    if (!gm || !tm || !player) return;
    learning_space::Learn(gm->studyTalentTimes, playersCopy(*tm, player), words());
}

// The entry keeps its own level and pieces, so learning again gives a copy at the entry's current
// level.
void TalentSpace::RemoveTalent() {
    auto* gm = GameManager::instance;
    auto* tm = TalentManager::instance;
    Entity* player = thePlayer();
    if (!gm || !tm || !player) return;
    learning_space::Forget(gm->studyTalentTimes, gm->forgetTalentTimes, playersCopy(*tm, player), words());
}

void TalentSpace::Reflect(FieldVisitor& v) {
    TalentBase::Reflect(v);
    METHOD(TalentLvUp);
    METHOD(StudyTalnet);
    METHOD(RemoveTalent);
}

void 拟态空间::Update() {
    auto* gm = GameManager::instance;
    if (!gm) return;
    // The label is tested first, so no count is compared until there is a label to show it.
    if (拟态资格 && studyShown_.Changed(拟态资格, gm->studyTalentTimes))
        拟态资格->text = Format("拟态资格：{0}", gm->studyTalentTimes);
    if (敲除资格 && forgetShown_.Changed(敲除资格, gm->forgetTalentTimes))
        敲除资格->text = Format("敲除资格：{0}", gm->forgetTalentTimes);
}

void 拟态空间::打开拟态空间介绍() {
    if (拟态空间介绍面板) 拟态空间介绍面板->SetActive(true);
}

void 拟态空间::关闭拟态空间介绍() {
    if (拟态空间介绍面板) 拟态空间介绍面板->SetActive(false);
}

void 拟态空间::Reflect(FieldVisitor& v) {
    FIELD(拟态空间介绍面板);
    METHOD(打开拟态空间介绍);
    METHOD(关闭拟态空间介绍);
}
