package com.mooncrab.SniffleClinic.engine;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/** The GLES 2 surface the game draws on. Touches arrive on the UI thread and are handed to the GL
 *  thread in order, one native call per finger and phase. */
final class GameSurfaceView extends GLSurfaceView {
    GameSurfaceView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(8, 8, 8, 8, 24, 0);  // a depth buffer: the opaque pictures are drawn depth-tested
        setPreserveEGLContextOnPause(true);
        setRenderer(new GameRenderer());
    }

    private interface Phase {
        void send(int id, float x, float y);
    }

    private static void everyFinger(Phase phase, int[] ids, float[] xs, float[] ys) {
        for (int i = 0; i < ids.length; ++i) {
            phase.send(ids[i], xs[i], ys[i]);
        }
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        final int count = event.getPointerCount();
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        final int index = event.getActionIndex();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                queueEvent(() -> GameLib.nativeTouchBegin(ids[index], xs[index], ys[index]));
                return true;
            case MotionEvent.ACTION_MOVE:
                queueEvent(() -> everyFinger(GameLib::nativeTouchMove, ids, xs, ys));
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                queueEvent(() -> GameLib.nativeTouchEnd(ids[index], xs[index], ys[index]));
                return true;
            case MotionEvent.ACTION_CANCEL:
                queueEvent(() -> everyFinger(GameLib::nativeTouchCancel, ids, xs, ys));
                return true;
            default:
                return super.onTouchEvent(event);
        }
    }
}
