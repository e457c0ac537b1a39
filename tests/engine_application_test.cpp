// Scene switching and quitting through the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using Lines = std::vector<std::string>;

// Writes each step of its life, down to its destructor, into a log owned by the test, tagged with
// its scene's index. The order of those lines is what the scene switching tests compare.
class Probe : public Component {
    COMPONENT(Probe)
public:
    Lines* log = nullptr;
    int sceneIndex = -1;
    std::vector<float> progress;  // load progress seen in each Update
    void Awake() override { log->push_back("awake " + std::to_string(sceneIndex)); }
    void Update() override {
        log->push_back("update " + std::to_string(sceneIndex));
        progress.push_back(scene().services().loader->LoadProgress());
    }
    void OnDestroy() override { log->push_back("destroy " + std::to_string(sceneIndex)); }
    ~Probe() override {
        // The log is set only after the component is created, so a probe destroyed before that has
        // none.
        if (log) log->push_back("gone " + std::to_string(sceneIndex));
    }
};

struct App {
    // Declared before app so that it is destroyed after it: the probes still write to it while the
    // application goes down.
    Lines log;
    Application app;
    // The probe of the scene built last. Each build overwrites it, and a copy taken earlier dies
    // with its scene.
    Probe* probe = nullptr;
    App() {
        for (int index : {0, 1}) {
            // The builder keeps this, so an App must stay where it was constructed.
            app.RegisterScene(index, [this, index](Scene& s) {
                log.push_back("build " + std::to_string(index));
                // log and sceneIndex are set after AddComponent, yet Awake uses both. That works
                // because Awake runs once the builder has returned, as the "build 0", "awake 0"
                // order shows.
                probe = s.CreateEntity("Probe")->AddComponent<Probe>();
                probe->log = &log;
                probe->sceneIndex = index;
            });
        }
        app.Open(0);
    }
    // Index of the first matching line, or the log's size when there is none.
    size_t at(const std::string& line) const {
        return size_t(std::find(log.begin(), log.end(), line) - log.begin());
    }
};

TEST(EngineApplication, LoadSceneSwitchesAfterTheFrame) {
    App a;
    ASSERT_NE(a.app.scene(), nullptr);
    EXPECT_EQ(a.app.scene()->index, 0);
    EXPECT_EQ(a.log, (Lines{"build 0", "awake 0"}));

    a.app.services().loader->LoadScene(1);
    EXPECT_EQ(a.app.scene()->index, 0);  // not yet
    a.app.Frame(0.1f);
    ASSERT_NE(a.app.scene(), nullptr);
    EXPECT_EQ(a.app.scene()->index, 1);
    // The old scene finishes its frame, goes completely, then the new one is built.
    EXPECT_LT(a.at("update 0"), a.at("destroy 0"));
    EXPECT_LT(a.at("destroy 0"), a.at("gone 0"));
    EXPECT_LT(a.at("gone 0"), a.at("build 1"));
    EXPECT_LT(a.at("build 1"), a.at("awake 1"));
    EXPECT_EQ(a.app.scene()->FindComponent<Probe>(), a.probe);

    // Loading the running scene again builds it afresh.
    a.log.clear();
    a.app.LoadScene(1);
    a.app.Frame(0.1f);
    EXPECT_EQ(a.log, (Lines{"update 1", "destroy 1", "gone 1", "build 1", "awake 1"}));
}

TEST(EngineApplication, LoadSceneAsyncReportsProgressThenSwitches) {
    App a;
    Probe* old = a.probe;
    a.app.LoadSceneAsync(1);
    EXPECT_EQ(a.app.LoadProgress(), 0);
    std::vector<float> seen;
    int frames = 0;
    // The limit of 100 frames keeps the test from hanging if the switch never comes.
    while (a.app.scene()->index == 0 && frames < 100) {
        // Copied before each frame, because the frame that switches destroys the old probe
        // together with its list.
        seen = old->progress;
        a.app.Frame(0.1f);
        ++frames;
    }
    ASSERT_EQ(a.app.scene()->index, 1);
    EXPECT_GT(frames, 1);  // spread over several frames
    EXPECT_EQ(a.app.LoadProgress(), 1);
    ASSERT_FALSE(seen.empty());
    // Progress must rise strictly from frame to frame, and the old scene never sees it reach 1.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_GE(seen.front(), 0);
    EXPECT_LT(seen.back(), 1);
    a.app.Frame(0.1f);
    EXPECT_EQ(a.app.scene()->index, 1);
}

TEST(EngineApplication, AHeldLoadWaitsAtNinetyPercentUntilLetIn) {
    App a;
    a.app.LoadSceneAsync(1);
    a.app.HoldSceneActivation(true);
    // Far more frames than the load needs, so only the hold can be keeping scene 0 open.
    for (int i = 0; i < 20; ++i) a.app.Frame(0.1f);
    EXPECT_EQ(a.app.scene()->index, 0) << "the scene waits while held";
    EXPECT_FLOAT_EQ(a.app.LoadProgress(), 0.9f);
    a.app.HoldSceneActivation(false);
    a.app.Frame(0.1f);
    EXPECT_EQ(a.app.scene()->index, 1);
    EXPECT_EQ(a.app.LoadProgress(), 1);
}

TEST(EngineApplication, UnknownSceneKeepsTheCurrentOne) {
    App a;
    auto old = Log::SetSink([](LogLevel, const std::string&) {});
    // The sink is shared by the whole process, so the silent one covers just the load and its
    // frame, and the old one is put back before the checks.
    a.app.LoadScene(7);
    a.app.Frame(0.1f);
    Log::SetSink(old);
    ASSERT_NE(a.app.scene(), nullptr);
    EXPECT_EQ(a.app.scene()->index, 0);
}

TEST(EngineApplication, QuitSetsTheFlag) {
    App a;
    EXPECT_FALSE(a.app.quitRequested());
    a.app.services().loader->Quit();
    EXPECT_TRUE(a.app.quitRequested());
}

}  // namespace

namespace {
// Catch-up frames come in slices, run the scene's own frame with the catch-up's frame
// time, stop when the scene says so or a scene switch is asked for, and then the
// application's frames are the window's again.
TEST(EngineApplication, CatchUpPlaysSlicesOfTheScenesFramesUntilItStops) {
    struct Case {
        int sliceFrames;  // 0: the whole catch-up in one call
        int stopAfter, switchAfter;
        std::vector<long> slices;  // frames per application frame until the catch-up is over
    };
    for (const Case& c : {Case{0, 25, -1, {25}}, Case{10, 25, -1, {10, 10, 5}}, Case{10, 25, 12, {10, 2}}}) {
        App a;
        a.app.Open(1);
        Scene* s = a.app.scene();
        int played = 0;
        s->catchUpDt = 0.25f;
        s->catchUp = [&] {
            ++played;
            if (played == c.switchAfter) a.app.LoadScene(0);
            return played < c.stopAfter;
        };
        if (c.sliceFrames > 0) a.app.SetCatchUpSlice([&c](long frames) { return frames >= c.sliceFrames; });
        std::vector<long> slices;
        for (int guard = 0; guard < 10 && a.app.scene()->index == 1 && s->catchUp; ++guard) {
            int before = played;
            a.app.Frame(0.5f);
            slices.push_back(played - before);
        }
        EXPECT_EQ(slices, c.slices) << c.sliceFrames << " " << c.stopAfter;
        if (a.app.scene()->index != 1) continue;  // switched: the catch-up went with its scene
        EXPECT_DOUBLE_EQ(s->time.time, 0.25 * c.stopAfter);
        a.app.Frame(0.5f);  // over: the next frame is the application's own
        EXPECT_DOUBLE_EQ(s->time.time, 0.25 * c.stopAfter + 0.5);
    }
}
}  // namespace
