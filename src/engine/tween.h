/*
 * Animates component floats: starting a tween marks any other on the same target dead, and Tick
 * writes eased values, runs completions and erases dead entries.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

class RectTransform;
class CanvasGroup;
struct Time;

// Tweens of a UI element's anchored x and of a canvas group's alpha, on scaled time.
class TweenSystem {
public:
    int MoveX(RectTransform* target, float toX, float duration, std::function<void()> onComplete = {});
    int Fade(CanvasGroup* target, float toAlpha, float duration, std::function<void()> onComplete = {});
    void Kill(int id);
    void KillTweensOf(const void* target);
    void Tick(float dt);
    // Killed tweens still count until the next Tick erases them.
    size_t Running() const { return tweens_.size(); }

private:
    struct Tween {
        int id;
        // Tick drops the tween, without calling onComplete, once this expires or holds false.
        std::weak_ptr<bool> owner;
        float* value;
        const void* target;
        float from, to, duration, elapsed;
        bool started;
        std::function<void()> onComplete;
        bool dead;
    };
    int add(const void* target, std::weak_ptr<bool> owner, float* value, float to, float duration,
            std::function<void()> onComplete);
    std::vector<Tween> tweens_;
    int nextId_ = 1;
};
