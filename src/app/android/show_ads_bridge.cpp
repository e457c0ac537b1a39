/*
 * Loads a Java class through the activity's class loader, keeps one object of it, and invokes its
 * methods by name with string arguments. If a step of the constructor fails, the object reference
 * stays null and Call does nothing. Finished videos come back the other way: the native callback
 * raises an atomic counter, and DeliverRewards empties it and runs OnReward on its caller's
 * thread.
 */
#include "app/android/show_ads_bridge.h"

#include "engine/log.h"

std::atomic<int> ShowAdsBridge::pendingRewards{0};

namespace {
// A Java exception is logged and cleared: a failing plug-in never stops the game.
bool failed(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    Log::Error(std::string("广告插件出错: ") + what);
    return true;
}
}  // namespace

ShowAdsBridge::ShowAdsBridge(JavaVM* vm, jobject activityLoader) : vm_(vm) {
    JNIEnv* e = env();
    if (!e || !activityLoader) return;
    jclass loaderClass = e->GetObjectClass(activityLoader);
    jmethodID loadClass =
        e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jstring name = e->NewStringUTF("com.tarnby.wolq.ShowAds");
    auto* found = static_cast<jclass>(e->CallObjectMethod(activityLoader, loadClass, name));
    e->DeleteLocalRef(name);
    e->DeleteLocalRef(loaderClass);
    // The exception test stands first, so a pending exception is cleared even when no class came
    // back.
    if (failed(e, "找不到 com.tarnby.wolq.ShowAds") || !found) return;
    // Local references are bound to this thread and native call; Call needs the class and object
    // later, so both become global.
    class_ = static_cast<jclass>(e->NewGlobalRef(found));
    e->DeleteLocalRef(found);
    jmethodID make = e->GetMethodID(class_, "<init>", "()V");
    if (failed(e, "ShowAds()") || !make) return;
    jobject ao = e->NewObject(class_, make);
    if (failed(e, "new ShowAds") || !ao) return;
    ao_ = e->NewGlobalRef(ao);
    e->DeleteLocalRef(ao);
}

ShowAdsBridge::~ShowAdsBridge() {
    if (JNIEnv* e = env()) {
        if (ao_) e->DeleteGlobalRef(ao_);
        if (class_) e->DeleteGlobalRef(class_);
    }
}

JNIEnv* ShowAdsBridge::env() const {
    JNIEnv* e = nullptr;
    if (!vm_) return nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_EDETACHED)
#ifdef __ANDROID__
        vm_->AttachCurrentThread(&e, nullptr);  // the NDK's signature takes JNIEnv**
#else
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);  // a JDK's takes void**
#endif
    return e;
}

void ShowAdsBridge::Call(const std::string& method, const std::vector<std::string>& args) {
    JNIEnv* e = env();
    if (!e || !ao_) return;
    // Every call of the plug-in takes strings and returns nothing.
    std::string signature = "(";
    // Two arguments give "(Ljava/lang/String;Ljava/lang/String;)V", so the argument count selects
    // the Java overload.
    for (size_t i = 0; i < args.size(); ++i) signature += "Ljava/lang/String;";
    signature += ")V";
    jmethodID m = e->GetMethodID(class_, method.c_str(), signature.c_str());
    if (failed(e, method.c_str()) || !m) return;
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) values[i].l = e->NewStringUTF(args[i].c_str());
    e->CallVoidMethodA(ao_, m, values.data());
    failed(e, method.c_str());
    // A natively attached thread has no Java caller to return to, so undeleted local references
    // would pile up.
    for (auto& v : values) e->DeleteLocalRef(v.l);
}

void ShowAdsBridge::DeliverRewards() {
    // exchange reads and zeroes in one step; a reward counted meanwhile waits for the next call.
    for (int n = pendingRewards.exchange(0); n > 0; --n)
        if (OnReward) OnReward();
}

// The Java class declares `native void OnReward();` and calls it when a video has been watched to
// the end.
extern "C" JNIEXPORT void JNICALL Java_com_tarnby_wolq_ShowAds_OnReward(JNIEnv*, jobject) {
    ShowAdsBridge::pendingRewards.fetch_add(1);
}
