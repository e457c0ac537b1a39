#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/services.h"
#include "engine/ui.h"

// The game's own stand-in for the ad plug-in, where the platform has none
// (desktop, headless, tests): a short "video" over the whole screen with a
// countdown and a close control. Closed after the countdown, it answers
// OnReward; closed before, it was skipped and pays nothing. The game stands
// still while it plays, as it does behind a real advertisement.
class 视频替身 : public Component, public IAdBridge {
    COMPONENT(视频替身)
  public:
    Entity* 画面 = nullptr;  // the overlay, shown while a video plays
    Text* 倒计时 = nullptr;
    Image* 进度 = nullptr;
    Text* 关闭文字 = nullptr;
    Text* 广告位文字 = nullptr;
    float 时长 = 5;  // seconds of real time
    float 已播放 = 0;
    bool 播放中 = false;

    void Call(const std::string& method, const std::vector<std::string>& args) override;
    bool IsPlugin() const override { return false; }
    void Update() override;
    void 关闭视频();
    bool 已看完() const;

    void Reflect(FieldVisitor& v) override;

  private:
    void show(const std::string& placement);
    void refresh();
    int shownLeft_ = -1;
    float pausedScale_ = 1;
};

// The rewarded-video bridge: its buttons start a video of one placement; the
// plug-in's completion callback pays the chosen reward.
class test : public Component {
    COMPONENT(test)
  public:
    Button* initBtn = nullptr;
    int VideoEvent_ID = 0;
    Button* 观看视频获得宝石 = nullptr;
    Button* 观看视频复活 = nullptr;
    IAdBridge* ao = nullptr;
    视频替身* 替身 = nullptr;  // used when the platform has no plug-in

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void 宝石视频ID_0() { VideoEvent_ID = 0; }
    void 复活视频ID_1() { VideoEvent_ID = 1; }
    void OnReward();

    // Build settings: the plug-in's application id and the two placements.
    static const char* AppId();
    static const char* GemPlacement();
    static const char* RevivePlacement();

    void Reflect(FieldVisitor& v) override;
};
