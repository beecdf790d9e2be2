package com.mooncrab.SniffleClinic.engine;

import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/** The GL thread's side: the first size after each new surface starts the game (or, after a lost
 *  context, gives it back its GL objects); every frame after that is one native frame. */
final class GameRenderer implements GLSurfaceView.Renderer {
    private boolean surfaceIsNew = true;

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        surfaceIsNew = true;
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (surfaceIsNew) {
            surfaceIsNew = false;
            GameLib.nativeInit(width, height);
        }
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        GameLib.nativeRender();
    }
}
