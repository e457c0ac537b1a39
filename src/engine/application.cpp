#include "engine/application.h"

#include "engine/log.h"

Application::Application(Services services) : services_(services) {
    services_.loader = this;
    services_.FillDefaults();
}

void Application::RegisterScene(int index, Builder builder) { builders_[index] = std::move(builder); }

void Application::Open(int index) {
    auto it = builders_.find(index);
    if (it == builders_.end()) {
        Log::Error("没有这个场景: " + std::to_string(index));
        return;
    }
    // Opened now, it replaces a load asked for earlier: a script's "new-game" right after
    // "返回主界面" must not end on the title a frame later.
    pending_ = -1;
    asyncTarget_ = -1;
    scene_.reset();  // the old scene and its managers go first
    scene_ = std::make_unique<Scene>(index, &services_);
    it->second(*scene_);
    scene_->Start();
}

void Application::LoadScene(int index) { pending_ = index; }

void Application::LoadSceneAsync(int index) {
    asyncTarget_ = index;
    progress_ = 0;
    held_ = false;
}

long Application::CatchUp() {
    Scene* s = scene_.get();
    long played = 0;
    while (s && s->catchUp && pending_ < 0 && asyncTarget_ < 0 && !quit_) {
        s->Frame(s->catchUpDt);
        ++played;
        // The scene may have cleared it from inside the frame (a cancel pressed by a script).
        if (s->catchUp && !s->catchUp()) s->catchUp = nullptr;
        if (sliceOver_ && sliceOver_(played)) break;
    }
    return played;
}

void Application::Frame(float dt) {
    if (scene_ && scene_->catchUp) CatchUp();
    else if (scene_) scene_->Frame(dt);
    if (asyncTarget_ >= 0) {
        // The "background" build is spread over a few frames so a loading bar can move.
        progress_ += 0.25f;
        // A held load reports 0.9 at most, as the loaded scene waits to be let in.
        if (held_ && progress_ > 0.9f) progress_ = 0.9f;
        if (progress_ >= 1) {
            progress_ = 1;
            pending_ = asyncTarget_;
            asyncTarget_ = -1;
        }
    }
    if (pending_ >= 0) {
        int target = pending_;
        pending_ = -1;
        Open(target);
    }
}
