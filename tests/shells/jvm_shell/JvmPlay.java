// What the play-throughs on a real JVM share: checks counted into the exit status, frames, the
// scene on stage, and touches in design points on the 640 x 960 point window at two pixels per
// point, as a phone with a dense screen sends them: the design point (x, y) is the view pixel
// (2x, 2 (960 - y)). A play-through extends this class and ends with finish().
import org.gumdrop.GameActivity;

public class JvmPlay {
  private static int failures = 0;

  static void check(boolean ok, String what) {
    System.out.println((ok ? "ok   " : "FAIL ") + what);
    if (!ok) failures++;
  }

  static void finish() {
    System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
    System.exit(failures == 0 ? 0 : 1);
  }

  static void frames(int n) {
    for (int i = 0; i < n; i++) GameActivity.nativeRender();
  }

  static String scene() { return GameActivity.nativeSceneName(); }

  static boolean runUntil(String name, int maxFrames) {
    for (int i = 0; i < maxFrames && !name.equals(scene()); i++) frames(1);
    return name.equals(scene());
  }

  static void stage(String name, int maxFrames, String what) {
    check(runUntil(name, maxFrames), what + " (" + scene() + ")");
  }

  static float px(float x) { return 2 * x; }

  static float py(float y) { return 2 * (960 - y); }

  static void down(float x, float y) { GameActivity.nativeTouchesBegin(0, px(x), py(y)); }

  static void move(float x, float y) { GameActivity.nativeTouchesMove(0, px(x), py(y)); }

  static void up(float x, float y) { GameActivity.nativeTouchesEnd(0, px(x), py(y)); }

  // As the headless driver's dtap and drag: down, one frame, up; N moves with a frame after each.
  static void tap(float x, float y) {
    down(x, y);
    frames(1);
    up(x, y);
  }

  static void drag(float x1, float y1, float x2, float y2, int n) {
    down(x1, y1);
    for (int i = 1; i <= n; i++) {
      move(x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n);
      frames(1);
    }
    up(x2, y2);
  }
}
