#include "core/game_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"

using namespace layout;

// The two on-screen control layouts; the joystick shows first.
void BuildControlPanels(Scene& s, MainSceneRefs& refs, GameManager& gm) {
    // Both sit in the bottom-left corner, where a left thumb rests.
    using namespace screen_layout;
    Entity* stick = Node(s, refs.canvas, "摇杆操作面板", kStickInset, kStickInset, kStickSize, kStickSize);
    Pin(stick, {0, 0});
    stick->AddComponent<Joystick>();  // draws its own base and knob
    gm.摇杆操作面板 = stick;

    Entity* keys = Node(s, refs.canvas, "上下操作面板", kStickInset, kStickInset, kStickSize, kStickSize);
    Pin(keys, {0, 0});
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): name, caption and key
    auto key = [&](const char* name, const char* caption, const char* arrow, float x, float y) {
        Image* k = Box(s, keys, name, x, y, 100, 100, Color::Rgb(255, 255, 255, 60));
        k->entity->AddComponent<PointerHandler>()->key = arrow;  // the arrow keys hold it too
        Label(s, k->entity, "文字", caption, 0, 0, 100, 100, 48);
    };
    key("上", "↑", "up", 0, 110);
    key("下", "↓", "down", 0, -110);
    key("左", "←", "left", -110, 0);
    key("右", "→", "right", 110, 0);
    keys->SetActive(false);
    gm.上下操作面板 = keys;
}
