/*
 * Turns the fighters' reports into floating texts and a flash over the monster's portrait. Start
 * fills two pools with switched-off copies of the templates; Hit, Kill and LevelUp take a copy,
 * and Play places it and switches it on. The copy then moves and fades by itself and switches off,
 * and that active flag is what tells the pool it is free again.
 */
#include "combat/battle_feedback.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/text_format.h"

// ---- one floating text ----

void FloatingText::Play(const std::string& text, Color colour, Vec2 at) {
    age = 0;
    from = at;
    if (auto* t = GetComponent<Text>()) {
        t->text = text;
        t->color = colour;
    }
    if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = at;
    if (auto* g = GetComponent<CanvasGroup>()) g->alpha = 1;
    entity->SetAsLastSibling();  // the newest on top
    entity->SetActive(true);
}

bool FloatingText::Playing() const { return entity && entity->activeSelf; }

void FloatingText::Update() {
    // Real time, so the numbers stay readable at every game speed.
    age += time().unscaledDeltaTime;
    // A life of 0 or less counts as over, so the text ends at its first update.
    float t = life > 0 ? std::min(age / life, 1.0f) : 1.0f;
    // Quick at first, slowing towards the top; the last 40 % fades out.
    float eased = 1 - (1 - t) * (1 - t);
    // Compared by owner, not by null: a copied component arrives with its pointers already set.
    if (partsOf_ != entity) {
        partsOf_ = entity;
        rt_ = GetComponent<RectTransform>();
        group_ = GetComponent<CanvasGroup>();
    }
    // At t = 0.6 eased is 1 - 0.4 * 0.4 = 0.84, so with a rise of 80 the text has climbed about 67
    // units when the fade begins.
    if (rt_) rt_->anchoredPosition = {from.x, from.y + rise * eased};
    if (group_) group_->alpha = t < 0.6f ? 1.0f : std::max(0.0f, (1 - t) / 0.4f);
    if (t >= 1) entity->SetActive(false);
}

// ---- the feedback ----

namespace {
const Color kPhysical = Color::Rgb(255, 84, 84);
const Color kMagic = Color::Rgb(96, 168, 255);
const Color kTrue = Color::Rgb(240, 240, 240);
const Color kHeal = Color::Rgb(96, 230, 120);
const Color kKill = Color::Rgb(255, 214, 90);
const Color kLevelUp = Color::Rgb(236, 170, 255);
constexpr float kFlashAlpha = 0.85f;
}  // namespace

void BattleFeedback::Start() {
    fill(numbers_, numberPrefab, numberParent, numberPoolSize);
    fill(marks_, markPrefab, markParent, markPoolSize);
    if (monsterFlash) monsterFlash->color.a = 0;
}

void BattleFeedback::fill(std::vector<FloatingText*>& pool, Entity* prefab, Entity* parent, int size) {
    // A missing template or parent leaves the pool empty; take then returns null and the callers
    // skip the text.
    if (!prefab || !parent) return;
    for (int i = 0; i < size; ++i) {
        Entity* e = scene().Instantiate(prefab, parent);
        e->SetActive(false);
        if (auto* f = e->GetComponent<FloatingText>()) pool.push_back(f);
    }
}

FloatingText* BattleFeedback::take(std::vector<FloatingText*>& pool) {
    FloatingText* oldest = nullptr;
    for (FloatingText* f : pool) {
        if (!f->Playing()) return f;
        if (!oldest || f->age > oldest->age) oldest = f;
    }
    return oldest;
}

void BattleFeedback::Update() {
    if (flashLeft_ <= 0 || !monsterFlash) return;
    // Clamped so that the last step writes an alpha of exactly 0. Halfway, 0.09 of 0.18 seconds
    // left gives 0.85 * 0.5 = 0.425.
    flashLeft_ = std::max(0.0f, flashLeft_ - time().unscaledDeltaTime);
    monsterFlash->color.a = kFlashAlpha * flashLeft_ / flashTime;
}

void BattleFeedback::Hit(const FightUnit& target, HitKind kind, float amount) {
    auto* fx = instance;
    auto* fm = FightManager::instance;
    // Written as !(amount > 0) so that NaN is turned away along with zero and negative amounts.
    if (!fx || !fm || fm->fightType != FightType::fighting || !(amount > 0)) return;
    bool onMonster = fm->Monster && target.entity == fm->Monster;
    bool onPlayer = fm->Player && target.entity == fm->Player;
    if (!onMonster && !onPlayer) return;
    Color colour = kind == HitKind::Physical ? kPhysical
                   : kind == HitKind::Magic  ? kMagic
                   : kind == HitKind::True   ? kTrue
                                             : kHeal;
    std::string text = (kind == HitKind::Heal ? "+" : "-") + Format("{0}", amount);
    // Numbers that come together sit side by side instead of on one spot.
    Vec2 at = onMonster ? fx->monsterSide : fx->playerSide;
    // Six spots in turn, shared by both sides: x shifts by -30, 0 or 30 and y by 0 or -24, so
    // counter 0 gives (-30, 0) and counter 3 gives (-30, -24).
    at.x += float(fx->stagger_ % 3 - 1) * 30;
    at.y -= float(fx->stagger_ % 2) * 24;
    fx->stagger_ = (fx->stagger_ + 1) % 6;
    if (FloatingText* f = fx->take(fx->numbers_)) f->Play(text, colour, at);
    if (onMonster && kind != HitKind::Heal && fx->monsterFlash) {
        fx->flashLeft_ = fx->flashTime;
        fx->monsterFlash->color.a = kFlashAlpha;
    }
}

FloatingText* BattleFeedback::mark(const std::string& text, Color colour) {
    int playing = 0;
    for (FloatingText* f : marks_)
        if (f->Playing()) ++playing;
    // A kill and its level-up come one frame apart: the second sits below the first.
    Vec2 at{0, -float(playing % markPoolSize) * markSpacing};
    FloatingText* f = take(marks_);
    if (f) f->Play(text, colour, at);
    // If the pool reused the level-up mark for this text, the pointer must go, or the next LevelUp
    // would write over a kill's text.
    if (f != levelMark_) return f;
    levelMark_ = nullptr;  // handed out again: no longer the level-up mark
    return f;
}

void BattleFeedback::Kill(const FightUnit& monster) {
    if (instance) instance->mark(Format("击败 {0}！", monster.Name), kKill);
}

void BattleFeedback::LevelUp(int lv) {
    auto* fx = instance;
    if (!fx) return;
    std::string text = Format("升级！LV.{0}", lv);
    // Several levels in a row update the one mark, which stays up while they come.
    if (FloatingText* f = fx->levelMark_; f && f->Playing()) {
        if (auto* t = f->GetComponent<Text>()) t->text = text;
        // Rewinds to 40 % of the life at most, ahead of the fade: with a life of 0.9, age 0.8
        // becomes 0.36, while a younger mark keeps its age.
        f->age = std::min(f->age, 0.4f * f->life);
        return;
    }
    fx->levelMark_ = fx->mark(text, kLevelUp);
}
