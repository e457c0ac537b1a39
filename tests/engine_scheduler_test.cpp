// Delayed calls, routines and tweens on the scene's scaled clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Holds the routines under test together with their trace. log and frames grow in step, so the
// same index refers to the same event in both.
class Waiter : public Component {
    COMPONENT(Waiter)
public:
    std::vector<std::string> log;
    std::vector<long> frames;  // frame of each log line
    int ticks = 0;
    int selfId = 0;
    // 0 means never stop. A set value must be at least 2: the first count happens inside
    // StartCoroutine, before its caller has an id to store in selfId.
    int stopAfter = 0;

    void note(const std::string& s) {
        log.push_back(s);
        frames.push_back(time().frameCount);
    }
    Routine Steps(double seconds) {
        note("a");
        co_await WaitForSeconds{seconds};
        note("b");
        co_await NextFrame{};
        note("c");
    }
    // Counts every frame; stops itself after `stopAfter` counts when set.
    Routine Ticker() {
        for (;;) {
            ++ticks;
            // Stops the routine from within its own body. The call returns here and the body goes
            // on to the co_await below, from which it is not resumed.
            if (stopAfter && ticks == stopAfter) StopCoroutine(selfId);
            co_await NextFrame{};
        }
    }
    Routine StopLater(int victim, double seconds) {
        co_await WaitForSeconds{seconds};
        StopCoroutine(victim);
    }
};

// Builds a started scene with one Waiter. w is borrowed from the scene and is void once the
// component is destroyed.
struct Fixture {
    Scene scene;
    Waiter* w;
    explicit Fixture(float timeScale = 1) {
        w = scene.CreateEntity("W")->AddComponent<Waiter>();
        scene.time.timeScale = timeScale;
        scene.Start();
    }
    // Frames until pred holds, at most `limit`; -1 if never.
    template <class P>
    int framesUntil(P pred, int limit = 1000, float dt = kFrame) {
        for (int i = 1; i <= limit; ++i) {
            scene.Frame(dt);
            // Checked after the frame, so a condition that already holds still costs one frame and
            // gives 1, never 0.
            if (pred()) return i;
        }
        return -1;
    }
};

TEST(EngineScheduler, InvokeRunsOnScaledTime) {
    Fixture f(3.5f);
    int calls = 0;
    // A frame adds 3.5/60 scaled seconds, so 3.5 seconds take 60 frames. The bounds below allow
    // one frame either way for rounding.
    f.w->Invoke([&] { ++calls; }, 3.5f);
    int frames = f.framesUntil([&] { return calls > 0; });
    // 3.5 scaled seconds at time scale 3.5: about one real second of frames.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    // The condition never holds, so this simply runs 120 more frames to show that the call does
    // not repeat.
    f.framesUntil([] { return false; }, 120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.scene.scheduler.PendingCalls(), 0u);
}

TEST(EngineScheduler, InvokeZeroWaitsForTheNextTickAndKeepsOrder) {
    Fixture f;
    std::string order;
    // Queued before "a" but due later: calls run by due time, and the two due at 0.5 run in the
    // order they were made.
    f.w->Invoke([&] { order += "b"; }, 0.5f);
    f.w->Invoke([&] { order += "a"; }, 0.25f);
    f.w->Invoke([&] { order += "c"; }, 0.5f);
    f.w->Invoke([&] {
        order += "0";
        f.w->Invoke([&] { order += "n"; }, 0);  // made while running: next tick
    }, 0);
    f.scene.Frame(0.125f);
    EXPECT_EQ(order, "0");
    // The clock reaches 0.25. The nested call has been due since 0.125, so it runs ahead of "a".
    f.scene.Frame(0.125f);
    EXPECT_EQ(order, "0na");
    f.scene.Frame(0.25f);
    EXPECT_EQ(order, "0nabc");
}

TEST(EngineScheduler, RoutineWaitsScaledSecondsAndFrames) {
    Fixture f(3.5f);
    f.w->StartCoroutine(f.w->Steps(3.5));
    // Runs to its first wait at once.
    EXPECT_EQ(f.w->log, (std::vector<std::string>{"a"}));
    int frames = f.framesUntil([&] { return f.w->log.size() >= 2; });
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    f.framesUntil([&] { return f.w->log.size() >= 3; }, 5);
    ASSERT_EQ(f.w->log.size(), 3u);
    // NextFrame resumes exactly one frame after the line before it, whatever the time scale.
    EXPECT_EQ(f.w->frames[2], f.w->frames[1] + 1);
    // One more frame before counting, so a routine that has run to its end has time to be cleared
    // away.
    f.scene.Frame(kFrame);
    EXPECT_EQ(f.scene.scheduler.RunningRoutines(), 0u);
}

TEST(EngineScheduler, NextFrameResumesOncePerFrame) {
    Fixture f;
    f.w->StartCoroutine(f.w->Ticker());
    EXPECT_EQ(f.w->ticks, 1);
    for (int i = 0; i < 5; ++i) f.scene.Frame(kFrame);
    // One count from StartCoroutine itself plus one for each of the five frames.
    EXPECT_EQ(f.w->ticks, 6);
}

TEST(EngineScheduler, RoutineStopsItself) {
    Fixture f;
    f.w->stopAfter = 3;
    // The id arrives after the first count, in time for the stop at the third.
    f.w->selfId = f.w->StartCoroutine(f.w->Ticker());
    for (int i = 0; i < 10; ++i) f.scene.Frame(kFrame);
    EXPECT_EQ(f.w->ticks, 3);
    EXPECT_EQ(f.scene.scheduler.RunningRoutines(), 0u);
}

TEST(EngineScheduler, RoutineStopsAnother) {
    Fixture f;
    int ticker = f.w->StartCoroutine(f.w->Ticker());
    f.w->StartCoroutine(f.w->StopLater(ticker, 0.5));
    // The stop falls due on frame 4, as 4 * 0.125 = 0.5. The other frames would show up as extra
    // ticks if it had failed.
    for (int i = 0; i < 20; ++i) f.scene.Frame(0.125f);
    // Ticks at start and on frames 1..3; stopped on frame 4 before its turn comes round.
    EXPECT_GE(f.w->ticks, 4);
    EXPECT_LE(f.w->ticks, 5);
    int seen = f.w->ticks;
    f.scene.Frame(0.125f);
    EXPECT_EQ(f.w->ticks, seen);
    EXPECT_EQ(f.scene.scheduler.RunningRoutines(), 0u);

    // Stopping from outside works the same way.
    int again = f.w->StartCoroutine(f.w->Ticker());
    // Stopped before any frame runs, so the count rises only by the one made inside
    // StartCoroutine.
    f.w->StopCoroutine(again);
    f.scene.Frame(0.125f);
    EXPECT_EQ(f.w->ticks, seen + 1);
}

TEST(EngineScheduler, DestroyedOwnerCancelsCallsAndRoutines) {
    struct Case {
        const char* name;
        bool wholeEntity;
    };
    for (Case c : {Case{"entity", true}, Case{"component", false}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        int calls = 0;
        f.w->Invoke([&] { ++calls; }, 0.5f);
        f.w->StartCoroutine(f.w->Ticker());
        f.w->StartCoroutine(f.w->Steps(0.5));
        // One frame puts the clock at 0.125, so the call and the wait, both due at 0.5, are still
        // pending when the owner goes.
        f.scene.Frame(0.125f);
        EXPECT_EQ(f.w->ticks, 2);
        auto* w = f.w;
        if (c.wholeEntity) f.scene.Destroy(w->entity);
        else f.scene.Destroy(w);
        // The Waiter is about to be deleted, so the fixture must not keep pointing to it.
        f.w = nullptr;
        // The frame of the destruction may still run them; later frames never do.
        for (int i = 0; i < 8; ++i) f.scene.Frame(0.125f);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(f.scene.scheduler.RunningRoutines(), 0u);
        EXPECT_EQ(f.scene.scheduler.PendingCalls(), 0u);
    }
}

TEST(EngineScheduler, SceneTeardownWithWaitingRoutinesIsClean) {
    // Lives outside the inner scope because the pending call refers to it. Teardown has to drop
    // that call without running it.
    int calls = 0;
    {
        Fixture f;
        f.w->StartCoroutine(f.w->Steps(10));
        f.w->StartCoroutine(f.w->Ticker());
        f.w->Invoke([&] { ++calls; }, 10);
        f.scene.Frame(kFrame);
    }
    EXPECT_EQ(calls, 0);
}

// Tweens ----------------------------------------------------------------

struct TweenCase {
    float timeScale;
    float duration;
    // Equals duration / (timeScale / 8): 1.75 / (3.5 / 8) = 4. The values used are exact in
    // binary, so the tween ends on precisely this frame.
    int frames;  // frames of 1/8 s until done
};
// googletest finds this by argument-dependent lookup and uses it to show the parameter, instead of
// dumping its bytes.
void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << "scale " << c.timeScale << ", duration " << c.duration << ", frames " << c.frames;
}

class EngineTween : public ::testing::TestWithParam<TweenCase> {};

TEST_P(EngineTween, MoveXAndFadeReachTheirEndOnScaledTime) {
    const TweenCase tc = GetParam();
    Scene scene;
    scene.time.timeScale = tc.timeScale;
    Entity* panel = scene.CreateEntity("Panel");
    auto* rt = panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    rt->anchoredPosition.x = -200;
    scene.Start();

    int moved = 0, faded = 0;
    scene.tweens.MoveX(rt, 100, tc.duration, [&] { ++moved; });
    scene.tweens.Fade(group, 0, tc.duration, [&] { ++faded; });
    float lastX = rt->anchoredPosition.x;
    // Stops one frame short of the end, so both values must still be strictly between start and
    // target, with x rising on every step.
    for (int i = 1; i < tc.frames; ++i) {
        scene.Frame(0.125f);
        EXPECT_GT(rt->anchoredPosition.x, lastX);
        EXPECT_LT(rt->anchoredPosition.x, 100);
        EXPECT_GT(group->alpha, 0);
        EXPECT_LT(group->alpha, 1);
        lastX = rt->anchoredPosition.x;
    }
    EXPECT_EQ(moved, 0);
    scene.Frame(0.125f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(faded, 1);
    // A further frame must neither repeat the callback nor keep the finished tweens in the count.
    scene.Frame(0.125f);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(scene.tweens.Running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, EngineTween,
                         ::testing::Values(TweenCase{1, 1.0f, 8}, TweenCase{2, 1.0f, 4},
                                           TweenCase{3.5f, 1.75f, 4}, TweenCase{0.5f, 0.5f, 8}),
                         [](const ::testing::TestParamInfo<TweenCase>& info) {
                             // "Scale3_5Duration1_75": ASCII only, so ctest lists it readably.
                             auto num = [](float v) {
                                 std::string s = std::to_string(int(v));
                                 // Rounds to two decimals: 1.75 gives 75 and the name part "1_75".
                                 // A trailing zero is cut next, so 3.5 goes from 50 to 5 and
                                 // becomes "3_5", while whole numbers get no suffix.
                                 int hundredths = int(v * 100 + 0.5f) % 100;
                                 if (hundredths % 10 == 0) hundredths /= 10;
                                 if (hundredths) s += "_" + std::to_string(hundredths);
                                 return s;
                             };
                             return "Scale" + num(info.param.timeScale) + "Duration" + num(info.param.duration);
                         });

TEST(EngineTweenLife, TweenOfADestroyedControlStops) {
    Scene scene;
    Entity* panel = scene.CreateEntity("Panel");
    auto* rt = panel->AddComponent<RectTransform>();
    scene.Start();
    int done = 0;
    scene.tweens.MoveX(rt, 100, 1.0f, [&] { ++done; });
    scene.Frame(0.125f);
    // One of the tween's eight frames is done. The twelve that follow go past its planned end, so
    // a surviving tween would write to the freed control or call back.
    scene.Destroy(panel);
    for (int i = 0; i < 12; ++i) scene.Frame(0.125f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(scene.tweens.Running(), 0u);
}

TEST(EngineTweenLife, OnCompleteMayStartTheNextTween) {
    Scene scene;
    auto* rt = scene.CreateEntity("Banner")->AddComponent<RectTransform>();
    scene.Start();
    bool back = false;
    // The second tween is started from inside the first one's callback, so the set of tweens
    // changes while it is being stepped. The captured locals outlive both.
    scene.tweens.MoveX(rt, 100, 0.25f, [&] { scene.tweens.MoveX(rt, 0, 0.25f, [&] { back = true; }); });
    // Two frames per tween make four; the limit of six leaves some slack for the handover.
    for (int i = 0; i < 6 && !back; ++i) scene.Frame(0.125f);
    EXPECT_TRUE(back);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);
}

}  // namespace
