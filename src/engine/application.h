#pragma once
#include <functional>
#include <map>
#include <memory>

#include "engine/scene.h"
#include "engine/services.h"

// Owns the current scene, builds scenes by index and switches between them
// between frames. Front ends drive it with Frame().
class Application final : public SceneLoader {
public:
    using Builder = std::function<void(Scene&)>;
    explicit Application(Services services = {});

    void RegisterScene(int index, Builder builder);
    // Loads a scene at once (used to start the game).
    void Open(int index);

    void LoadScene(int index) override;
    void LoadSceneAsync(int index) override;
    float LoadProgress() const override { return progress_; }
    void HoldSceneActivation(bool hold) override { held_ = hold; }
    void Quit() override { quit_ = true; }

    bool quitRequested() const { return quit_; }
    Scene* scene() { return scene_.get(); }
    Services& services() { return services_; }
    // One frame, or while the scene catches up a slice of its catch-up frames.
    void Frame(float unscaledDt);
    // Plays the scene's catch-up frames until it stops them, a scene switch or quit,
    // or the slice is used up; returns the frames played.
    long CatchUp();
    // How long a slice lasts: asked after each frame with the frames played so far.
    // Unset, a slice is the whole catch-up (headless runs).
    void SetCatchUpSlice(std::function<bool(long frames)> sliceOver) { sliceOver_ = std::move(sliceOver); }

private:
    Services services_;
    std::map<int, Builder> builders_;
    std::unique_ptr<Scene> scene_;
    int pending_ = -1;
    int asyncTarget_ = -1;
    float progress_ = 0;
    bool held_ = false;  // the background load's scene waits at 0.9
    bool quit_ = false;
    std::function<bool(long)> sliceOver_;
};
