// The time away: the offer, the progress of its replay and the summary, one at a
// time on a canvas above everything else. Each covers the window, so nothing that
// idle hunting opens or posts meanwhile shows through or takes a click.
#include "game/away_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"

using namespace layout;

namespace {
const Color kCover = Color::Rgb(12, 11, 20);

Entity* screen(Scene& s, Entity* canvas, const std::string& name, float h, const std::string& title, Entity*& box) {
    Entity* cover = Stretch(s, canvas, name);
    cover->AddComponent<Image>()->color = kCover;
    Image* p = Box(s, cover, "框", 0, 0, 1000, h, kPanelColor);
    Fit(p->entity);
    Label(s, p->entity, "标题", title, 0, h / 2 - 60, 900, 80, 52, TextAnchor::MiddleCenter, kGold);
    cover->SetActive(false);
    box = p->entity;
    return cover;
}
}  // namespace

void BuildAwayPanels(Scene& s, MainSceneRefs& refs) {
    auto* away = refs.managers->AddComponent<AwayManager>();
    Entity* canvas = s.CreateEntity("离线挂机层");
    canvas->AddComponent<Canvas>()->sortingOrder = 30;

    Entity* box = nullptr;
    away->离线挂机界面 = screen(s, canvas, "离线挂机界面", 560, "离线挂机", box);
    away->离线时长 = Label(s, box, "离线时长", "", 0, 50, 900, 240, 38);
    Label(s, box, "说明", "继续挂机：按真实的规则把这段时间挂机打完，很快就好", 0, -110, 900, 50, 28,
          TextAnchor::MiddleCenter, Color::Rgb(190, 190, 205));
    Press(s, box, "继续挂机", "继续挂机", -190, -200, 320, 80, "继续挂机", [away] { away->继续挂机(); },
          Color::Rgb(60, 130, 80));
    Press(s, box, "跳过", "跳过", 190, -200, 320, 80, "关闭离线挂机界面", [away] { away->关闭离线挂机界面(); });

    away->离线挂机进度界面 = screen(s, canvas, "离线挂机进度界面", 480, "离线挂机中……", box);
    Bar bar = MakeBar(s, box, "进度条", 0, 40, 860, 48, Color::Rgb(90, 170, 100));
    bar.trailing->entity->SetActive(false);
    bar.actual->fillAmount = 0;
    away->进度条 = bar.actual;
    away->进度百分比 = bar.text;
    away->进度文字 = Label(s, box, "进度文字", "", 0, -40, 900, 60, 34);
    Press(s, box, "停止", "停止", 0, -160, 320, 80, "关闭离线挂机进度界面", [away] { away->停止离线挂机(); },
          Color::Rgb(140, 60, 60));

    away->离线挂机总结界面 = screen(s, canvas, "离线挂机总结界面", 820, "离线挂机总结", box);
    away->总结文字 = Label(s, box, "总结文字", "", 0, 0, 900, 560, 34, TextAnchor::UpperLeft);
    Press(s, box, "确定", "确定", 0, -350, 320, 80, "关闭离线挂机总结", [away] { away->关闭离线挂机总结(); });
}
