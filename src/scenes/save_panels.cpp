// The save and load buttons of the settings panel and their two confirmation panels.
#include <string>

#include "combat/player_unit.h"
#include "core/save_load_manager.h"
#include "engine/persistent_files.h"
#include "engine/settings_store.h"
#include "game/save_all.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "ui/mes_manager.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {
const Color kConfirm = Color::Rgb(60, 130, 80);

// Over everything else of the canvas: built last, so it draws on top of the
// settings and game-over panels it is opened from. The shade under it takes
// the clicks meant for the panels behind, so the question is answered first.
Entity* confirmPanel(Scene& s, Entity* canvas, const std::string& name, const std::string& title,
                     const std::string& question, Entity*& box) {
    Entity* shade = Stretch(s, canvas, name);
    shade->AddComponent<Image>()->color = Color::Rgb(0, 0, 0, 150);
    Image* p = Box(s, shade, "框", 0, -40, 860, 460, kPanelColor);
    Fit(p->entity);
    Label(s, p->entity, "标题", title, 0, 170, 820, 80, 52, TextAnchor::MiddleCenter, kGold);
    Label(s, p->entity, "说明", question, 0, 30, 780, 150, 34);
    shade->SetActive(false);
    box = p->entity;
    return shade;
}

}  // namespace

void BuildSavePanels(Scene& s, MainSceneRefs& refs) {
    auto* ui = refs.managers->GetComponent<UIManager>();
    auto* slm = refs.managers->GetComponent<SaveLoadManager>();
    if (!ui || !slm) return;

    if (Entity* settings = ui->设置页面) {
        Press(s, settings, "保存游戏", "保存游戏", -190, -180, 340, 80, "打开确认保存游戏界面",
              [ui] { ui->打开确认保存游戏界面(); });
        Press(s, settings, "读取游戏", "读取游戏", 190, -180, 340, 80, "打开确认读取游戏界面",
              [ui] { ui->打开确认读取游戏界面(); });
    }
    // After a defeat the last save is the way back.
    if (Entity* over = ui->游戏结束界面)
        Press(s, over, "读取存档", "读取存档", -170, -150, 300, 80, "打开确认读取游戏界面",
              [ui] { ui->打开确认读取游戏界面(); });

    Entity* save = nullptr;
    ui->确认保存游戏界面 = confirmPanel(s, refs.canvas, "确认保存游戏界面", "保存游戏",
                                        "确定保存当前进度吗？\n之前的存档将被覆盖。", save);
    Press(s, save, "确定", "确定保存", -170, -140, 280, 80, "保存所有数据", [slm] { SaveAll(*slm); },
          kConfirm);
    Press(s, save, "取消", "取消", 170, -140, 280, 80, "关闭确认保存游戏界面", [ui] { ui->关闭确认保存游戏界面(); });

    Entity* load = nullptr;
    ui->确认读取游戏界面 = confirmPanel(s, refs.canvas, "确认读取游戏界面", "读取游戏",
                                        "确定读取上一次的存档吗？\n当前没有保存的进度将会丢失。", load);
    // Load-all itself says when there is no save to load.
    Press(s, load, "确定", "确定读取", -170, -140, 280, 80, "读取所有数据", [slm] { LoadAll(*slm); },
          kConfirm);
    Press(s, load, "取消", "取消", 170, -140, 280, 80, "关闭确认读取游戏界面", [ui] { ui->关闭确认读取游戏界面(); });
}
