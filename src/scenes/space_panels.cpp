// The frame of the skill space and the mimic space: one space, two contents.
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"

using namespace layout;

// First half of a space: frame and title, under the panels node or, without one, directly under
// the canvas. The panel stays active while the caller adds its content, then FinishSpacePanel
// completes it.
Entity* OpenSpacePanel(Scene& s, const MainSceneRefs& refs, const std::string& name) {
    Image* p = Box(s, refs.panels ? refs.panels : refs.canvas, name, 0, 0, kSpaceW, kSpaceH, kPanelColor);
    Entity* e = p->entity;
    Fit(e);
    Label(s, e, "标题", name, 0, kSpaceH / 2 - 50, 600, 70, 48, TextAnchor::MiddleCenter, kGold);
    return e;
}

// Second half, called once the content is in: adds the close button, the help panel and the
// control that opens the space. Both panels end up hidden, and the help panel is returned so that
// the caller can show it later.
Entity* FinishSpacePanel(Scene& s, const MainSceneRefs& refs, Entity* panel, const SpaceEnding& end) {
    Press(s, panel, "关闭", "关闭", 0, -kSpaceH / 2 + 50, 240, 64, end.closeOperation, end.close);
    Image* help = Box(s, panel, end.helpName, 0, 0, 1000, 560, Color::Rgb(16, 14, 26));
    Label(s, help->entity, "内容", end.helpText, 0, 50, 940, 380, 28, TextAnchor::UpperLeft);
    Press(s, help->entity, "关闭说明", "知道了", 0, -220, 240, 64, end.closeHelpOperation, end.closeHelp);
    help->entity->SetActive(false);
    panel->SetActive(false);
    ControlButton(s, refs, end.slot, end.buttonName, end.caption, end.openOperation, end.open);
    return help->entity;
}
