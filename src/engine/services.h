#pragma once
#include <functional>
#include <string>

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

// The rewarded-video plug-in: calls by name ("Init", "Show"); the plug-in
// answers a finished video through the callback.
class IAdBridge {
public:
    virtual ~IAdBridge() = default;
    virtual void Call(const std::string& method) = 0;
    std::function<void()> OnReward;
};

class NullAudio final : public IAudio {
public:
    void PlayMusic(const std::string&, float, bool) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
    void PlayEffect(const std::string&, float) override {}
};

class MemoryClipboard final : public IClipboard {
public:
    void SetText(const std::string& t) override { text = t; }
    std::string GetText() override { return text; }
    std::string text;
};

class NullAdBridge final : public IAdBridge {
public:
    void Call(const std::string&) override {}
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
    // Every line the game posts to one of its logs ("message", "battle"), as it is posted.
    std::function<void(const std::string& channel, const std::string& text)> onPost;
    void Post(const std::string& channel, const std::string& text) const {
        if (onPost) onPost(channel, text);
    }
    // Fills any empty slot with a process-wide silent stand-in.
    void FillDefaults();
};
