// The audio manager and its sound panel, and the rewarded video: its buttons
// on the status bar and the game-over panel, and the stand-in video.
#include <cstdio>
#include <string>

#include "core/game_manager.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_builder.h"
#include "ui/audio_manager.h"
#include "game/rewarded_video.h"
#include "ui/ui_manager.h"

using namespace layout;

namespace {
const Color kVideoColor = Color::Rgb(150, 70, 160);

// The volume as a percentage beside its slider; rewritten only when it moves.
class 音量显示 : public Component {
    COMPONENT(音量显示)
  public:
    Slider* slider = nullptr;
    Text* text = nullptr;
    void Update() override {
        if (!slider || !text || slider->value == shown_) return;
        shown_ = slider->value;
        text->text = std::to_string(int(shown_ * 100 + 0.5f)) + "%";
    }

  private:
    float shown_ = -1;
};

Slider* volumeRow(Scene& s, Entity* panel, const std::string& name, float y, float value,
                  std::function<void(float)> onChange) {
    Label(s, panel, name + "名", name, -330, y, 200, 60, 34, TextAnchor::MiddleRight);
    Entity* e = Node(s, panel, name, 60, y, 520, 56);
    auto* slider = e->AddComponent<Slider>();
    slider->value = value;
    slider->onValueChanged.push_back(std::move(onChange));
    auto* shown = e->AddComponent<音量显示>();
    shown->slider = slider;
    shown->text =
        Label(s, panel, name + "数值", "", 400, y, 120, 60, 32, TextAnchor::MiddleLeft, kGold);
    return slider;
}

void buildSoundPanel(Scene& s, MainSceneRefs& refs, UIManager* ui, AudioManager* audio,
                     AudioSource* music) {
    // On a shade of the whole window, over the settings that open it: the settings'
    // buttons peeking out around it would open their panels behind it.
    Entity* shade = Stretch(s, refs.canvas, "音效设置界面");
    shade->AddComponent<Image>()->color = Color::Rgb(0, 0, 0, 120);
    ui->音效设置界面 = shade;
    Image* p = Box(s, shade, "面板", 0, -50, 1000, 620, kPanelColor);
    Fit(p->entity);
    Entity* e = p->entity;
    Label(s, e, "标题", "音效设置", 0, 250, 960, 80, 52, TextAnchor::MiddleCenter, kGold);
    // The players follow a slider while it moves, so the player hears the
    // change; closing the panel stores the volumes.
    audio->背景音乐 = volumeRow(s, e, "背景音乐", 120, music ? music->volume : 1, [music](float v) {
        if (music) music->SetVolume(v);
    });
    audio->游戏音效 = volumeRow(s, e, "游戏音效", 10, 1, [audio](float v) {
        if (audio->bgmSource) audio->bgmSource->SetVolume(v);
    });
    Press(s, e, "试听音效", "试听音效", -170, -110, 280, 74, "试听音效",
          [audio] { audio->playEffectByIndex(4); });
    Press(s, e, "关闭", "关闭", 170, -110, 280, 74, "关闭音效设置界面",
          [ui] { ui->关闭音效设置界面(); });
    Label(s, e, "说明", "关闭时保存音量，下次启动照旧。", 0, -220, 900, 50, 28,
          TextAnchor::MiddleCenter, Color::Rgb(170, 170, 190));
    shade->SetActive(false);
    s.BindOperation("打开音效设置界面", [ui] { ui->打开音效设置界面(); });
    // Reached from the settings panel, at its top right.
    if (ui->设置页面)
        Press(s, ui->设置页面, "音效设置", "音效设置", 320, 320, 200, 64, "打开音效设置界面",
              [ui] { ui->打开音效设置界面(); });
}

// The stand-in video: the whole screen, over every panel and popup.
视频替身* buildStandIn(Scene& s, MainSceneRefs& refs, Entity* holder) {
    auto* standIn = holder->AddComponent<视频替身>();
    Entity* root = Stretch(s, refs.overlay, "激励视频画面");
    auto* shade = root->AddComponent<Image>();
    shade->color = Color::Rgb(0, 0, 0, 200);  // takes every touch meant for the game below
    standIn->画面 = root;
    Image* box = Box(s, root, "视频", 0, 0, 1100, 640, kPanelColor);
    Fit(box->entity);
    Entity* e = box->entity;
    Label(s, e, "标题", "激励视频", 0, 260, 1000, 70, 48, TextAnchor::MiddleCenter, kGold);
    Image* screen = Box(s, e, "画面", 0, 70, 900, 260, Color::Rgb(10, 10, 16));
    screen->raycastTarget = false;
    Label(s, screen->entity, "说明", "这里没有广告插件：这是游戏内的替身视频。\n看完即可领取奖励。",
          0, 30, 860, 120, 32);
    standIn->广告位文字 = Label(s, screen->entity, "广告位", "", 0, -80, 860, 50, 26,
                                TextAnchor::MiddleCenter, Color::Rgb(150, 150, 170));
    Bar bar = MakeBar(s, e, "进度", 0, -100, 900, 28, kVideoColor);
    bar.trailing->fillAmount = 0;
    standIn->进度 = bar.actual;
    standIn->倒计时 = Label(s, e, "倒计时", "", 0, -150, 1000, 56, 34);
    Button* close = Press(s, e, "关闭视频", "", 0, -245, 420, 80, "关闭视频",
                          [standIn] { standIn->关闭视频(); });
    standIn->关闭文字 = Label(s, close->entity, "文字", "", 0, 0, 420, 80, 34);
    root->SetActive(false);
    return standIn;
}

void buildVideo(Scene& s, MainSceneRefs& refs, UIManager* ui) {
    Entity* holder = s.CreateEntity("激励视频");
    视频替身* standIn = buildStandIn(s, refs, holder);
    auto* video = holder->AddComponent<test>();
    video->替身 = standIn;
    // Pressed once by the program, never by the player.
    Entity* init = s.CreateEntity("initBtn", holder);
    video->initBtn = init->AddComponent<Button>();
    init->SetActive(false);

    // The gem video sits beside the gems on the status bar.
    if (Entity* bar = s.FindEntity("Canvas/玩家状态栏/内容")) {
        video->观看视频获得宝石 = Press(
            s, bar, "观看视频获得宝石", "看视频 +300宝石", 635, 26, 220, 50, "观看视频获得宝石",
            [video] { video->宝石视频ID_0(); }, kVideoColor);
        SpreadX(video->观看视频获得宝石->entity, screen_layout::kStatusContentW, 635);
    }
    if (ui && ui->游戏结束界面) {
        video->观看视频复活 = Press(
            s, ui->游戏结束界面, "观看视频复活", "观看视频复活", 0, -45, 360, 76, "观看视频复活",
            [video] { video->复活视频ID_1(); }, kVideoColor);
    }
    // Scripts press the buttons themselves: the choice and then the video.
    for (Button* b : {video->观看视频获得宝石, video->观看视频复活})
        if (b) s.BindOperation(b->operation, [b] { b->Click(); });
}
}  // namespace

void BuildAudioVideo(Scene& s, MainSceneRefs& refs) {
    Entity* holder = s.CreateEntity("AudioManager");
    auto* audio = holder->AddComponent<AudioManager>();
    for (const char* name :
         {"world", "crimson_king", "new_floor", "chest", "level_up", "ore", "fountain"})
        audio->音效列表.push_back(std::string("Sounds/Effect/") + name);
    // The game manager's source plays the music through the whole scene.
    AudioSource* music = refs.managers ? refs.managers->GetComponent<AudioSource>() : nullptr;
    if (music) {
        music->loop = true;
        music->playOnAwake = true;
        music->volume = 0.5f;
    }
    auto* ui = refs.managers ? refs.managers->GetComponent<UIManager>() : nullptr;
    if (ui) buildSoundPanel(s, refs, ui, audio, music);
    buildVideo(s, refs, ui);
}
