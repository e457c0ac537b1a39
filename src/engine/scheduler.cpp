#include "engine/scheduler.h"

#include <algorithm>

#include "engine/time.h"

namespace {
bool alive(const std::weak_ptr<bool>& w) {
    auto p = w.lock();
    return p && *p;
}
}  // namespace

void Scheduler::Invoke(std::weak_ptr<bool> owner, std::function<void()> fn, double seconds) {
    calls_.push_back({std::move(owner), std::move(fn), time_.time + std::max(0.0, seconds), order_++});
}

int Scheduler::Start(std::weak_ptr<bool> owner, Routine routine) {
    int id = nextId_++;
    auto r = std::make_unique<Routine>(std::move(routine));
    // A routine runs to its first wait at once.
    double wait = r->Resume();
    if (r->Done()) return id;
    routines_.push_back({id, std::move(owner), std::move(r), time_.time + wait, time_.frameCount});
    return id;
}

void Scheduler::Stop(int id) {
    for (auto& r : routines_)
        if (r.id == id) r.stopped = true;
}

void Scheduler::StopAll(const std::weak_ptr<bool>& owner) {
    auto target = owner.lock();
    for (auto& r : routines_)
        if (r.owner.lock() == target) r.stopped = true;
}

void Scheduler::Tick() {
    // Delayed calls due now, in the order they were made; calls made while
    // running wait for the next tick.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->due <= time_.time + 1e-9) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& c : due)
        if (alive(c.owner)) c.fn();

    // Routines: by index, since a resumed routine may start or stop others.
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto& r = routines_[i];
        if (r.stopped || !alive(r.owner)) {
            r.stopped = true;
            continue;
        }
        if (r.frameStarted == time_.frameCount) continue;  // never twice in its first frame
        if (r.due > time_.time + 1e-9) continue;
        auto* routine = r.routine.get();
        double wait = routine->Resume();
        auto& again = routines_[i];  // the vector may have grown
        if (again.stopped) continue;
        if (again.routine->Done()) again.stopped = true;
        else again.due = time_.time + wait;
    }
    std::erase_if(routines_, [](const Running& r) { return r.stopped; });
}
