#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/services.h"

typedef struct Mix_Chunk Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// Music and effects through SDL2_mixer. Without a sound device the game runs silent.
// The device is opened by Open(), after the first frame is on screen (opening a
// sound server can take longer than drawing that frame); music asked for before
// then starts when it opens, effects before then are not heard.
class SdlAudio final : public IAudio {
  public:
    SdlAudio() = default;
    ~SdlAudio() override;
    void Open();
    // The music waiting for the device, if any (tests).
    const std::string& waitingMusic() const { return waitingMusic_; }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }
    void PlayMusic(const std::string& clip, float volume, bool loop) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void PlayEffect(const std::string& clip, float volume) override;

  private:
    // The file of a clip: as named, or under the folder of its kind, with any known extension.
    std::string resolve(const std::string& clip, const char* folder);
    void complainOnce(const std::string& clip, const std::string& why);

    void openDevice();

    bool tried_ = false;
    bool open_ = false;
    std::string waitingMusic_;
    float waitingVolume_ = 1;
    bool waitingLoop_ = true;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> complained_;
};

class SdlClipboard final : public IClipboard {
  public:
    void SetText(const std::string& text) override;
    std::string GetText() override;
};
