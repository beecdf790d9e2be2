package android.view;

public class View {
    public View(android.content.Context context) {}
    public boolean onTouchEvent(MotionEvent event) { return false; }
}
