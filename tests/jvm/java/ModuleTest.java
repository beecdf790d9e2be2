import com.mooncrab.SniffleClinic.AndroidJNI;
import com.mooncrab.SniffleClinic.SniffleClinic;
import com.mooncrab.SniffleClinic.engine.GameLib;

import java.nio.file.Files;
import java.nio.file.Path;

/** Loads the game module into a real JVM and drives it the way the Android side does. */
public class ModuleTest {
    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAIL: " + what + "   calls: " + SniffleClinic.calls);
            failures++;
        }
    }

    static void frames(int n) {
        for (int i = 0; i < n; i++) {
            GameLib.nativeRender();
        }
    }

    static String settings(Path data) throws Exception {
        return Files.readString(data.resolve("settings.txt"));
    }

    public static void main(String[] args) throws Exception {
        Path assets = Path.of(args[0]);
        Path data = Files.createTempDirectory("sniffle-jvm");
        Thread.currentThread().setName("GLThread");
        GameLib.nativeSetPaths(assets.toString(), data.toString());
        GameLib.nativeInit(640, 960);
        frames(2);
        check(SniffleClinic.calls.contains("hideMore"), "the splash hides the more-games button");
        check(settings(data).contains("float Scale_Ratio 1\n"), "Scale_Ratio 1.0 is stored at start-up");

        GameLib.nativeKeyBack();
        check(SniffleClinic.calls.contains("getInstance:GLThread"), "Back is handed over on the calling thread");

        // The play button's centre is at (165.83, 73.75) window points: (331.7, 812.5) view pixels.
        GameLib.nativeTouchBegin(0, 331.7f, 812.5f);
        GameLib.nativeTouchEnd(0, 331.7f, 812.5f);
        frames(2);

        AndroidJNI.ScaleMyView("90");
        frames(40);
        // 0.91 as the float arithmetic gives it: -(0.9f) - 0.01 in double, narrowed to float.
        check(settings(data).contains("float Scale_Ratio 0.909999967\n"), "ScaleMyView(\"90\") stores 0.91: " + settings(data));

        AndroidJNI.isAdColonyAdAvailable();
        check(settings(data).contains("bool isAdColonyAdAvailable true\n"), "the video-ad notice stores true");
        AndroidJNI.AdColonyVideoShown();
        check(settings(data).contains("bool isAdColonyAdAvailable false\n"), "the video-shown notice stores false");

        GameLib.nativeOnPause();
        GameLib.nativeOnResume();
        GameLib.nativeInit(640, 960);  // the surface again: no second application, no new splash
        frames(2);
        long hides = SniffleClinic.calls.stream().filter("hideMore"::equals).count();
        check(hides == 1, "the splash was built once, not again with the second surface (" + hides + ")");

        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("jvm: the module ran inside a real JVM; every check passed");
    }
}
