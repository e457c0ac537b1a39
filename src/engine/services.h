#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// What the front end provides. Each has a silent stand-in so tests and the
// headless runner need nothing.
class IAudio {
public:
    virtual ~IAudio() = default;
    virtual void PlayMusic(const std::string& clip, float volume, bool loop) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void PlayEffect(const std::string& clip, float volume) = 0;
};

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() = 0;
};

// The rewarded-video plug-in: calls by name with string arguments ("Init",
// "Show"); the plug-in answers a finished video through the callback, on the
// main thread between frames.
class IAdBridge {
public:
    virtual ~IAdBridge() = default;
    virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
    // False for the stand-in of a platform without a plug-in: the game then
    // shows its own stand-in video.
    virtual bool IsPlugin() const { return true; }
    std::function<void()> OnReward;
};

// Plays nothing, and keeps the most recent calls, so tests and the headless
// state dump see what would have sounded.
class NullAudio final : public IAudio {
public:
    struct Call {
        std::string what;  // "music", "music volume", "stop music", "effect"
        std::string clip;
        float volume = 0;
        bool loop = false;
    };
    static constexpr size_t kKeptCalls = 64;
    void PlayMusic(const std::string& clip, float volume, bool loop) override {
        music = clip;
        musicVolume = volume;
        record({"music", clip, volume, loop});
    }
    void SetMusicVolume(float volume) override {
        musicVolume = volume;
        record({"music volume", music, volume, false});
    }
    void StopMusic() override {
        record({"stop music", music, musicVolume, false});
        music.clear();
    }
    void PlayEffect(const std::string& clip, float volume) override {
        ++effectsPlayed;
        record({"effect", clip, volume, false});
    }
    const std::deque<Call>& calls() const { return calls_; }
    void Clear() {
        calls_.clear();
        effectsPlayed = 0;
    }
    std::string music;  // what plays now, empty when stopped
    float musicVolume = 0;
    long effectsPlayed = 0;

private:
    void record(Call c) {
        calls_.push_back(std::move(c));
        if (calls_.size() > kKeptCalls) calls_.pop_front();
    }
    std::deque<Call> calls_;
};

class MemoryClipboard final : public IClipboard {
public:
    void SetText(const std::string& t) override { text = t; }
    std::string GetText() override { return text; }
    std::string text;
};

class NullAdBridge final : public IAdBridge {
public:
    void Call(const std::string&, const std::vector<std::string>&) override {}
    bool IsPlugin() const override { return false; }
};

// Scene loading and quitting go through the application that owns the scene.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual void LoadScene(int index) = 0;
    // Background load; progress() goes from 0 to 1, then the scene switches.
    virtual void LoadSceneAsync(int index) = 0;
    virtual float LoadProgress() const = 0;
    // While held, a background load stops at 0.9 and its scene waits; letting go finishes it.
    virtual void HoldSceneActivation(bool /*hold*/) {}
    virtual void Quit() = 0;
};

struct Services {
    IAudio* audio = nullptr;
    IClipboard* clipboard = nullptr;
    IAdBridge* ads = nullptr;
    SceneLoader* loader = nullptr;
    // Wall-clock seconds since 1970 (the time spent away is measured with it); a test
    // sets its own, FillDefaults the system's.
    std::function<int64_t()> wallClock;
    // Width of the window's UI canvas in reference units (its shape decides it),
    // kept up to date by a front end with a window.
    float canvasWidth = 1920;
    // Every line the game posts to one of its logs ("message", "battle"), as it is posted.
    std::function<void(const std::string& channel, const std::string& text)> onPost;
    void Post(const std::string& channel, const std::string& text) const {
        if (onPost) onPost(channel, text);
    }
    // Fills any empty slot with a process-wide silent stand-in.
    void FillDefaults();
};
