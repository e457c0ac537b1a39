#pragma once
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/component_link.h"
#include "engine/ui.h"

// One message-log line: eases to its slot in the stack, fades and dies at 2.5 s.
class Text_Prefab : public Component {
    COMPONENT(Text_Prefab)
public:
    Text* text = nullptr;
    float time = 0;
    CanvasGroup* canvasgroup = nullptr;
    float slotY = 0;  // where the stack wants this line, in its container
    void Awake() override;
    void Update() override;
    // The same text posted again: the line starts its life over, fully shown.
    void Refresh();
    void Reflect(FieldVisitor& v) override {
        FIELD(text);
        FIELD(time);
    }

private:
    float startTime_ = 0;
    ComponentLink<RectTransform> rect_;
};

// One skill banner: slides in, holds, slides out and fades.
class text_skill_Prefab : public Component {
    COMPONENT(text_skill_Prefab)
public:
    std::string type;  // "Player" or "Monster"
    Text* text = nullptr;
    float time = 0;
    CanvasGroup* canvasgroup = nullptr;
    void Awake() override;
    void Start() override;
    void move_ui();
    void Reflect(FieldVisitor& v) override {
        FIELD(type);
        FIELD(text);
    }
};

// The newest message, shown above every panel while one hides the log: one at a
// time, replaced by the next, gone after `hold` + `fade` seconds of unscaled time
// (a paused or sped-up game shows it as long). Hidden, it costs nothing.
class MessageToast : public Component {
    COMPONENT(MessageToast)
public:
    Text* text = nullptr;
    CanvasGroup* group = nullptr;
    float hold = 2.0f;
    float fade = 0.5f;
    void Awake() override;
    void Update() override;
    void Show(const std::string& mes);
    void Hide();
    bool Showing(const std::string& mes) const;

private:
    float age_ = 0;
};

// The one place that tells the player something outside the battle panel.
class MesManager : public Manager<MesManager> {
    COMPONENT(MesManager)
public:
    Entity* mes_parent = nullptr;
    Entity* mes_prefab = nullptr;
    Entity* skill_parent = nullptr;
    Entity* player_skill_prefab = nullptr;
    Entity* monster_skill_prefab = nullptr;
    Entity* talent_Panle = nullptr;
    Text* talent_LvName = nullptr;
    Text* talent_Des = nullptr;
    Entity* skill_Panle = nullptr;
    Text* skill_LvName = nullptr;
    Text* skill_Info = nullptr;
    Text* skill_Des = nullptr;
    Entity* relics_Panle = nullptr;
    Text* relics_Name = nullptr;
    Image* relics_Img = nullptr;
    Text* relics_Info = nullptr;
    Text* relics_Des = nullptr;
    Entity* box_Panle = nullptr;
    Text* box_Des = nullptr;
    // The log is a stack: newest line at the template's spot, each older one a
    // line higher, at most this many lines.
    int maxLines = 5;
    float lineSpacing = 50;
    MessageToast* toast = nullptr;
    // The canvases drawn above the log that hold panels (a new one belongs here).
    std::vector<Entity*> panelCanvases;

    void Awake() override { RegisterSingleton(); }

    void mes_box(const std::string& mes);
    void P_skill_box(const std::string& skill_text);
    void M_skill_box(const std::string& skill_text);
    void showTalentInfo(int lv, const std::string& name, const std::string& talentDes);
    void close_talent();
    void showSkillInfo(int lv, const std::string& name, const std::string& type, float baseDamage, float time,
                       float hp, float mp, const std::string& skillDes);
    void close_skill();
    void showRelicsInfo(const std::string& relcisname, int relicsLv, const std::string& relicsInfo,
                        const std::string& relicsDes, const std::string& relics_spr);
    void close_relics();
    void showBoxInfo(const std::string& Des);
    void close_box();
    // Every popup, put away when a battle starts or the game is over: opened
    // for a moment's reading, they must not stay over what comes next.
    void 关闭所有弹窗();

    void Reflect(FieldVisitor& v) override;

private:
    std::vector<Text_Prefab*> liveLines() const;  // oldest first
    // Whether a panel drawn above the log hides the middle of this (newest) line.
    bool lineCovered(const Entity* line);
    void skillBanner(Entity* prefab, float x, float y, const std::string& text);
};
