/*
 * Carries out the player's choices of speed, music volume, control panel and idle mining, and
 * moves the progress counters to and from their save record. Reflect exposes the fields together
 * with the methods that can be called by name. Feedback goes through messages::post, and helpers
 * that may be absent, such as the save manager, the scene loader or a panel, are tested before
 * use.
 */
#include "core/game_manager.h"

#include <algorithm>

#include "core/messages.h"
#include "core/save_load_manager.h"
#include "engine/audio_source.h"
#include "engine/entity.h"
#include "engine/scene.h"
#include "engine/settings_store.h"

void GameManager::Start() {
    // Must come before the volume is read, because 读取背景音乐大小 passes the value on only when au is
    // set.
    au = GetComponent<AudioSource>();
    // Without a stored setting the audio source keeps its own volume instead of being set to 0.
    if (SettingsStore::HasKey("背景音乐大小")) 读取背景音乐大小();
}

void GameManager::Update() {
    提示自动存档计时器 += time().deltaTime;
    // Only reminds the player and saves nothing. The timer restarts at 0 and drops the overshoot:
    // 179.9 plus a frame of 0.5 gives 180.4, one message, then 0. A very long frame also gives a
    // single message.
    if (提示自动存档计时器 >= 180) {
        messages::post("注意存档哦！");
        提示自动存档计时器 = 0;
    }
}

GameDate GameManager::DataToGameData() {
    GameDate d;
    d.StudyTalentTimes = studyTalentTimes;
    d.ForgetTalentTimes = forgetTalentTimes;
    d.StudySkillTimes = studySkillTimes;
    d.ForgetSkillTimes = forgetSkillTimes;
    d.SkillPonit = skillPonit;
    d.GemStone = gemstone;
    d.RefreshChooseTimes = refreshChooseTimes;
    return d;
}

void GameManager::GameDataToGame(const GameDate& d) {
    // Counters read from a file are never negative; the top is the int limit, where adding saturates.
    auto count = [](int v) { return std::max(v, 0); };
    // A stored -3 becomes 0 and a stored 7 stays 7. The counters are replaced, not added to.
    studyTalentTimes = count(d.StudyTalentTimes);
    forgetTalentTimes = count(d.ForgetTalentTimes);
    studySkillTimes = count(d.StudySkillTimes);
    forgetSkillTimes = count(d.ForgetSkillTimes);
    skillPonit = count(d.SkillPonit);
    gemstone = count(d.GemStone);
    refreshChooseTimes = count(d.RefreshChooseTimes);
}

void GameManager::SaveTalentSkill() {
    if (!SaveLoadManager::instance) return;
    // SaveJson takes a non-const reference, so the record needs a named variable.
    GameDate d = DataToGameData();
    SaveLoadManager::instance->SaveJson(TALENT_SKILL_DATE, d);
}

void GameManager::LoadTalentSkill() {
    if (!SaveLoadManager::instance) return;
    // A missing or damaged file leaves the counters as they are.
    if (auto d = SaveLoadManager::instance->LoadFromJson<GameDate>(TALENT_SKILL_DATE)) GameDataToGame(*d);
}

void GameManager::读取背景音乐大小() {
    背景音乐大小 = SettingsStore::GetFloat("背景音乐大小");
    if (au) au->SetVolume(背景音乐大小);
}

void GameManager::设置一倍速() {
    time().timeScale = 1;
    messages::post("恢复至1倍数");
}

void GameManager::设置二倍速() {
    time().timeScale = 1.7f;
    当前倍速 = 1.7f;
    messages::post("已启用2倍数！");
}

void GameManager::设置四倍速() {
    time().timeScale = 3.5f;
    当前倍速 = 3.5f;
    messages::post("已启用4倍速！<color=red>注意！会导致玩家移动速度变快！</color>");
}

void GameManager::切换操作方式() {
    // The stick panel is tested first, so if both panels are active it is the one switched off. If
    // neither is active, nothing changes and no message appears. A missing counterpart does not
    // stop the active panel from being hidden.
    if (摇杆操作面板 && 摇杆操作面板->activeSelf) {
        摇杆操作面板->SetActive(false);
        if (上下操作面板) 上下操作面板->SetActive(true);
        messages::post("已经切换为按键移动方式！");
    } else if (上下操作面板 && 上下操作面板->activeSelf) {
        上下操作面板->SetActive(false);
        if (摇杆操作面板) 摇杆操作面板->SetActive(true);
        messages::post("已经切换为摇杆操作移动方式！");
    }
}

void GameManager::切换挂机设置() {
    // Flipped before the message is chosen, so the text describes the new state.
    是否自动挖矿 = !是否自动挖矿;
    messages::post(是否自动挖矿 ? "已经启用自动挖矿开启宝箱，自动下楼！" : "已经禁用自动挖矿开启宝箱，自动下楼！");
}

void GameManager::重新恢复生命值() {
    if (fillPlayerLife) fillPlayerLife();
}

void GameManager::返回主界面() {
    if (auto* loader = scene().services().loader) loader->LoadScene(0);
}

void GameManager::退出游戏() {
    if (auto* loader = scene().services().loader) loader->Quit();
}

void GameManager::Reflect(FieldVisitor& v) {
    FIELD(au);
    FIELD(背景音乐大小);
    FIELD(提示自动存档计时器);
    FIELD(摇杆操作面板);
    FIELD(上下操作面板);
    FIELD(是否自动挖矿);
    FIELD(当前倍速);
    FIELD(studyTalentTimes);
    FIELD(forgetTalentTimes);
    FIELD(studySkillTimes);
    FIELD(forgetSkillTimes);
    FIELD(skillPonit);
    FIELD(gemstone);
    FIELD(refreshChooseTimes);
    // A local copy, so a visitor that writes to it does not change the game's speed.
    float timeScale = time().timeScale;
    v.Float("timeScale", timeScale);
    METHOD(设置一倍速);
    METHOD(设置二倍速);
    METHOD(设置四倍速);
    METHOD(切换操作方式);
    METHOD(切换挂机设置);
    METHOD(重新恢复生命值);
    METHOD(返回主界面);
    METHOD(退出游戏);
    METHOD(SaveTalentSkill);
    METHOD(LoadTalentSkill);
}
