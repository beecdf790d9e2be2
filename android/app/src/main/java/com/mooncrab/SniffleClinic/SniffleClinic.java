package com.mooncrab.SniffleClinic;

import android.util.Log;

import com.mooncrab.SniffleClinic.engine.GameActivity;

/** The application's activity: the game's view (GameActivity) and the static methods the game
 *  module calls on the game's thread, for the promotion layer, the banner and the Back key. Each
 *  returns the activity (the JNI signature "()Lcom/mooncrab/SniffleClinic/SniffleClinic;"). */
public class SniffleClinic extends GameActivity {
    private static final String TAG = "SniffleClinic";

    private static SniffleClinic activity() {
        return (SniffleClinic) current();
    }

    /** The promotion layer's more-games button. A promotion SDK's button goes here. */
    public static SniffleClinic showMore() {
        Log.i(TAG, "showMore");
        return activity();
    }

    public static SniffleClinic hideMore() {
        Log.i(TAG, "hideMore");
        return activity();
    }

    /** The promotion layer's home-screen popup, on the main menu only. */
    public static SniffleClinic mainScreenTrue() {
        Log.i(TAG, "mainScreenTrue");
        return activity();
    }

    public static SniffleClinic mainScreenFalse() {
        Log.i(TAG, "mainScreenFalse");
        return activity();
    }

    /** The Back key on the splash or the main menu: the game is left, as Back leaves any app. */
    public static SniffleClinic getInstance() {
        final SniffleClinic activity = activity();
        if (activity != null) {
            activity.runOnUiThread(() -> activity.moveTaskToBack(true));
        }
        return activity;
    }

    /** The banner's owner: the drawing scene calls adup() on what this returns. */
    public static SniffleClinic getAd() {
        return activity();
    }

    /** Shows the banner. An ad SDK's banner goes here; when it knows its height it calls
     *  AndroidJNI.ScaleMyView (through runOnGameThread) with the share of the height left. */
    public void adup() {
        Log.i(TAG, "adup");
    }
}
