#pragma once
// The Android ad plug-in, reached through its Java bridge class
// com.tarnby.wolq.ShowAds: "Init"(network, application id) and
// "Show"(placement), answered by the class's native OnReward() when a video
// has been watched to the end. Part of the Android build; the desktop build
// compiles it against a JDK's JNI headers only, so it cannot break unseen.
#include <jni.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/services.h"

class ShowAdsBridge final : public IAdBridge {
  public:
    static constexpr const char* kClass = "com/tarnby/wolq/ShowAds";

    // Constructs the Java bridge object; `activityLoader` is a class loader
    // that can find the plug-in's classes (the activity's), as JNI's own
    // FindClass sees only system classes on threads the JVM did not start.
    ShowAdsBridge(JavaVM* vm, jobject activityLoader);
    ~ShowAdsBridge() override;
    ShowAdsBridge(const ShowAdsBridge&) = delete;
    ShowAdsBridge& operator=(const ShowAdsBridge&) = delete;

    void Call(const std::string& method, const std::vector<std::string>& args) override;

    // The plug-in calls back on a thread of its own; the front end calls this
    // on the game's thread between frames, and it hands each finished video to OnReward.
    void DeliverRewards();

    // Counted by the native OnReward of the Java class.
    static std::atomic<int> pendingRewards;

  private:
    JNIEnv* env() const;
    JavaVM* vm_ = nullptr;
    jclass class_ = nullptr;  // global reference
    jobject ao_ = nullptr;    // global reference to the bridge object
};
