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

    static long count(String call) {
        synchronized (SniffleClinic.calls) {
            return SniffleClinic.calls.stream().filter(call::equals).count();
        }
    }

    static String settings(Path data) throws Exception {
        return Files.readString(data.resolve("settings.txt"));
    }

    /** From the main menu (with the scene at full height) into the feeding scene. */
    static boolean enterStory() {
        AndroidJNI.ScaleMyView("99");  // full height again: |0.99 + 0.01|
        frames(300);  // the characters have walked in
        long story = count("mainScreenFalse");
        // Character 2 stands at (100, 150) window points: (200, 660) view pixels.
        for (int tap = 0; tap < 2; tap++) {
            GameLib.nativeTouchBegin(0, 200f, 660f);
            GameLib.nativeTouchEnd(0, 200f, 660f);
            frames(5);
        }
        frames(200);  // 1.5 s to the change, a fade of 1 s
        return count("mainScreenFalse") == story + 1;
    }

    /** Whether this bridge message takes the game back to the main menu. */
    static boolean goesHome(String json) {
        long homes = count("showMore");
        GameLib.nativeBridgeMessage(json);
        frames(3);
        return count("showMore") == homes + 1;
    }

    public static void main(String[] args) throws Exception {
        Path assets = Path.of(args[0]);
        // A data folder named with characters of two and four bytes in UTF-8: the module must
        // take the path as Java holds it (and make the folder itself).
        Path top = Files.createTempDirectory("sniffle-jvm");
        Path data = top.resolve("caf\u00e9 \uD83D\uDE00");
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

        // A Java method that throws: the module clears the exception (and logs it) and goes on.
        SniffleClinic.failNext = true;
        GameLib.nativeKeyBack();
        frames(2);
        long backs = count("getInstance:GLThread");
        GameLib.nativeKeyBack();
        check(count("getInstance:GLThread") == backs + 1, "Back works again after a Java method threw");

        // Calls from a second Java thread run on the game's thread at the next frame; a frame
        // asked for there is refused.
        backs = count("getInstance:GLThread");
        Thread ui = new Thread(() -> {
            GameLib.nativeKeyBack();
            AndroidJNI.ScaleMyView("85");
            GameLib.nativeRender();
        }, "UIThread");
        ui.start();
        ui.join();
        check(count("getInstance:UIThread") == 0, "nothing of the game ran on the other thread");
        check(count("getInstance:GLThread") == backs, "the other thread's Back waits for the next frame");
        frames(1);
        check(count("getInstance:GLThread") == backs + 1, "and runs on the game's thread there");
        frames(40);
        check(!settings(data).contains("float Scale_Ratio 0.909999967\n"), "the other thread's ScaleMyView ran");

        // Both threads at once: the other thread's calls queue while this one draws.
        Thread busy = new Thread(() -> {
            for (int i = 0; i < 2000; i++) {
                GameLib.nativeAccelerometer(0.1f, 0.2f, -1f, i / 60.0);
                GameLib.nativeTouchBegin(3, 5f, 5f);
                GameLib.nativeTouchCancel(3, 5f, 5f);
                GameLib.nativeBridgeMessage("{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"x\"}");
            }
        }, "UIThread");
        busy.start();
        while (busy.isAlive()) {
            frames(1);
        }
        frames(1);

        // Every entry ten thousand times (the surface a hundred: each one rebuilds every texture);
        // the JVM runs with -Xcheck:jni, which reports any call that leaves local references behind.
        final int times = 10000;
        for (int i = 0; i < times; i++) {
            GameLib.nativeSetPaths(assets.toString(), data.toString());
            GameLib.nativeTouchBegin(1, 5f, 5f);
            GameLib.nativeTouchMove(1, 6f, 6f);
            GameLib.nativeTouchCancel(1, 6f, 6f);
            GameLib.nativeTouchEnd(2, 5f, 5f);
            GameLib.nativeAccelerometer(0f, 0f, -1f, i / 60.0);
            GameLib.nativeOnPause();
            GameLib.nativeOnResume();
            GameLib.nativeBridgeMessage(i % 2 == 0 ? "{" : "{\"calling_method_name\":\"Nobody\"}");
            AndroidJNI.ScaleMyView(i % 3 == 0 ? "abc" : "80");
            AndroidJNI.isAdColonyAdAvailable();
            AndroidJNI.AdColonyVideoShown();
            GameLib.nativeKeyBack();
            GameLib.nativeRender();
            if (i % 100 == 0) {
                GameLib.nativeInit(640, 960);
            }
        }
        check(count("getInstance:GLThread") >= times, "every Back reached the Java side");

        // Messages from the bridge carry Java's text as it is: an emoji, a lone surrogate (which
        // becomes U+FFFD) and U+0000 (one zero byte, which no JSON text may hold raw).
        check(enterStory(), "a tap on character 2 twice starts the story");
        long homes = count("showMore");
        GameLib.nativeBridgeMessage("{\"calling_method_name\":\"ChangeLabelSelector\"}\u0000 and more");
        frames(3);
        check(count("showMore") == homes, "a message with U+0000 after its object is not cut short there");
        check(goesHome("{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\uD83D\uDE00\"}"),
              "a message with an emoji reaches the story scene's handler");
        check(enterStory(), "the story starts again");
        check(goesHome("{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"a\uD83Db\"}"),
              "a message with a lone surrogate reaches it too");

        try (var files = Files.walk(top)) {
            files.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("jvm: the module ran inside a real JVM; every check passed");
    }
}
