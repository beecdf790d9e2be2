package com.mooncrab.SniffleClinic;

/** The native methods the game module implements for the Java side. */
public class AndroidJNI {
    public static native void ScaleMyView(String percent);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
