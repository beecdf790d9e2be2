package com.mooncrab.SniffleClinic.engine;

import android.content.res.AssetManager;

/** The game module's native entries that drive the engine. Every one but the first two is called on
 *  the GL thread (the renderer's), which is the game's thread. */
public final class GameLib {
    static {
        System.loadLibrary("c++_shared");
        System.loadLibrary("sniffleclinic");
    }

    private GameLib() {}

    /** Call once first, before any surface exists. */
    public static native void nativeSetAssetManager(AssetManager assets);
    public static native void nativeSetPaths(String assetsDir, String writableDir);

    /** The GL surface was created (again) with this size in pixels. */
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    /** Touches in view pixels, origin top-left. */
    public static native void nativeTouchBegin(int id, float x, float y);
    public static native void nativeTouchMove(int id, float x, float y);
    public static native void nativeTouchEnd(int id, float x, float y);
    public static native void nativeTouchCancel(int id, float x, float y);
    public static native void nativeKeyBack();
    /** In g (the sensor's m/s² divided by standard gravity), with the reading's time in seconds. */
    public static native void nativeAccelerometer(float x, float y, float z, double timestamp);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    /** The message bridge's native half: a JSON object with "calling_method_name" and
     *  "calling_method_params". */
    public static native void nativeBridgeMessage(String json);
}
