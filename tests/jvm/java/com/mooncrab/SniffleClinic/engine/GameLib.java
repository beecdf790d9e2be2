package com.mooncrab.SniffleClinic.engine;

/** The engine's glue: the entries the renderer thread calls into the game module. */
public class GameLib {
    static {
        System.loadLibrary("sniffleclinic");
    }

    public static native void nativeSetPaths(String assetsDir, String writableDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchBegin(int id, float x, float y);
    public static native void nativeTouchMove(int id, float x, float y);
    public static native void nativeTouchEnd(int id, float x, float y);
    public static native void nativeTouchCancel(int id, float x, float y);
    public static native void nativeKeyBack();
    public static native void nativeAccelerometer(float x, float y, float z, double timestamp);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeBridgeMessage(String json);
}
