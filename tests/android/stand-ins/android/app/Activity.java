package android.app;

public class Activity extends android.content.Context {
    protected void onCreate(android.os.Bundle savedInstanceState) {}
    protected void onPause() {}
    protected void onResume() {}
    protected void onDestroy() {}
    public void onBackPressed() {}
    public android.view.Window getWindow() { return null; }
    public void setContentView(android.view.View view) {}
    public final void runOnUiThread(Runnable action) {}
    public boolean moveTaskToBack(boolean nonRoot) { return false; }
    @Override public android.content.res.AssetManager getAssets() { return null; }
    @Override public java.io.File getFilesDir() { return null; }
    @Override public Object getSystemService(String name) { return null; }
}
