package com.mooncrab.SniffleClinic;

/** The native entries the banner and the video ads call. Call them on the GL thread (through
 *  GameActivity.runOnGameThread); a call from another thread is queued by the module for the next
 *  frame. */
public final class AndroidJNI {
    private AndroidJNI() {}

    /** The percentage of the window height the game may use, as a decimal string ("90"). */
    public static native void ScaleMyView(String percent);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
