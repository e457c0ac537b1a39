/*
 * Shows fighters' numbers on screen: the player's status bar and details panel, and an info panel
 * for each monster. The panels' Update methods pass their unit through showDetails, which rewrites
 * a text only when its values change and steps the trailing bars. A monster's frame is built in
 * Awake and filled by fillPanel with a set of parts, either borrowed from InfoPanelSpares on the
 * panel layer or copied from the prototype. LendPanelContents hands the set back, and kept_
 * remembers what belonged to this monster. A closed panel with nothing left to step rests until
 * wake puts it back in the run list.
 */
#include "combat/info_panels.h"

#include <algorithm>

#include "combat/fight_manager.h"
#include "combat/fight_unit.h"
#include "combat/icon_row.h"
#include "combat/info_panel_layout.h"
#include "combat/monster_manager.h"
#include "combat/monster_unit.h"
#include "core/game_manager.h"
#include "core/run_place.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

namespace {
void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

// Losses trail off at 0.005 a frame; gains show at once.
void bar(Image* actual, Image* trailing, float current, float maximum) {
    // A maximum of 0 gives an empty bar instead of a division by zero, and 150 of 100 is clamped
    // to a full bar.
    float fill = maximum != 0 ? std::clamp(current / maximum, 0.f, 1.f) : 0.f;
    if (actual) actual->fillAmount = fill;
    if (!trailing) return;
    // A drop from 0.80 to 0.50 trails for about 60 frames. std::max ends the last step on fill
    // itself, so both parts hold the same float and the == test for settled below can succeed.
    if (trailing->fillAmount > fill) trailing->fillAmount = std::max(fill, trailing->fillAmount - 0.005f);
    else trailing->fillAmount = fill;
}

// The same, skipped while the values are unchanged and the trailing part has caught up.
void bar(Image* actual, Image* trailing, float current, float maximum, DetailsShown::Bar& shown) {
    // The images are compared along with the numbers, so a bar whose parts were swapped is drawn
    // again even at equal values.
    bool changed = shown.inputs.Changed(actual, trailing, current, maximum);
    if (!changed && shown.settled) return;
    bar(actual, trailing, current, maximum);
    float fill = maximum != 0 ? std::clamp(current / maximum, 0.f, 1.f) : 0.f;
    // fill is worked out by the same expression as in the plain bar above, so exact equality is
    // enough. Without a trailing image there is nothing to wait for.
    shown.settled = !trailing || trailing->fillAmount == fill;
}

void show(Entity* e, bool on) {
    if (e) e->SetActive(on);
}

// Null for a missing or destroyed entity as well as for one without a FightUnit, so callers need a
// single check.
FightUnit* fighterOf(Entity* e) { return e && !e->destroyed ? e->GetComponent<FightUnit>() : nullptr; }

// Valid from 0 to 6; a value outside gives an empty name rather than reading past the table.
const char* difficultyName(int d) {
    static const char* names[] = {"新手", "简单", "普通", "困难", "噩梦", "地狱", "无尽"};
    return d >= 0 && d <= 6 ? names[d] : "";
}

// Searches the king templates for the first with this ID. The caller runs it only when the map's
// values or the number of templates change, not each frame.
std::string chosenKingName(int kingId) {
    auto* mm = MonsterManager::instance;
    if (!mm) return "";
    for (Entity* t : mm->mom_Prefab)
        if (auto* u = fighterOf(t); u && u->ID == kingId) return u->Name;
    return "";
}

// The details shared by the player's details panel and a monster's info panel.
struct Details {
    // Callers fill this by position, so the order matters: within each pair the trailing image
    // comes before the bar itself. A null member is skipped when shown.
    Text *lvName, *hp, *mp, *exp, *patk, *pdef, *matk, *mdef;
    Image *hpTrail, *hpBar, *mpTrail, *mpBar, *expTrail, *expBar;
};

// The two flags let a closed panel step its bars without formatting texts, and let a panel being
// opened write its texts without moving the bars an extra step.
void showDetails(const FightUnit& f, const Details& d, DetailsShown& shown, bool texts = true, bool bars = true) {
    if (texts) {
        // The Text pointer is part of what is compared: after a panel gets another set of parts,
        // the new text is written even if the numbers are the same.
        if (d.lvName && shown.lvName.Changed(d.lvName, f.LV, f.Name))
            setText(d.lvName, Format("LV.{0}\n{1}", f.LV, f.Name));
        if (d.hp && shown.hp.Changed(d.hp, f.ShownHp(), f.MaxHp)) setText(d.hp, Format("{0}/{1}", f.ShownHp(), f.MaxHp));
        if (d.mp && shown.mp.Changed(d.mp, f.Mp, f.MaxMp)) setText(d.mp, Format("{0}/{1}", f.Mp, f.MaxMp));
        if (d.exp && shown.exp.Changed(d.exp, f.Exp, f.needExp))
            setText(d.exp, Format("{0}/{1}", f.Exp, f.needExp));
        if (d.patk && shown.patk.Changed(d.patk, f.PhysicalAtk)) setText(d.patk, Format(":{0}", f.PhysicalAtk));
        if (d.pdef && shown.pdef.Changed(d.pdef, f.PhysicalDef)) setText(d.pdef, Format(":{0}", f.PhysicalDef));
        if (d.matk && shown.matk.Changed(d.matk, f.MagicAtk)) setText(d.matk, Format(":{0}", f.MagicAtk));
        if (d.mdef && shown.mdef.Changed(d.mdef, f.MagicDef)) setText(d.mdef, Format(":{0}", f.MagicDef));
    }
    if (!bars) return;
    bar(d.hpBar, d.hpTrail, f.ShownHp(), f.MaxHp, shown.hpBar);
    bar(d.mpBar, d.mpTrail, f.Mp, f.MaxMp, shown.mpBar);
    bar(d.expBar, d.expTrail, f.Exp, f.needExp, shown.expBar);
}
}  // namespace

// Reached from get when the entity differs, no unit is held or the held one was removed. If the
// entity has no unit, null is stored and the next get looks again.
FightUnit* FighterLink::lookUp(Entity* e) {
    of = e;
    unit = e->GetComponent<FightUnit>();
    asComponent = unit;
    return unit;
}

// ---- player status bar ----

void PlayerInfo::Awake() {
    // Dropping the remembered values makes the first Update write the texts again, whatever was
    // shown before.
    fighter_ = {};
    shown_ = {};
    lv_.Forget();
    gemstone_.Forget();
    pos_.Forget();
    mapInfo_.Forget();
}

void PlayerInfo::Update() {
    if (auto* p = fighter_.get(Player)) {
        // The bar shows the level alone; the other texts are shared with the details.
        if (player_LvName_text && lv_.Changed(player_LvName_text, p->LV))
            setText(player_LvName_text, Format("LV.{0}", p->LV));
        // The null in the first place makes showDetails leave out its level and name text.
        showDetails(*p, {nullptr, player_hp_text, player_mp_text, player_exp_text, player_Patk_text,
                         player_Pdef_text, player_Matk_text, player_Mdef_text, player_hpEffectImg, player_hp_Img,
                         player_mp_EffectImg, player_mp_Img, player_exp_EffectImg, player_exp_Img},
                    shown_);
    }
    if (auto* gm = GameManager::instance; gm && gemstone_.Changed(Player_Gemstone, gm->gemstone))
        setText(Player_Gemstone, Format(":{0}", gm->gemstone));
    RunPlace* map = RunPlace::live;
    if (map && Player) {
        // Ties round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Comparing rounded
        // values also means that small moves within one cell do not rewrite the text.
        Vec3 pos = Player->position();
        // Adding 0 turns a rounded -0 into 0, so the text never reads "-0".
        float x = RoundHalfEven(pos.x) + 0.0f, y = RoundHalfEven(pos.y) + 0.0f;
        if (pos_.Changed(Player_Pos, map->map_layers, x, y))
            setText(Player_Pos, Format(":{0} [{1}.{2}]", map->map_layers, x, y));
    }
    // The demon kings' templates are fixed once the scene is built.
    size_t kings = MonsterManager::instance ? MonsterManager::instance->mom_Prefab.size() : 0;
    if (!map) {
        // Forgotten so that the next map writes the text again even if it has the same difficulty
        // and king as the last.
        mapInfo_.Forget();
        地图信息 = "";
        setText(Player_难度显示, ":" + 地图信息);
    } else if (mapInfo_.Changed(map->当前难度, map->魔王ID, kings)) {
        // The number of kings is in the comparison because a name looked up before the templates
        // exist is empty; once their count changes, it is looked up again.
        地图信息 = std::string(difficultyName(map->当前难度)) + " " + chosenKingName(map->魔王ID);
        setText(Player_难度显示, ":" + 地图信息);
    }
}

void PlayerInfo::Reflect(FieldVisitor& v) {
    FIELD(Player);
    FIELD(player_LvName_text);
    FIELD(player_hp_text);
    FIELD(player_mp_text);
    FIELD(player_exp_text);
    FIELD(Player_Gemstone);
    FIELD(Player_Pos);
    FIELD(Player_难度显示);
    FIELD(地图信息);
}

// ---- player details panel ----

void ShowPlayerUI::Start() {
    fighter_ = {};
    shown_ = {};
    // The component sits on the player itself, so any Player set earlier is replaced by its own
    // entity.
    Player = entity;
    // The position at this moment is the one close_panel slides back to, so it must be read before
    // the panel is first slid in.
    if (auto* rt = 怪物信息面板 ? 怪物信息面板->GetComponent<RectTransform>() : nullptr)
        怪物信息面板位置 = rt->anchoredPosition;
}

void ShowPlayerUI::Update() {
    auto* p = fighter_.get(Player);
    if (!p) return;
    showDetails(*p,
                {player_LvName_text, player_hp_text, player_mp_text, player_exp_text, player_Patk_text,
                 player_Pdef_text, player_Matk_text, player_Mdef_text, player_hpEffectImg, player_hp_Img,
                 player_mp_EffectImg, player_mp_Img, player_exp_EffectImg, player_exp_Img},
                shown_);
}

void ShowPlayerUI::showPlayerInfo() {
    // Slides to x 0 in 0.3 seconds; y is left alone, which is why closing only needs the
    // remembered x.
    if (auto* rt = 怪物信息面板 ? 怪物信息面板->GetComponent<RectTransform>() : nullptr)
        scene().tweens.MoveX(rt, 0, 0.3f);
}

void ShowPlayerUI::close_panel() {
    // After a won run the details stay on screen next to the victory panel.
    if (FightManager::instance && FightManager::instance->fightType == FightType::gameVictory) return;
    if (auto* rt = 怪物信息面板 ? 怪物信息面板->GetComponent<RectTransform>() : nullptr)
        scene().tweens.MoveX(rt, 怪物信息面板位置.x, 0.3f);
}

void ShowPlayerUI::Reflect(FieldVisitor& v) {
    FIELD(Player);
    FIELD(怪物信息面板);
    FIELD(怪物信息面板位置);
    METHOD(showPlayerInfo);
    METHOD(close_panel);
}

// ---- monster info panel ----

namespace layoutNames = info_panel_layout;

void ShowMonsterUI::Awake() {
    // A copy of a monster must not share the original's panel: always make a new frame.
    怪物信息面板 = nullptr;
    panelLife_.reset();
    fighter_ = {};
    shown_ = {};
    kept_ = {};
    Entity* layer = scene().FindEntity(layoutNames::kLayerPath);
    Entity* proto = layer ? layer->Find(layoutNames::kPrototype) : nullptr;
    // Without the layer or its prototype the monster simply has no panel; the methods below check
    // for a null frame.
    if (!proto) return;
    // Only the empty frame is made here, with copies of the prototype's own components. Its
    // children come later from fillPanel, which takes a frame without children as one still to be
    // filled.
    Entity* frame = scene().CreateEntity(layoutNames::kPanelName, layer);
    frame->SetActive(false);
    for (auto& c : proto->components) {
        if (c->removed) continue;
        auto copy = c->Clone();
        // The flags copied along describe the prototype's component. Cleared, the copy counts as
        // new and can go through its own start.
        copy->awoken = copy->started = copy->removed = false;
        frame->AddComponent(std::move(copy));
    }
    怪物信息面板 = frame;
    // The frame is held by a raw pointer, so this watch is tested before the pointer is followed
    // when lending contents or in OnDestroy.
    panelLife_ = frame->Watch();
}

void ShowMonsterUI::fillPanel() {
    Entity* frame = 怪物信息面板;
    // A filled frame is left as it is, which lets Start, a touch and the king's button all call
    // this without checking first.
    if (!frame || !frame->children.empty()) return;
    wake();  // new parts and bars to step
    Entity* layer = scene().FindEntity(layoutNames::kLayerPath);
    Entity* proto = layer ? layer->Find(layoutNames::kPrototype) : nullptr;
    if (!proto) return;
    // A spare set is preferred to copying the prototype part by part; new parts are made only when
    // none is left.
    bool lent = takeSpare(frame, layer, proto);
    if (!lent)
        for (Entity* part : proto->children)
            if (!part->destroyed) scene().Instantiate(part, frame);

    auto text = [&](const char* name) {
        Entity* e = frame->Find(name);
        return e ? e->GetComponent<Text>() : nullptr;
    };
    auto image = [&](const std::string& path) {
        Entity* e = frame->Find(path);
        return e ? e->GetComponent<Image>() : nullptr;
    };
    // Bar parts are found by path, such as 生命/拖尾 for the trailing part of the life bar. A part not
    // found leaves its pointer null.
    auto barParts = [&](const char* name, Image*& trailing, Image*& actual, Text*& value) {
        trailing = image(std::string(name) + "/" + layoutNames::kBarTrailing);
        actual = image(std::string(name) + "/" + layoutNames::kBarActual);
        Entity* t = frame->Find(std::string(name) + "/" + layoutNames::kBarText);
        value = t ? t->GetComponent<Text>() : nullptr;
    };
    monster_LvName_text = text(layoutNames::kLvName);
    barParts(layoutNames::kHp, monster_hpEffectImg, monster_hp_Img, monster_hp_text);
    barParts(layoutNames::kMp, monster_mp_EffectImg, monster_mp_Img, monster_mp_text);
    barParts(layoutNames::kExp, monster_exp_EffectImg, monster_exp_Img, monster_exp_text);
    monster_Patk_text = text(layoutNames::kPatk);
    monster_Pdef_text = text(layoutNames::kPdef);
    monster_Matk_text = text(layoutNames::kMatk);
    monster_Mdef_text = text(layoutNames::kMdef);
    挑战魔王按钮 = frame->Find(layoutNames::kChallenge);
    开始战斗按钮 = frame->Find(layoutNames::kStart);

    auto onClick = [](Entity* e, std::function<void()> fn) {
        if (auto* b = e ? e->GetComponent<Button>() : nullptr) {
            // A borrowed set still carries handlers that captured the monster it came from.
            // Without clearing them, a press would act on that monster too.
            b->onClick.clear();
            b->AddListener(std::move(fn));
        }
    };
    onClick(开始战斗按钮, [this] {
        // One battle at a time: a press during another battle says so instead of doing nothing.
        if (auto* fm = FightManager::instance; fm && fm->fightType == FightType::fighting) {
            if (MesManager::instance)
                MesManager::instance->mes_box("<color=red>正在战斗中，这场战斗结束后才能开始新的战斗！</color>");
            return;
        }
        if (auto* unit = GetComponent<MonsterUnit>()) unit->StartFihgt();
    });
    onClick(挑战魔王按钮, [this] { 挑战魔王(); });
    onClick(frame->Find(layoutNames::kClose), [this] { close_panel(); });
    // Each row holds one icon row of its own family; the panel only says whose icons they are.
    for (const char* name : {layoutNames::kSkills, layoutNames::kTalents})
        if (Entity* row = frame->Find(name))
            if (auto* icons = row->GetComponent<IconRow>()) icons->fighter = entity;
    // New parts for a monster that has never lent any already look like the prototype, so there is
    // nothing to restore.
    if (!lent && !kept_.known) return;

    // Contents look as this monster's own would: as it left them, or as new.
    shown_ = {};
    // Trailing part first, then the bar, for life, magic and experience: the same order keepOwn
    // uses to store kept_.fill. Change both together.
    Image* bars[6] = {monster_hpEffectImg, monster_hp_Img, monster_mp_EffectImg,
                      monster_mp_Img,      monster_exp_EffectImg, monster_exp_Img};
    if (kept_.known) {
        show(开始战斗按钮, kept_.start);
        show(挑战魔王按钮, kept_.challenge);
        for (int i = 0; i < 6; ++i)
            if (bars[i]) bars[i]->fillAmount = kept_.fill[i];
    } else {
        // The set was borrowed but this monster has no state of its own yet, so the prototype
        // supplies the look and the previous user's buttons and bars are overwritten.
        Entity* start = proto->Find(layoutNames::kStart);
        Entity* challenge = proto->Find(layoutNames::kChallenge);
        show(开始战斗按钮, start && start->activeSelf);
        show(挑战魔王按钮, challenge && challenge->activeSelf);
        const char* names[3] = {layoutNames::kHp, layoutNames::kMp, layoutNames::kExp};
        for (int i = 0; i < 6; ++i) {
            // i / 2 picks the bar and i % 2 the part: 3 gives 魔法 and 当前, matching monster_mp_Img
            // at bars[3].
            std::string path = std::string(names[i / 2]) + "/" +
                               (i % 2 == 0 ? layoutNames::kBarTrailing : layoutNames::kBarActual);
            Entity* e = proto->Find(path);
            auto* img = e ? e->GetComponent<Image>() : nullptr;
            if (bars[i] && img) bars[i]->fillAmount = img->fillAmount;
        }
    }
    showPortrait(frame);
}

// Moves a whole set into the frame and returns true, or returns false when no usable one is left.
// Taking children from the front keeps their order, on which the portrait as second child depends.
bool ShowMonsterUI::takeSpare(Entity* frame, Entity* layer, Entity*) {
    auto* spares = layer->GetComponent<InfoPanelSpares>();
    if (!spares) return false;
    while (!spares->filled.empty()) {
        Entity* holder = spares->filled.back();
        spares->filled.pop_back();
        // A holder that was destroyed or has lost its contents is dropped from the list, and the
        // next one is tried.
        if (holder->destroyed || holder->children.empty()) continue;
        while (!holder->children.empty()) holder->children.front()->SetParent(frame);
        spares->empty.push_back(holder);
        return true;
    }
    return false;
}

void ShowMonsterUI::LendPanelContents() {
    Entity* frame = 怪物信息面板;
    // An already empty frame returns here, so lending twice does not overwrite kept_ with the
    // state of parts that are gone.
    if (!frame || panelLife_.expired() || frame->destroyed || frame->children.empty() || !frame->parent) return;
    wake();  // its bars go with the contents
    Entity* layer = frame->parent;
    auto* spares = layer->GetComponent<InfoPanelSpares>();
    if (!spares) spares = layer->AddComponent<InfoPanelSpares>();
    Entity* holder = nullptr;
    // Reuses an emptied holder if one still exists; destroyed ones are discarded on the way.
    while (!holder && !spares->empty.empty()) {
        holder = spares->empty.back();
        spares->empty.pop_back();
        if (holder->destroyed) holder = nullptr;
    }
    if (!holder) {
        holder = scene().CreateEntity("空闲面板内容", layer);
        // Being inactive, the holder keeps the parked parts off the screen.
        holder->SetActive(false);
    }
    // Must come before the parts move and the pointers below are cleared, since it reads the
    // buttons and bars through them.
    keepOwn();
    while (!frame->children.empty()) frame->children.front()->SetParent(holder);
    spares->filled.push_back(holder);
    // The parts may soon belong to another monster's panel. With the pointers null, a later
    // refresh of this one cannot write into them.
    monster_LvName_text = monster_hp_text = monster_mp_text = monster_exp_text = nullptr;
    monster_Patk_text = monster_Pdef_text = monster_Matk_text = monster_Mdef_text = nullptr;
    monster_png = monster_hpEffectImg = monster_hp_Img = monster_mp_EffectImg = monster_mp_Img = nullptr;
    monster_exp_EffectImg = monster_exp_Img = nullptr;
    挑战魔王按钮 = 开始战斗按钮 = nullptr;
}

void ShowMonsterUI::keepOwn() {
    // From here on fillPanel restores this state instead of the prototype's. A missing button
    // counts as hidden and a missing bar as 0.
    kept_.known = true;
    kept_.start = 开始战斗按钮 && 开始战斗按钮->activeSelf;
    kept_.challenge = 挑战魔王按钮 && 挑战魔王按钮->activeSelf;
    Image* bars[6] = {monster_hpEffectImg, monster_hp_Img, monster_mp_EffectImg,
                      monster_mp_Img,      monster_exp_EffectImg, monster_exp_Img};
    for (int i = 0; i < 6; ++i) kept_.fill[i] = bars[i] ? bars[i]->fillAmount : 0;
}

ShowMonsterUI::LayerOnce::~LayerOnce() {
    // These guards may be nested; only the last to go clears the result, so no layer pointer
    // outlives the pass it was looked up for.
    if (--depth_ == 0) {
        found_ = false;
        foundIn_ = nullptr;
        foundLayer_ = nullptr;
    }
}

Entity* ShowMonsterUI::layerWithPrototype() {
    // found_ is separate from the pointer so that a failed search is remembered too. The scene is
    // compared because a layer found in one scene means nothing in another.
    if (depth_ > 0 && found_ && foundIn_ == &scene()) return foundLayer_;
    Entity* layer = scene().FindEntity(layoutNames::kLayerPath);
    if (layer && !layer->Find(layoutNames::kPrototype)) layer = nullptr;
    if (depth_ > 0) {
        found_ = true;
        foundIn_ = &scene();
        foundLayer_ = layer;
    }
    return layer;
}

void ShowMonsterUI::LendAndTakeBack() {
    Entity* frame = 怪物信息面板;
    bool lends = frame && !panelLife_.expired() && !frame->destroyed && !frame->children.empty() && frame->parent;
    // Taken back from the layer the set was lent to, with the prototype there.
    Entity* layer = lends ? layerWithPrototype() : nullptr;
    // The short way holds only if the set would return to the very layer it was lent to. Otherwise
    // the full round trip runs.
    bool takes = layer && layer == frame->parent;
    // Before Start has run, the contents are only lent, since Start fills the panel itself.
    if (!takes || !started) {
        LendPanelContents();
        if (started) TakePanelContents();
        return;
    }
    // Taking a set back puts back the buttons and bars as kept (they are as they
    // are), finds the same parts again and shows the values as new. Not woken: a
    // resting panel's bars already stand where the round trip leaves them, and its
    // monster's step wakes it when what it shows changes.
    keepOwn();
    // Forgetting what was shown makes the next refresh write the texts afresh, as it would after a
    // real exchange.
    shown_ = {};
    showPortrait(frame);
}

void ShowMonsterUI::showPortrait(Entity* frame) {
    // Kept links: a load shows the portraits of dozens of monsters that stay.
    if (frame->children.size() > 1) {
        // Index 1 is the portrait by the layout's child order. A destroyed part is looked up
        // directly, so the kept link is used only for living ones.
        Entity* part = frame->children[1];
        monster_png = part->destroyed ? part->GetComponent<Image>() : portrait_.get(part);
    }
    auto* pic = entity->destroyed ? GetComponent<SpriteRenderer>() : ownPicture_.get(entity);
    if (pic && monster_png) {
        monster_png->color = pic->color;
        CopyIfChanged(monster_png->label, pic->label);
    }
}

void ShowMonsterUI::Start() {
    Monster = entity;
    selectedRing_ = entity->Find(layoutNames::kSelectedRing);
    // Comes before the portrait is copied, because monster_png is the second child of the filled
    // frame.
    fillPanel();
    if (!怪物信息面板) return;
    if (怪物信息面板->children.size() > 1) monster_png = 怪物信息面板->children[1]->GetComponent<Image>();
    if (auto* pic = GetComponent<SpriteRenderer>(); pic && monster_png) {
        monster_png->color = pic->color;
        monster_png->label = pic->label;
        monster_png->sprite = pic->sprite;
    }
    if (auto* u = fighterOf(Monster); u && u->ID >= 100) {
        怪物信息面板->SetActive(true);
        怪物信息面板->SetActive(false);
    }
}

void ShowMonsterUI::refresh(bool texts, bool bars) {
    if (auto* u = fighter_.get(Monster))
        showDetails(*u,
                    {monster_LvName_text, monster_hp_text, monster_mp_text, monster_exp_text, monster_Patk_text,
                     monster_Pdef_text, monster_Matk_text, monster_Mdef_text, monster_hpEffectImg, monster_hp_Img,
                     monster_mp_EffectImg, monster_mp_Img, monster_exp_EffectImg, monster_exp_Img},
                    shown_, texts, bars);
}

void ShowMonsterUI::Update() {
    // Every way of closing the panel (button, battle start, pool) puts the glow out too.
    bool open = 怪物信息面板 && 怪物信息面板->activeSelf;
    if (selectedRing_ && selectedRing_->activeSelf != open) selectedRing_->SetActive(open);
    // A closed panel's texts wait until it opens. Its own flag, not the
    // hierarchy's: a king's panel shows as soon as the pillar panel opens.
    FightUnit* idle = nullptr;
    if (open) {
        // Once the panel closes, the comparison below then reports a change, so the first closed
        // frame steps the bars.
        closedBars_.Forget();
        refresh(true, true);
    } else if (auto* u = fighter_.get(Monster)) {
        // Steps while a value or image differs or a trailing part is still moving. Only when
        // neither holds is the unit a candidate for resting.
        if (closedBars_.Changed(monster_hpEffectImg, monster_hp_Img, monster_mp_EffectImg, monster_mp_Img,
                                monster_exp_EffectImg, monster_exp_Img, u->ShownHp(), u->MaxHp, u->Mp, u->MaxMp,
                                u->Exp, u->needExp) ||
            !shown_.hpBar.settled || !shown_.mpBar.settled || !shown_.expBar.settled)
            refresh(false, true);
        else
            idle = u;
    }
    // Hidden before resting is considered, because StillResting wakes the panel again for as long
    // as this button needs hiding.
    if (challengeToHide()) show(挑战魔王按钮, false);
    if (idle) restIfIdle(*idle);
}

void ShowMonsterUI::wake() { scene().Wake(this); }

bool ShowMonsterUI::challengeToHide() const {
    // 6 is the last entry of difficultyName, 无尽; on that difficulty the challenge button is not
    // offered.
    return 挑战魔王按钮 && 挑战魔王按钮->activeSelf && RunPlace::live && RunPlace::live->当前难度 == 6;
}

void ShowMonsterUI::restIfIdle(FightUnit& unit) {
    // Only behind its own monster's step, which runs first and wakes it in time:
    // nothing with a step lies between the two on a monster. A unit that does not
    // step (the pillar's kings) leaves its panel stepping as before.
    if (Monster != entity || unit.entity != entity || !unit.enabled || !unit.inRunLists || unit.sceneOrder > sceneOrder)
        return;
    // Only a MonsterUnit has the restingPanel link through which a resting panel is asked each
    // frame; another kind of unit leaves it in the run list.
    auto* mu = dynamic_cast<MonsterUnit*>(&unit);
    if (!mu) return;
    // The same six values in the same order as StillResting compares them; a change to one needs
    // the other.
    const float shown[6] = {unit.ShownHp(), unit.MaxHp, unit.Mp, unit.MaxMp, unit.Exp, unit.needExp};
    // Compared as bits, a NaN equals itself and does not keep waking the panel, while 0 and -0
    // count as different.
    for (int i = 0; i < 6; ++i) restValues_[i] = std::bit_cast<uint32_t>(shown[i]);
    mu->restingPanel.panel = this;
    scene().Rest(this);
}

void ShowMonsterUI::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->entity || other->entity->tag != "Player") return;
    auto* ui = UIManager::instance;
    // Nothing opens while the UI reports the touch as blocked, or for a monster without a frame.
    if (!ui || ui->触碰被挡住() || !怪物信息面板) return;
    fillPanel();
    wake();
    // The last sibling is drawn over the others, so this panel comes out on top of those sharing
    // its layer.
    怪物信息面板->SetAsLastSibling();
    show(怪物信息面板, true);
    show(开始战斗按钮, true);
    ui->is_open = true;
    // Texts are written at once so the panel does not open with old ones. The bars wait for
    // Update, as each call moves their trailing parts one step.
    refresh(true, false);
}

void ShowMonsterUI::OnDestroy() {
    // Unlinks first, so the monster's step is not left asking a panel that no longer exists.
    if (auto* mu = GetComponent<MonsterUnit>(); mu && mu->restingPanel.panel == this) mu->restingPanel.panel = nullptr;
    // The watch is tested before the destroyed flag, because the frame's memory may already be
    // gone, for example when the layer went first.
    if (怪物信息面板 && !panelLife_.expired() && !怪物信息面板->destroyed) scene().Destroy(怪物信息面板);
    怪物信息面板 = nullptr;
}

void ShowMonsterUI::close_panel() {
    show(怪物信息面板, false);
    // Closed, it looks as it was made: the start button shows again when the monster is touched.
    show(开始战斗按钮, false);
    // Clears the flag that OnTriggerEnter2D set, so the UI no longer counts a panel as open.
    if (UIManager::instance) UIManager::instance->is_open = false;
}

void ShowMonsterUI::查看魔王信息按钮() {
    fillPanel();
    wake();
    // The buttons are the reverse of a touched monster's: a king viewed here can be chosen but not
    // fought on the spot. Update may hide the challenge button again on difficulty 6.
    show(开始战斗按钮, false);
    show(挑战魔王按钮, true);
    if (怪物信息面板) 怪物信息面板->SetAsLastSibling();
    show(怪物信息面板, true);
    refresh(true, false);
}

void ShowMonsterUI::挑战魔王() {
    show(挑战魔王按钮, false);
    // Only records the choice in the run. PlayerInfo compares this ID each frame and writes the
    // new king's name by itself.
    if (auto* u = fighterOf(entity); u && RunPlace::live) RunPlace::live->魔王ID = u->ID;
    if (UIManager::instance) UIManager::instance->关闭地城石柱界面();
}

void ShowMonsterUI::Reflect(FieldVisitor& v) {
    FIELD(Monster);
    FIELD(怪物信息面板);
    FIELD(挑战魔王按钮);
    FIELD(开始战斗按钮);
    METHOD(close_panel);
    METHOD(查看魔王信息按钮);
    METHOD(挑战魔王);
}

// ---- former demon kings ----

void 历任魔王::查看魔王详情() {
    // An entry without a king, with a destroyed one, or whose king has no panel component ignores
    // the press.
    if (auto* panel = 魔王 && !魔王->destroyed ? 魔王->GetComponent<ShowMonsterUI>() : nullptr)
        panel->查看魔王信息按钮();
}
