/*
 * Plays sound effects and music through one shared AudioSource and carries two volumes between the
 * sliders and SettingsStore. Start creates that source, and until then the play methods make no
 * sound. Slider values are stored only when SaveVolume runs.
 */
#include "ui/audio_manager.h"

#include "engine/entity.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace {
// A slider shows a stored volume as it is, within its range.
void showOn(Slider* s, float v) {
    if (!s) return;
    // With a range of 0 to 1, a stored 1.4 shows as 1 and -0.2 as 0.
    s->value = v > s->minValue ? (v < s->maxValue ? v : s->maxValue) : s->minValue;
}
}  // namespace

void AudioManager::Start() {
    bgmSource = entity->AddComponent<AudioSource>();
    bgmSource->loop = false;
    // This one key decides for both sliders whether stored values are shown.
    if (!SettingsStore::HasKey("游戏音效大小")) return;  // the sliders keep the scene's values
    读取游戏音效大小();
    // Set without telling the sliders' listeners: the music volume is the game manager's to apply.
    showOn(背景音乐, SettingsStore::GetFloat("背景音乐大小"));
    showOn(游戏音效, SettingsStore::GetFloat("游戏音效大小"));
}

void AudioManager::SaveVolume() {
    // A missing slider leaves its stored value untouched.
    if (背景音乐) SettingsStore::SetFloat("背景音乐大小", 背景音乐->value);
    if (游戏音效) SettingsStore::SetFloat("游戏音效大小", 游戏音效->value);
    SettingsStore::Save();
}

void AudioManager::读取游戏音效大小() {
    游戏音效大小 = SettingsStore::GetFloat("游戏音效大小");
    if (bgmSource) bgmSource->SetVolume(游戏音效大小);
}

std::string AudioManager::查找音效(int id) const {
    if (id < 0 || size_t(id) >= 音效列表.size()) return {};
    return 音效列表[size_t(id)];
}

void AudioManager::playEffectByIndex(int index) {
    std::string clip = 查找音效(index);
    // Empty stands for a bad index, so a blank list entry is reported the same way.
    if (clip.empty()) {
        Log::Error("没有这个音效: " + std::to_string(index));
        return;
    }
    if (bgmSource) bgmSource->PlayOneShot(clip);
}

void AudioManager::playEffectByName(const std::string& name) {
    // The name is not looked up in 音效列表; it only completes the path.
    if (bgmSource) bgmSource->PlayOneShot("Sounds/Effect/" + name);
}

void AudioManager::playBGM(const std::string& name, bool isloop) {
    if (!bgmSource) return;
    bgmSource->clip = "Sounds/BGM/" + name;
    // Set on every call, or the previous track's looping would carry over.
    bgmSource->loop = isloop;
    bgmSource->SetVolume(0.1f);
    bgmSource->Play();
}

void AudioManager::Reflect(FieldVisitor& v) {
    FIELD(bgmSource);
    FIELD(音效列表);
    FIELD(背景音乐);
    FIELD(游戏音效);
    FIELD(游戏音效大小);
    METHOD(SaveVolume);
    METHOD(读取游戏音效大小);
}
