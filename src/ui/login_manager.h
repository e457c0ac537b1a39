#pragma once
#include <string>

#include "core/singleton.h"
#include "engine/scheduler.h"
#include "engine/ui.h"

// The title screen: new game, load game and quit. Starting or loading records
// the choice in `gameType`, the one value that crosses into the main scene,
// and loads the main scene behind the loading panel's progress bar.
class LoginManager : public Manager<LoginManager> {
    COMPONENT(LoginManager)
public:
    Entity* 加载场景面板 = nullptr;
    Slider* slider = nullptr;
    Text* 进度 = nullptr;
    // Lives for the whole process: the main scene reads it when it starts.
    static inline std::string gameType = "开始游戏";
    Entity* 无存档记录 = nullptr;
    static constexpr const char* PLAYER_DATA = "playerDate.dat";

    void Awake() override { RegisterSingleton(); }

    void 开始游戏();
    void 读取游戏();
    void 退出游戏();
    // The no-save panel's own close control.
    void 关闭无存档记录();

    void Reflect(FieldVisitor& v) override;

private:
    void startLoading();
    Routine loginMy();
    bool loading_ = false;
};
