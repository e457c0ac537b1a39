/*
 * Drives the title screen's buttons and the switch to the main scene. Both ways in set gameType
 * and then call startLoading, which shows the panel and starts the loginMy routine; loading_
 * blocks a second start.
 */
#include "ui/login_manager.h"

#include "engine/entity.h"
#include "engine/log.h"
#include "engine/persistent_files.h"
#include "engine/scene.h"
#include "engine/text_format.h"

namespace {
constexpr int kMainSceneIndex = 1;
}

void LoginManager::开始游戏() {
    if (loading_) return;  // one load at a time: a second press changes nothing
    // Must be set before loading begins, since the main scene reads it when it starts.
    gameType = "开始游戏";
    startLoading();
}

void LoginManager::读取游戏() {
    if (loading_) return;
    if (PersistentFiles::Exists(PLAYER_DATA)) {
        gameType = "读取游戏";
        startLoading();
        Log::Debug("存档文件存在");
    } else {
        if (无存档记录) 无存档记录->SetActive(true);
        Log::Debug("存档文件不存在");
    }
}

void LoginManager::退出游戏() {
    if (auto* loader = scene().services().loader) loader->Quit();
}

void LoginManager::关闭无存档记录() {
    if (无存档记录) 无存档记录->SetActive(false);
}

void LoginManager::startLoading() {
    loading_ = true;
    if (加载场景面板) 加载场景面板->SetActive(true);
    StartCoroutine(loginMy());
}

Routine LoginManager::loginMy() {
    SceneLoader* loader = scene().services().loader;
    if (!loader) co_return;
    loader->LoadSceneAsync(kMainSceneIndex);
    // Keeps the loaded scene from taking over until the loop below has set the bar to full.
    loader->HoldSceneActivation(true);
    // Runs until the main scene replaces this one and takes the routine with it.
    for (;;) {
        float progress = loader->LoadProgress();
        if (slider) slider->value = progress;
        // Progress is a fraction: 0.5 shows as 50%.
        if (进度) 进度->text = Format("{0}", progress * 100) + "%";
        // From 0.9 on the bar jumps to 1 and the hold is released.
        if (progress >= 0.9f) {
            if (slider) slider->value = 1;
            loader->HoldSceneActivation(false);
        }
        co_await NextFrame{};
    }
}

void LoginManager::Reflect(FieldVisitor& v) {
    FIELD(加载场景面板);
    FIELD(slider);
    FIELD(进度);
    FIELD(gameType);
    FIELD(无存档记录);
    METHOD(开始游戏);
    METHOD(读取游戏);
    METHOD(退出游戏);
    METHOD(关闭无存档记录);
}
