// The module's native entry points, called by the Java side.
//
// Java classes (package com.mooncrab.SniffleClinic):
//   AndroidJNI: static native void ScaleMyView(String), isAdColonyAdAvailable(), AdColonyVideoShown()
//   engine.GameLib: the engine's own glue, driven by the renderer thread of the GL view:
//     static native void nativeSetAssetManager(Object assetManager)  the package's assets (Android)
//     static native void nativeSetPaths(String assetsDir, String writableDir)
//     static native void nativeInit(int width, int height)   the GL surface was created (again)
//     static native void nativeRender()                      one frame
//     static native void nativeTouchBegin/Move/End/Cancel(int id, float x, float y)   view pixels
//     static native void nativeKeyBack()
//     static native void nativeAccelerometer(float x, float y, float z, double timestamp)
//     static native void nativeOnPause(), nativeOnResume()
//     static native void nativeBridgeMessage(String json)     the message bridge's native handler
//
// Threads: the game runs on the thread that renders (the GL view's renderer thread); the thread
// that created the surface last is that thread. An entry called from any other thread (an ad
// SDK's callback on the UI thread, say) does not touch the game there: its arguments are copied
// out of Java at once and the call is queued, to run on the game's thread at the start of the next
// frame, in the order the calls came. A frame asked for from another thread is refused with a line
// (two threads must never draw). Before the first surface nothing runs yet, so calls run directly.
#include <jni.h>

#include <EGL/egl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/shell/AppDelegate.hpp"
#include "engine/bridge/JavaCalls.hpp"
#include "engine/context/EngineContext.hpp"
#include "engine/platform/HeadlessGLView.hpp"
#include "engine/platform/Jni.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/ImageDecoder.hpp"
#include "hosts/GameModule.hpp"

#if defined(__ANDROID__)
#include <android/asset_manager_jni.h>

#include "engine/audio/android/AAudioEngine.hpp"
#include "engine/net/HttpJava.hpp"
#include "engine/platform/MessageBox.hpp"
#include "engine/storage/android/ApkAssets.hpp"
#endif

// Each entry only translates the Java side's arguments and hands them to the game module.
namespace {

// The engine and the game module behind the entries, made at load and kept for the life of the
// process (the Java side never unloads the library).
struct Game {
    Game() { eng::ImageDecoder::instance().setWorkers(2); }  // scene builds leave pictures' pixels to these
    eng::EngineContext engine;
    host::GameModule module;
};

host::GameModule& game() {
    static auto* const loaded = new Game();
    return loaded->module;
}

// The game's thread, and the calls other threads left for it.
class GameThread {
public:
    /// The calling thread renders from now on (it created the surface).
    void adopt() {
        std::lock_guard lock(mutex_);
        thread_ = std::this_thread::get_id();
        known_ = true;
    }
    bool isCurrent() const {
        std::lock_guard lock(mutex_);
        return !known_ || thread_ == std::this_thread::get_id();
    }
    /// Runs `call` now on the game's thread, else queues it for the next frame.
    void run(const char* entry, std::function<void()> call) {
        if (isCurrent()) {
            call();
            return;
        }
        std::lock_guard lock(mutex_);
        queued_.push_back({entry, std::move(call)});
    }
    /// On the game's thread: the queued calls, in order (each said in the log, from this thread,
    /// since the log is the game thread's).
    void runQueued() {
        std::vector<Queued> calls;
        {
            std::lock_guard lock(mutex_);
            calls.swap(queued_);
        }
        for (Queued& q : calls) {
            eng::logDebug("%s: called on another thread; run on the game's thread", q.entry);
            q.call();
        }
    }

private:
    struct Queued {
        const char* entry;
        std::function<void()> call;
    };
    mutable std::mutex mutex_;
    std::thread::id thread_;
    bool known_ = false;
    std::vector<Queued> queued_;
};

std::atomic<int> refusedFrames{0};

GameThread& gameThread() {
    static auto* const thread = new GameThread();
    return *thread;
}

// The GL view for the first surface: the platform's own when a context is current (a phone's GL
// surface), else one of our own without a window (a desktop JVM).
std::unique_ptr<eng::GLView> viewFor(int width, int height) {
    const eng::Size frame{static_cast<float>(width), static_cast<float>(height)};
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        auto view = std::make_unique<eng::GLView>();
        view->setFrameSize(frame);
        return view;
    }
    return eng::HeadlessGLView::create(frame);
}

#if defined(__ANDROID__)
// The engine's message boxes as the phone's own dialogs: GameActivity.showMessageBox(title, text),
// which shows one on the UI thread. Called on the game's thread, a Java thread of the app's own.
void showMessageBoxesOnThePhone(JNIEnv* env) {
    jclass found = env->FindClass("com/mooncrab/SniffleClinic/engine/GameActivity");
    jmethodID show =
        found ? env->GetStaticMethodID(found, "showMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V")
              : nullptr;
    if (env->ExceptionCheck() || !show) {
        env->ExceptionClear();
        eng::logError("jni: GameActivity.showMessageBox is missing; message boxes are only logged");
        return;
    }
    auto* activity = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    eng::setMessageBoxPresenter([activity, show](const std::string& title, const std::string& text) {
        JNIEnv* e = nullptr;
        JavaVM* vm = eng::JavaCalls::instance().javaVM();
        if (!vm || vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4) != JNI_OK) {
            return;
        }
        jstring t = eng::newJavaString(e, title);
        jstring m = eng::newJavaString(e, text);
        e->CallStaticVoidMethod(activity, show, t, m);
        if (e->ExceptionCheck()) {
            e->ExceptionClear();
            eng::logError("jni: GameActivity.showMessageBox threw; cleared");
        }
        e->DeleteLocalRef(t);
        e->DeleteLocalRef(m);
    });
}
#endif

void touch(const char* entry, host::TouchPhase phase, int id, float x, float y) {
    gameThread().run(entry, [=] { game().touches(phase, {{id, {x, y}}}); });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    game();  // the engine first: the Java calls below are its own
    eng::JavaCalls::instance().setJavaVM(vm);
#if defined(__ANDROID__)
    // Found here, on the thread that loads the library: the HTTP worker, a native thread, could
    // not find the application's classes by name.
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
        jclass http = env->FindClass("com/mooncrab/SniffleClinic/engine/GameHttp");
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            http = nullptr;
        }
        eng::setHttpJava(vm, http);
        if (http) {
            env->DeleteLocalRef(http);
        }
        showMessageBoxesOnThePhone(env);
    }
#endif
    return 0x00010004;  // JNI 1.4
}

#define GAMELIB(name) Java_com_mooncrab_SniffleClinic_engine_GameLib_##name
#define ANDROIDJNI(name) Java_com_mooncrab_SniffleClinic_AndroidJNI_##name

JNIEXPORT void JNICALL GAMELIB(nativeSetAssetManager)(JNIEnv* env, jclass, jobject manager) {
#if defined(__ANDROID__)
    // The Java object is kept for the life of the process: the native manager lives as long as it.
    jobject kept = manager ? env->NewGlobalRef(manager) : nullptr;
    AAssetManager* native = kept ? AAssetManager_fromJava(env, kept) : nullptr;
    gameThread().run("GameLib.nativeSetAssetManager", [native] {
        if (!native) {
            eng::logError("GameLib.nativeSetAssetManager: no asset manager; the game has no assets");
            return;
        }
        auto assets = std::make_shared<eng::ApkAssets>(native);
        eng::FileUtils::instance().setAssetSource(assets);
        eng::setAudioEngine(
            std::make_unique<eng::RecordingAudioEngine>(std::make_unique<eng::AAudioEngine>(assets)));
    });
#else
    (void)env;
    (void)manager;
    eng::logDebug(
        "GameLib.nativeSetAssetManager: no package here; the assets are read from the assets folder");
#endif
}

JNIEXPORT void JNICALL GAMELIB(nativeSetPaths)(JNIEnv* env, jclass, jstring assets, jstring writable) {
    gameThread().run(
        "GameLib.nativeSetPaths",
        [a = eng::javaString(env, assets), w = eng::javaString(env, writable)] { game().setPaths(a, w); });
}

JNIEXPORT void JNICALL GAMELIB(nativeInit)(JNIEnv*, jclass, jint width, jint height) {
    gameThread().adopt();
    gameThread().runQueued();
    if (const std::string problem = eng::surfaceSizeProblem(width, height); !problem.empty()) {
        eng::logError("GameLib.nativeInit: a GL surface of %s is refused", problem.c_str());
        return;
    }
    if (!AppDelegate::shared()) {
        std::unique_ptr<eng::GLView> view = viewFor(width, height);
        if (!view || !game().setView(std::move(view))) {
            eng::logError("GameLib.nativeInit: no GL view for the %dx%d surface; the game cannot start",
                          width, height);
            return;
        }
    }
    game().surfaceCreated(width, height);
}

JNIEXPORT void JNICALL GAMELIB(nativeRender)(JNIEnv*, jclass) {
    if (!gameThread().isCurrent()) {
        refusedFrames.fetch_add(1);  // said by the next frame on the game's thread
        return;
    }
    if (const int refused = refusedFrames.exchange(0)) {
        eng::logError(
            "GameLib.nativeRender: %d frame(s) asked for on a thread that did not create the surface; "
            "not drawn",
            refused);
    }
    gameThread().runQueued();
    game().frame(game().frameInterval());
}

JNIEXPORT void JNICALL GAMELIB(nativeTouchBegin)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch("GameLib.nativeTouchBegin", host::TouchPhase::Began, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchMove)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch("GameLib.nativeTouchMove", host::TouchPhase::Moved, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchEnd)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch("GameLib.nativeTouchEnd", host::TouchPhase::Ended, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchCancel)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch("GameLib.nativeTouchCancel", host::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL GAMELIB(nativeKeyBack)(JNIEnv*, jclass) {
    gameThread().run("GameLib.nativeKeyBack", [] { game().backKey(); });
}

JNIEXPORT void JNICALL GAMELIB(nativeAccelerometer)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z,
                                                    jdouble t) {
    gameThread().run("GameLib.nativeAccelerometer", [=] { game().tilt(x, y, z, t); });
}

JNIEXPORT void JNICALL GAMELIB(nativeOnPause)(JNIEnv*, jclass) {
    gameThread().run("GameLib.nativeOnPause", [] { game().didEnterBackground(); });
}

JNIEXPORT void JNICALL GAMELIB(nativeOnResume)(JNIEnv*, jclass) {
    gameThread().run("GameLib.nativeOnResume", [] { game().willEnterForeground(); });
}

JNIEXPORT void JNICALL GAMELIB(nativeBridgeMessage)(JNIEnv* env, jclass, jstring json) {
    gameThread().run("GameLib.nativeBridgeMessage",
                     [m = eng::javaString(env, json)] { game().bridgeMessage(m); });
}

JNIEXPORT void JNICALL ANDROIDJNI(ScaleMyView)(JNIEnv* env, jclass, jstring percent) {
    gameThread().run("AndroidJNI.ScaleMyView",
                     [p = eng::javaString(env, percent)] { game().javaEntry("ScaleMyView", p); });
}

JNIEXPORT void JNICALL ANDROIDJNI(isAdColonyAdAvailable)(JNIEnv*, jclass) {
    gameThread().run("AndroidJNI.isAdColonyAdAvailable",
                     [] { game().javaEntry("isAdColonyAdAvailable", ""); });
}

JNIEXPORT void JNICALL ANDROIDJNI(AdColonyVideoShown)(JNIEnv*, jclass) {
    gameThread().run("AndroidJNI.AdColonyVideoShown", [] { game().javaEntry("AdColonyVideoShown", ""); });
}

}  // extern "C"
