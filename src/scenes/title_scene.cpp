// The title scene: the game's name, new game, load game and quit, the no-save
// panel and the loading panel with its progress bar.
#include "core/version.h"
#include "engine/persistent_files.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "ui/login_manager.h"

using namespace layout;

namespace {
const Color kBack = Color::Rgb(16, 14, 26);

// A full-window layer; its picture catches every click, so what lies under it cannot be pressed.
Image* cover(Scene& s, Entity* parent, const std::string& name, Color c) {
    Entity* e = Stretch(s, parent, name);
    auto* img = e->AddComponent<Image>();
    img->color = c;
    return img;
}
}  // namespace

void BuildTitleScene(Scene& s) {
    Entity* managers = s.CreateEntity("Managers");
    auto* login = managers->AddComponent<LoginManager>();

    Entity* canvas = s.CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    cover(s, canvas, "背景", kBack)->raycastTarget = false;

    // The slime that will be king.
    Picture(s, canvas, "王冠", "crown", 0, 420, 130);
    Picture(s, canvas, "史莱姆", "slime", 0, 290, 230);
    Label(s, canvas, "游戏名", "史莱姆地城", 0, 110, 1000, 140, 110, TextAnchor::MiddleCenter, kGold);
    Label(s, canvas, "说明", "一路向下，击败魔王，加冕为新王！", 0, 20, 1000, 60, 34, TextAnchor::MiddleCenter,
          Color::Rgb(200, 200, 210));

    Text* version = Label(s, canvas, "版本", std::string("版本 ") + kGameVersion, -24, 16, 300, 40, 24,
                          TextAnchor::MiddleRight, Color::Rgb(120, 118, 140));
    Pin(version->entity, {1, 0});

    Press(s, canvas, "开始游戏", "开始游戏", 0, -110, 460, 100, "开始游戏", [login] { login->开始游戏(); },
          Color::Rgb(70, 130, 80));
    Button* load = Press(s, canvas, "读取游戏", "读取游戏", 0, -240, 460, 100, "读取游戏",
                         [login] { login->读取游戏(); });
    // Without a save the button still answers (with the no-save panel), only dimmer.
    if (!PersistentFiles::Exists(LoginManager::PLAYER_DATA))
        load->GetComponent<Image>()->color = Color::Rgb(70, 75, 95);
    Press(s, canvas, "退出游戏", "退出游戏", 0, -370, 460, 100, "退出游戏", [login] { login->退出游戏(); },
          Color::Rgb(140, 60, 60));

    Image* none = cover(s, canvas, "无存档记录", Color::Rgb(0, 0, 0, 170));
    login->无存档记录 = none->entity;
    Image* box = Box(s, none->entity, "面板", 0, 0, 820, 420, Color::Rgb(28, 26, 44));
    Fit(box->entity);
    Label(s, box->entity, "标题", "没有存档记录", 0, 140, 700, 70, 48, TextAnchor::MiddleCenter, kGold);
    Label(s, box->entity, "内容", "还没有可以读取的存档，先开始一局新游戏吧。", 0, 30, 720, 100, 32);
    Press(s, box->entity, "关闭", "关闭", 0, -130, 240, 70, "关闭无存档记录", [login] { login->关闭无存档记录(); });
    none->entity->SetActive(false);

    Image* loading = cover(s, canvas, "加载场景面板", Color::Rgb(10, 9, 18));
    login->加载场景面板 = loading->entity;
    Picture(s, loading->entity, "史莱姆", "slime", 0, 200, 160);
    Label(s, loading->entity, "说明", "正在进入地城……", 0, 60, 800, 70, 44, TextAnchor::MiddleCenter, kGold);
    Entity* bar = Node(s, loading->entity, "slider", 0, -40, 1000, 48);
    login->slider = bar->AddComponent<Slider>();
    login->进度 = Label(s, loading->entity, "进度", "0%", 0, -120, 400, 60, 36);
    loading->entity->SetActive(false);
}
