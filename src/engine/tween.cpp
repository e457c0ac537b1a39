#include "engine/tween.h"

#include <algorithm>

#include "engine/ui.h"

int TweenSystem::add(const void* target, std::weak_ptr<bool> owner, float* value, float to,
                     float duration, std::function<void()> onComplete) {
    KillTweensOf(target);  // a new tween on the same control replaces the old one
    int id = nextId_++;
    tweens_.push_back({id, std::move(owner), value, target, *value, to, duration, 0, false,
                       std::move(onComplete), false});
    return id;
}

int TweenSystem::MoveX(RectTransform* t, float toX, float duration, std::function<void()> done) {
    return add(t, t->Watch(), &t->anchoredPosition.x, toX, duration, std::move(done));
}

int TweenSystem::Fade(CanvasGroup* g, float toAlpha, float duration, std::function<void()> done) {
    return add(g, g->Watch(), &g->alpha, toAlpha, duration, std::move(done));
}

void TweenSystem::Kill(int id) {
    for (auto& t : tweens_)
        if (t.id == id) t.dead = true;
}

void TweenSystem::KillTweensOf(const void* target) {
    for (auto& t : tweens_)
        if (t.target == target) t.dead = true;
}

void TweenSystem::Tick(float dt) {
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto* t = &tweens_[i];
        if (t->dead) continue;
        auto alive = t->owner.lock();
        if (!alive || !*alive) {
            t->dead = true;
            continue;
        }
        if (!t->started) {  // starts from wherever the value is on its first frame
            t->from = *t->value;
            t->started = true;
        }
        t->elapsed += dt;
        float k = t->duration <= 0 ? 1.f : std::min(1.f, t->elapsed / t->duration);
        // Ease out quad: quick start, soft landing.
        float e = 1 - (1 - k) * (1 - k);
        *t->value = t->from + (t->to - t->from) * e;
        if (k >= 1) {
            *t->value = t->to;
            t->dead = true;
            auto done = std::move(t->onComplete);
            if (done) done();  // may add tweens: t is not used after this
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}
