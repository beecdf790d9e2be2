package android.content;

public abstract class Context {
    public static final String SENSOR_SERVICE = "sensor";
    public abstract android.content.res.AssetManager getAssets();
    public abstract java.io.File getFilesDir();
    public abstract Object getSystemService(String name);
}
