package com.mooncrab.SniffleClinic.engine;

import android.app.Activity;
import android.app.AlertDialog;
import android.hardware.Sensor;
import android.hardware.SensorEvent;
import android.hardware.SensorEventListener;
import android.hardware.SensorManager;
import android.os.Bundle;
import android.util.Log;
import android.view.WindowManager;

/** The engine's activity: one GL view the game draws on, the lifecycle, the Back key and the
 *  accelerometer handed to the game's thread (the GL thread), and the assets and data folder
 *  handed over before the first surface. */
public class GameActivity extends Activity implements SensorEventListener {
    private static final String TAG = "SniffleClinic";
    private static GameActivity current;
    private GameSurfaceView view;
    private SensorManager sensors;
    private Sensor accelerometer;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        GameLib.nativeSetAssetManager(getAssets());
        GameLib.nativeSetPaths("/android_asset", getFilesDir().getAbsolutePath());
        view = new GameSurfaceView(this);
        setContentView(view);
        sensors = (SensorManager) getSystemService(SENSOR_SERVICE);
        accelerometer = sensors != null ? sensors.getDefaultSensor(Sensor.TYPE_ACCELEROMETER) : null;
    }

    @Override
    protected void onPause() {
        super.onPause();
        if (accelerometer != null) {
            sensors.unregisterListener(this);
        }
        view.queueEvent(GameLib::nativeOnPause);
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(GameLib::nativeOnResume);
        if (accelerometer != null) {
            sensors.registerListener(this, accelerometer, SensorManager.SENSOR_DELAY_GAME);
        }
    }

    @Override
    protected void onDestroy() {
        if (current == this) {
            current = null;
        }
        super.onDestroy();
    }

    /** Back goes to the game; the game hands it back (getInstance) on the splash and the main menu. */
    @Override
    public void onBackPressed() {
        view.queueEvent(GameLib::nativeKeyBack);
    }

    @Override
    public void onSensorChanged(SensorEvent event) {
        final float x = event.values[0] / SensorManager.GRAVITY_EARTH;
        final float y = event.values[1] / SensorManager.GRAVITY_EARTH;
        final float z = event.values[2] / SensorManager.GRAVITY_EARTH;
        final double seconds = event.timestamp / 1e9;
        view.queueEvent(() -> GameLib.nativeAccelerometer(x, y, z, seconds));
    }

    @Override
    public void onAccuracyChanged(Sensor sensor, int accuracy) {}

    /** Runs `call` on the game's thread (the GL thread); for the ad and banner callbacks. */
    public static void runOnGameThread(Runnable call) {
        final GameActivity activity = current;
        if (activity != null) {
            activity.view.queueEvent(call);
        }
    }

    /** The message bridge's Java half: sends a JSON message to the game. */
    public static void sendMessageToGame(String json) {
        runOnGameThread(() -> GameLib.nativeBridgeMessage(json));
    }

    /** The module asks for a full-screen ad (a level completed, the drawing scene built). */
    public static void showInterstitialAd() {
        // An ad SDK's interstitial goes here; its "shown" callback calls AndroidJNI through
        // runOnGameThread.
        Log.i(TAG, "showInterstitialAd");
    }

    /** The engine's message boxes ("AdColony ad Available", ...): a dialog over the game, which
     *  goes on underneath. */
    public static void showMessageBox(String title, String text) {
        final GameActivity activity = current;
        if (activity != null) {
            activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                                             .setTitle(title)
                                             .setMessage(text)
                                             .setPositiveButton(android.R.string.ok, null)
                                             .show());
        }
    }

    protected static GameActivity current() {
        return current;
    }
}
