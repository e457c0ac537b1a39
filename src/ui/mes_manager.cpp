#include "ui/mes_manager.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/text_format.h"

namespace {
// Lines posted in one burst must not land on one spot: each eases to its slot,
// a fixed share of the way per frame, so older lines are pushed up smoothly.
void easeTo(float& y, float target) {
    float gap = target - y;
    y = std::fabs(gap) < 0.5f ? target : y + gap * 0.3f;
}

// Lines posted from below the ui layer come here.
const bool sinkInstalled = (messages::sink = [](const std::string& line) {
    if (MesManager::instance) MesManager::instance->mes_box(line);
}, true);
}  // namespace

void Text_Prefab::Awake() {
    if (!text) text = GetComponent<Text>();
    if (!canvasgroup) canvasgroup = GetComponent<CanvasGroup>();
    if (auto* rt = GetComponent<RectTransform>()) slotY = rt->anchoredPosition.y;
    else slotY = entity->localPosition.y;
    startTime_ = time;
}

void Text_Prefab::Refresh() {
    time = startTime_;
    if (canvasgroup) canvasgroup->alpha = 1;
}

void Text_Prefab::Update() {
    if (auto* rt = rect_.get(entity)) easeTo(rt->anchoredPosition.y, slotY);
    else easeTo(entity->localPosition.y, slotY);
    time += this->Component::time().deltaTime;
    if (time > 0 && canvasgroup) canvasgroup->alpha -= 0.001f;
    if (time >= 2.5f) scene().Destroy(entity);
}

void text_skill_Prefab::Awake() {
    // The banner's text sits on a child, over its backing.
    if (!text) text = entity->GetComponentInChildren<Text>(true);
    if (!canvasgroup) canvasgroup = GetComponent<CanvasGroup>();
}

void text_skill_Prefab::Start() {
    if (auto* rt = GetComponent<RectTransform>()) scene().tweens.MoveX(rt, 0, 1.0f);
    Invoke([this] { move_ui(); }, 2.5f);
    scene().Destroy(entity, 5.0f);
}

void text_skill_Prefab::move_ui() {
    float to = type == "Player" ? 2000.f : -2000.f;
    if (auto* rt = GetComponent<RectTransform>()) scene().tweens.MoveX(rt, to, 1.5f);
    if (canvasgroup) scene().tweens.Fade(canvasgroup, 0, 1.0f);
}

void MessageToast::Awake() {
    if (!text) text = entity->GetComponentInChildren<Text>(true);
    if (!group) group = GetComponent<CanvasGroup>();
}

void MessageToast::Show(const std::string& mes) {
    if (text) text->text = mes;
    if (group) group->alpha = 1;
    age_ = 0;
    entity->SetActive(true);
}

void MessageToast::Hide() { entity->SetActive(false); }

bool MessageToast::Showing(const std::string& mes) const {
    return entity->activeSelf && text && text->text == mes;
}

void MessageToast::Update() {
    age_ += time().unscaledDeltaTime;
    if (age_ <= hold) return;
    if (age_ >= hold + fade) return Hide();
    if (group) group->alpha = 1 - (age_ - hold) / fade;
}

namespace {
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// What decides whether an entity hides the log, in one walk over its
// components: the first of each type, as GetComponent finds it.
struct Parts {
    const CanvasGroup* group = nullptr;
    const Image* image = nullptr;
    const RectTransform* rt = nullptr;
    const FitInParent* fit = nullptr;
    bool canvas = false;
};
Parts partsOf(const Entity* e) {
    Parts p;
    for (const auto& c : e->components) {
        if (c->removed) continue;
        const Component* k = c.get();
        if (TakeFirst(p.group, k) || TakeFirst(p.image, k) || TakeFirst(p.rt, k) || TakeFirst(p.fit, k)) continue;
        if (ComponentCast<const Canvas>(k)) p.canvas = true;
    }
    return p;
}

// A surface that takes clicks and is mostly opaque is a panel (or part of
// one); the log's own backings and the banners take none. Each entity is
// placed from its parent's placement, as ui::PlacementOf does up the tree.
bool hides(const Entity* e, float alpha, const Placement& parentPlace, const Rect& area, float canvasW) {
    if (!e->activeSelf || e->destroyed) return false;
    Parts p = partsOf(e);
    if (p.group) alpha *= p.group->alpha;
    if (alpha < 0.5f) return false;
    bool opaque = p.image && p.image->enabled && p.image->raycastTarget && p.image->color.a * alpha >= 0.5f;
    if (!opaque && e->children.empty()) return false;
    Placement place = !e->parent ? ui::PlacementOf(e, canvasW)
                      : p.canvas ? ui::WorldCanvasPlacement(p.rt)
                                 : ui::PlacementIn(parentPlace, p.rt, p.fit);
    if (opaque && overlap(place.rect, area)) return true;
    for (const Entity* c : e->children)
        if (hides(c, alpha, place, area, canvasW)) return true;
    return false;
}
}  // namespace

bool MesManager::lineCovered(const Entity* line) {
    // Asked once per new line, not per frame, and only the shown part of the
    // panels' canvases is walked.
    float canvasW = scene().services().canvasWidth;
    Rect r = ui::RectOf(line, canvasW);
    // Where the words are: short lines are centred, and a panel's rim over
    // the strip's edge hides none of them.
    Rect middle{r.x + r.w / 4, r.y + r.h / 4, r.w / 2, r.h / 2};
    for (const Entity* canvas : panelCanvases)
        if (canvas && hides(canvas, 1, canvas->parent ? ui::PlacementOf(canvas->parent, canvasW) : Placement{}, middle,
                            canvasW))
            return true;
    return false;
}

std::vector<Text_Prefab*> MesManager::liveLines() const {
    std::vector<Text_Prefab*> lines;
    if (!mes_parent) return lines;
    for (Entity* c : mes_parent->children)
        if (auto* tp = c->destroyed ? nullptr : c->GetComponent<Text_Prefab>()) lines.push_back(tp);
    return lines;
}

void MesManager::mes_box(const std::string& mes) {
    scene().services().Post("message", mes);
    if (!mes_prefab || !mes_parent) return;
    std::vector<Text_Prefab*> lines = liveLines();
    // Posted again while it is the newest line (the edge text comes every frame
    // while the player pushes): that line lives on instead of a pile of copies.
    if (!lines.empty() && lines.back()->text && lines.back()->text->text == mes) {
        lines.back()->Refresh();
        if (toast && toast->Showing(mes)) toast->Show(mes);
        return;
    }
    Entity* line = scene().Instantiate(mes_prefab, mes_parent);
    auto* added = line->GetComponent<Text_Prefab>();
    if (added && added->text) added->text->text = mes;
    else if (auto* t = line->GetComponent<Text>()) t->text = mes;
    // A panel over the log: the line is also shown above it, or the answer to
    // the panel's own buttons could not be read while it is open.
    if (toast) {
        if (lineCovered(line)) toast->Show(mes);
        else toast->Hide();
    }
    if (!added) return;
    lines.push_back(added);
    size_t keep = size_t(std::max(1, maxLines));
    while (lines.size() > keep) {
        scene().Destroy(lines.front()->entity);
        lines.erase(lines.begin());
    }
    float base = added->slotY;
    for (size_t k = 0; k < lines.size(); ++k) lines[lines.size() - 1 - k]->slotY = base + float(k) * lineSpacing;
}

void MesManager::skillBanner(Entity* prefab, float x, float y, const std::string& text) {
    if (!prefab || !skill_parent) return;
    Entity* banner = scene().Instantiate(prefab, skill_parent);
    if (auto* rt = banner->GetComponent<RectTransform>()) rt->anchoredPosition = {x, y};
    if (auto* p = banner->GetComponent<text_skill_Prefab>(); p && p->text) p->text->text = text;
}

void MesManager::P_skill_box(const std::string& skill_text) {
    scene().services().Post("message", skill_text);
    skillBanner(player_skill_prefab, -2000, 160, skill_text);
}

void MesManager::M_skill_box(const std::string& skill_text) {
    scene().services().Post("message", skill_text);
    skillBanner(monster_skill_prefab, 2000, 260, skill_text);
}

namespace {
void show(Entity* panel) {
    if (panel) panel->SetActive(true);
}
void hide(Entity* panel) {
    if (panel) panel->SetActive(false);
}
void set(Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void MesManager::showTalentInfo(int lv, const std::string& name, const std::string& talentDes) {
    show(talent_Panle);
    set(talent_LvName, Format("LV.{0} {1}", lv, name));
    set(talent_Des, "——" + talentDes);
}
void MesManager::close_talent() { hide(talent_Panle); }

void MesManager::showSkillInfo(int lv, const std::string& name, const std::string& type, float baseDamage,
                               float time, float hp, float mp, const std::string& skillDes) {
    show(skill_Panle);
    set(skill_LvName, Format("LV.{0} {1}", lv, name));
    set(skill_Info, "——伤害类型：" + type + " \n" + Format("基础伤害：{0} \n", baseDamage) +
                        Format("冷却时间：{0}秒 \n", time) + Format("消耗生命值：{0} \n", hp) +
                        Format("消耗魔法值：{0} \n", mp));
    set(skill_Des, "——" + skillDes);
}
void MesManager::close_skill() { hide(skill_Panle); }

void MesManager::showRelicsInfo(const std::string& relcisname, int relicsLv, const std::string& relicsInfo,
                                const std::string& relicsDes, const std::string& relics_spr) {
    show(relics_Panle);
    set(relics_Name, Format("Lv.{0} {1}", relicsLv, relcisname));
    if (relics_Img) relics_Img->sprite = relics_spr;
    set(relics_Info, relicsInfo);
    set(relics_Des, relicsDes);
}
void MesManager::close_relics() { hide(relics_Panle); }

void MesManager::showBoxInfo(const std::string& Des) {
    show(box_Panle);
    set(box_Des, Des);
}
void MesManager::close_box() { hide(box_Panle); }

void MesManager::关闭所有弹窗() {
    for (Entity* p : {talent_Panle, skill_Panle, relics_Panle, box_Panle}) hide(p);
}

void MesManager::Reflect(FieldVisitor& v) {
    FIELD(mes_parent);
    FIELD(skill_parent);
    FIELD(talent_Panle);
    FIELD(skill_Panle);
    FIELD(relics_Panle);
    FIELD(box_Panle);
    METHOD(close_talent);
    METHOD(close_skill);
    METHOD(close_relics);
    METHOD(close_box);
}
