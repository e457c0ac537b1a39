#include "ui/mes_manager.h"

#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/text_format.h"

void Text_Prefab::Awake() {
    if (!text) text = GetComponent<Text>();
    if (!canvasgroup) canvasgroup = GetComponent<CanvasGroup>();
}

void Text_Prefab::Update() {
    // Fixed steps per frame, not scaled by time: the line drifts at the frame rate.
    if (auto* rt = rect_.get(entity)) rt->anchoredPosition.y -= 0.1f;
    else entity->localPosition.y -= 0.1f;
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

void MesManager::mes_box(const std::string& mes) {
    scene().services().Post("message", mes);
    if (!mes_prefab || !mes_parent) return;
    Entity* line = scene().Instantiate(mes_prefab, mes_parent);
    if (auto* tp = line->GetComponent<Text_Prefab>(); tp && tp->text) tp->text->text = mes;
    else if (auto* t = line->GetComponent<Text>()) t->text = mes;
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
