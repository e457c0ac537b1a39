#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// Waiting routines are C++20 coroutines: `co_await WaitForSeconds{3};` waits
// three scaled seconds, `co_await NextFrame{};` one frame.
class Routine {
public:
    struct promise_type {
        double waitSeconds = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool Done() const { return !h_ || h_.done(); }
    // Runs to the next wait; returns the seconds it asks to wait.
    double Resume() {
        h_.promise().waitSeconds = 0;
        h_.resume();
        return h_.promise().waitSeconds;
    }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = 0; }
    void await_resume() const noexcept {}
};

struct Time;

// Delayed calls and routines of one scene, on scaled time. An owner that is
// gone cancels its calls and routines.
class Scheduler {
public:
    explicit Scheduler(Time& time) : time_(time) {}
    void Invoke(std::weak_ptr<bool> owner, std::function<void()> fn, double seconds);
    int Start(std::weak_ptr<bool> owner, Routine routine);
    void Stop(int id);
    void StopAll(const std::weak_ptr<bool>& owner);
    // Runs everything that is due at the current time.
    void Tick();
    size_t PendingCalls() const { return calls_.size(); }
    size_t RunningRoutines() const { return routines_.size(); }

private:
    struct Call {
        std::weak_ptr<bool> owner;
        std::function<void()> fn;
        double due;
        long order;
    };
    struct Running {
        int id;
        std::weak_ptr<bool> owner;
        std::unique_ptr<Routine> routine;
        double due;
        long frameStarted;
        bool stopped = false;  // freed after the tick: a routine may stop itself
    };
    Time& time_;
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    int nextId_ = 1;
    long order_ = 0;
};
