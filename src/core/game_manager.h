/*
 * Declares the manager of game-wide settings and progress counters, and the record in which the
 * counters are saved. The manager keeps its own copies, and DataToGameData and GameDataToGame
 * translate between the two.
 */
#pragma once
#include <string>

#include "core/singleton.h"
#include "engine/json_record.h"

class AudioSource;

// Save record of the progress counters ("talent_skill.dat").
struct GameDate : Reflectable {
    // A new counter needs a field here, a line in Reflect, a member in GameManager and a line in
    // both conversions. If one is forgotten, the value is lost on saving or loading.
    int StudyTalentTimes = 0;
    int ForgetTalentTimes = 0;
    int StudySkillTimes = 0;
    int ForgetSkillTimes = 0;
    int SkillPonit = 0;
    int GemStone = 0;
    int RefreshChooseTimes = 0;
    void Reflect(FieldVisitor& v) override {
        FIELD(StudyTalentTimes);
        FIELD(ForgetTalentTimes);
        FIELD(StudySkillTimes);
        FIELD(ForgetSkillTimes);
        FIELD(SkillPonit);
        FIELD(GemStone);
        FIELD(RefreshChooseTimes);
    }
};

// Game settings and progress counters.
class GameManager : public Manager<GameManager> {
    COMPONENT(GameManager)
public:
    // Stays null until Start looks it up.
    AudioSource* au = nullptr;
    float 背景音乐大小 = 0;
    float 提示自动存档计时器 = 0;
    Entity* 摇杆操作面板 = nullptr;
    Entity* 上下操作面板 = nullptr;
    bool 是否自动挖矿 = false;
    float 当前倍速 = 1;
    int studyTalentTimes = 0;
    int forgetTalentTimes = 0;
    int studySkillTimes = 0;
    int forgetSkillTimes = 0;
    int skillPonit = 0;
    int gemstone = 0;
    int refreshChooseTimes = 0;
    static constexpr const char* TALENT_SKILL_DATE = "talent_skill.dat";

    void Awake() override { RegisterSingleton(); }
    void Start() override;
    void Update() override;

    GameDate DataToGameData();
    void GameDataToGame(const GameDate& date);
    // Does nothing while no SaveLoadManager exists, and the same holds for LoadTalentSkill.
    void SaveTalentSkill();
    void LoadTalentSkill();
    void 读取背景音乐大小();
    void 设置一倍速();
    void 设置二倍速();
    void 设置四倍速();
    void 切换操作方式();
    void 切换挂机设置();
    void 重新恢复生命值();
    // The player's life belongs to the battle, which installs how to fill it.
    static inline void (*fillPlayerLife)() = nullptr;
    void 返回主界面();
    void 退出游戏();

    void Reflect(FieldVisitor& v) override;
};
