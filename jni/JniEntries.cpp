// The module's native entry points, called by the Java side.
//
// Java classes (package com.mooncrab.SniffleClinic):
//   AndroidJNI: static native void ScaleMyView(String), isAdColonyAdAvailable(), AdColonyVideoShown()
//   engine.GameLib: the engine's own glue, driven by the renderer thread of the GL view:
//     static native void nativeSetPaths(String assetsDir, String writableDir)
//     static native void nativeInit(int width, int height)   the GL surface was created (again)
//     static native void nativeRender()                      one frame
//     static native void nativeTouchBegin/Move/End/Cancel(int id, float x, float y)   view pixels
//     static native void nativeKeyBack()
//     static native void nativeAccelerometer(float x, float y, float z, double timestamp)
//     static native void nativeOnPause(), nativeOnResume()
//     static native void nativeBridgeMessage(String json)     the message bridge's native handler
// Every entry must be called on the one thread that renders.
#include <jni.h>

#include <EGL/egl.h>

#include <memory>
#include <string>

#include "Classes/AppDelegate.hpp"
#include "engine/bridge/JavaCalls.hpp"
#include "engine/context/EngineContext.hpp"
#include "engine/platform/HeadlessGLView.hpp"
#include "engine/platform/Log.hpp"
#include "hosts/GameModule.hpp"

// Each entry only translates the Java side's arguments and hands them to the game module.
namespace {

// The engine and the game module behind the entries, made at load and kept for the life of the
// process (the Java side never unloads the library).
struct Game {
    eng::EngineContext engine;
    host::GameModule module;
};

host::GameModule& game() {
    static auto* const loaded = new Game();
    return loaded->module;
}

std::string text(JNIEnv* env, jstring s) {
    if (!s) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(s, chars);
    }
    return out;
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

void touch(host::TouchPhase phase, int id, float x, float y) {
    game().touches(phase, {{id, {x, y}}});
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    game();  // the engine first: the Java calls below are its own
    eng::JavaCalls::instance().setJavaVM(vm);
    return 0x00010004;  // JNI 1.4
}

#define GAMELIB(name) Java_com_mooncrab_SniffleClinic_engine_GameLib_##name
#define ANDROIDJNI(name) Java_com_mooncrab_SniffleClinic_AndroidJNI_##name

JNIEXPORT void JNICALL GAMELIB(nativeSetPaths)(JNIEnv* env, jclass, jstring assets, jstring writable) {
    game().setPaths(text(env, assets), text(env, writable));
}

JNIEXPORT void JNICALL GAMELIB(nativeInit)(JNIEnv*, jclass, jint width, jint height) {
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
    game().frame(game().frameInterval());
}

JNIEXPORT void JNICALL GAMELIB(nativeTouchBegin)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(host::TouchPhase::Began, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchMove)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(host::TouchPhase::Moved, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchEnd)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(host::TouchPhase::Ended, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchCancel)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(host::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL GAMELIB(nativeKeyBack)(JNIEnv*, jclass) {
    game().backKey();
}

JNIEXPORT void JNICALL GAMELIB(nativeAccelerometer)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z,
                                                    jdouble t) {
    game().tilt(x, y, z, t);
}

JNIEXPORT void JNICALL GAMELIB(nativeOnPause)(JNIEnv*, jclass) {
    game().didEnterBackground();
}

JNIEXPORT void JNICALL GAMELIB(nativeOnResume)(JNIEnv*, jclass) {
    game().willEnterForeground();
}

JNIEXPORT void JNICALL GAMELIB(nativeBridgeMessage)(JNIEnv* env, jclass, jstring json) {
    game().bridgeMessage(text(env, json));
}

JNIEXPORT void JNICALL ANDROIDJNI(ScaleMyView)(JNIEnv* env, jclass, jstring percent) {
    game().javaEntry("ScaleMyView", text(env, percent));
}

JNIEXPORT void JNICALL ANDROIDJNI(isAdColonyAdAvailable)(JNIEnv*, jclass) {
    game().javaEntry("isAdColonyAdAvailable", "");
}

JNIEXPORT void JNICALL ANDROIDJNI(AdColonyVideoShown)(JNIEnv*, jclass) {
    game().javaEntry("AdColonyVideoShown", "");
}

}  // extern "C"
