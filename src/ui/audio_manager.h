#pragma once
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/audio_source.h"
#include "engine/ui.h"

// Sound effects as one-shot clips, and the two volume sliders of the sound
// panel. The music itself plays on the game manager's audio source.
class AudioManager : public Manager<AudioManager> {
    COMPONENT(AudioManager)
  public:
    AudioSource* bgmSource = nullptr;   // the effects player, despite its name
    std::vector<std::string> 音效列表;  // clip resources, by effect index
    Slider* 背景音乐 = nullptr;
    Slider* 游戏音效 = nullptr;
    float 游戏音效大小 = 0;

    void Awake() override { RegisterSingleton(); }
    void Start() override;

    void SaveVolume();
    void 读取游戏音效大小();
    std::string 查找音效(int id) const;
    void playEffectByIndex(int index);
    void playEffectByName(const std::string& name);
    void playBGM(const std::string& name, bool isloop);

    void Reflect(FieldVisitor& v) override;
};

// Plays effect `index` if the audio manager is there (tests build scenes without it).
inline void PlayEffect(int index) {
    if (AudioManager::instance) AudioManager::instance->playEffectByIndex(index);
}
