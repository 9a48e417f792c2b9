// Plays the instant path through the native library on a real JVM at two pixels per point, the
// way a phone with a dense screen drives it: title, path choice, mold, the juice machine filled
// while its button is held, a flavor change in the middle, and the hand-over of the full mold.
// Touches are view pixels; a design point (x, y) on a 640 x 960 point window at scale 1 is the
// pixel (2x, 2 (960 - y)).
import org.gumdrop.GameActivity;

public class JvmInstantTest {
  private static int failures = 0;

  private static void check(boolean ok, String what) {
    System.out.println((ok ? "ok   " : "FAIL ") + what);
    if (!ok) failures++;
  }

  private static void frames(int n) {
    for (int i = 0; i < n; i++) GameActivity.nativeRender();
  }

  private static boolean runUntil(String scene, int maxFrames) {
    for (int i = 0; i < maxFrames; i++) {
      if (scene.equals(GameActivity.nativeSceneName())) return true;
      GameActivity.nativeRender();
    }
    return scene.equals(GameActivity.nativeSceneName());
  }

  private static float px(float design) {
    return 2 * design;
  }

  private static float py(float design) {
    return 2 * (960 - design);
  }

  private static void tap(float x, float y) {
    GameActivity.nativeTouchesBegin(0, px(x), py(y));
    frames(1);
    GameActivity.nativeTouchesEnd(0, px(x), py(y));
    frames(2);
  }

  public static void main(String[] args) {
    GameActivity.nativeInit(1280, 1920);
    check(runUntil("PreMenu", 60 * 8), "the title screen follows the logo scenes");
    frames(60);
    tap(320, 420);
    check(GameActivity.nativeSceneName().equals("LayerType"), "Start opens the path choice");
    frames(60);
    tap(320, 665);
    check(GameActivity.nativeSceneName().equals("LayerShape"), "the instant path opens the mold chooser");
    tap(475, 770);
    check(GameActivity.nativeSceneName().equals("LayerMachine"), "a mold opens the juice machine");

    // The mold (460 points high) is full in the 243rd frame the juice button is held.
    GameActivity.nativeTouchesBegin(0, px(320), py(706));
    frames(100);
    GameActivity.nativeTouchesEnd(0, px(320), py(706));
    frames(1);
    check(GameActivity.nativeSceneName().equals("LayerMachine"), "100 frames of juice fill part of the mold");

    tap(320, 838);
    check(GameActivity.nativeSceneName().equals("LayerFlavorMachine"), "the flavor button opens the chooser");
    tap(495, 520);
    check(GameActivity.nativeSceneName().equals("LayerMachine"), "a flavor returns to the machine");

    GameActivity.nativeTouchesBegin(0, px(320), py(706));
    frames(142);
    check(GameActivity.nativeSceneName().equals("LayerMachine"), "242 frames of juice leave the mold not quite full");
    frames(1);
    check(GameActivity.nativeSceneName().equals("LayerStick"), "the 243rd hands the full mold to the stick choice");
    GameActivity.nativeTouchesEnd(0, px(320), py(706));

    GameActivity.nativeKeyBack();
    frames(1);
    check(GameActivity.nativeSceneName().equals("PreMenu"), "Back returns to the title screen");

    System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
    System.exit(failures == 0 ? 0 : 1);
  }
}
