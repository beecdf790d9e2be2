// The module's native entry points, called by the Java side.
//
// Java classes (package com.mooncrab.SniffleClinic):
//   AndroidJNI            static native void ScaleMyView(String), isAdColonyAdAvailable(),
//   AdColonyVideoShown() engine.GameLib        the engine's own glue, driven by the renderer thread of the GL
//   view:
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
#include "Classes/demoClass.hpp"
#include "engine/bridge/JavaCalls.hpp"
#include "engine/bridge/MessageBridge.hpp"
#include "engine/input/InputDelegates.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/platform/HeadlessGLView.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/FileUtils.hpp"

namespace {

std::unique_ptr<eng::Renderer> g_renderer;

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

// The GL view for the surface: the platform's own when a context is current (a phone's GL
// surface), else one of our own without a window (a desktop JVM).
void makeView(int width, int height) {
    eng::Director& director = eng::Director::instance();
    const eng::Size frame{static_cast<float>(width), static_cast<float>(height)};
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        director.setView(std::make_unique<eng::GLView>());
        director.view().setFrameSize(frame);
    } else if (auto view = eng::HeadlessGLView::create(frame)) {
        director.setView(std::move(view));
    }
    g_renderer = std::make_unique<eng::Renderer>(director.view());
    g_renderer->init();
    director.setRenderer(g_renderer.get());
}

void touch(void (eng::TouchDispatcher::*phase)(const std::vector<eng::TouchDispatcher::Point>&), int id,
           float x, float y) {
    (eng::TouchDispatcher::instance().*phase)({{id, {x, y}}});
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    eng::JavaCalls::instance().setJavaVM(vm);
    return 0x00010004;  // JNI 1.4
}

#define GAMELIB(name) Java_com_mooncrab_SniffleClinic_engine_GameLib_##name
#define ANDROIDJNI(name) Java_com_mooncrab_SniffleClinic_AndroidJNI_##name

JNIEXPORT void JNICALL GAMELIB(nativeSetPaths)(JNIEnv* env, jclass, jstring assets, jstring writable) {
    eng::FileUtils::instance().setAssetsDir(text(env, assets));
    eng::FileUtils::instance().setWritableDir(text(env, writable));
}

JNIEXPORT void JNICALL GAMELIB(nativeInit)(JNIEnv*, jclass, jint width, jint height) {
    if (!AppDelegate::shared()) {
        makeView(width, height);
    } else if (auto* headless = dynamic_cast<eng::HeadlessGLView*>(&eng::Director::instance().view())) {
        headless->recreateContext({static_cast<float>(width), static_cast<float>(height)});
    }
    AppDelegate::surfaceCreated(width, height);
}

JNIEXPORT void JNICALL GAMELIB(nativeRender)(JNIEnv*, jclass) {
    eng::Director& director = eng::Director::instance();
    director.mainLoop(director.animationInterval());
}

JNIEXPORT void JNICALL GAMELIB(nativeTouchBegin)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(&eng::TouchDispatcher::touchesBegan, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchMove)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(&eng::TouchDispatcher::touchesMoved, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchEnd)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(&eng::TouchDispatcher::touchesEnded, id, x, y);
}
JNIEXPORT void JNICALL GAMELIB(nativeTouchCancel)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    touch(&eng::TouchDispatcher::touchesCancelled, id, x, y);
}

JNIEXPORT void JNICALL GAMELIB(nativeKeyBack)(JNIEnv*, jclass) {
    eng::dispatchBackKey();
}

JNIEXPORT void JNICALL GAMELIB(nativeAccelerometer)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z,
                                                    jdouble t) {
    eng::dispatchAcceleration({x, y, z, t});
}

JNIEXPORT void JNICALL GAMELIB(nativeOnPause)(JNIEnv*, jclass) {
    if (AppDelegate* app = AppDelegate::shared()) {
        app->applicationDidEnterBackground();
    }
}

JNIEXPORT void JNICALL GAMELIB(nativeOnResume)(JNIEnv*, jclass) {
    if (AppDelegate* app = AppDelegate::shared()) {
        app->applicationWillEnterForeground();
    }
}

JNIEXPORT void JNICALL GAMELIB(nativeBridgeMessage)(JNIEnv* env, jclass, jstring json) {
    eng::MessageBridge::instance().receive(text(env, json));
}

JNIEXPORT void JNICALL ANDROIDJNI(ScaleMyView)(JNIEnv* env, jclass, jstring percent) {
    demoClass::ScaleMyView(text(env, percent));
}

JNIEXPORT void JNICALL ANDROIDJNI(isAdColonyAdAvailable)(JNIEnv*, jclass) {
    demoClass::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL ANDROIDJNI(AdColonyVideoShown)(JNIEnv*, jclass) {
    demoClass::AdColonyVideoShown();
}

}  // extern "C"
