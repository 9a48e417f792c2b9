// Drives the native library from a real JVM the way the phone shell does: start entry (twice),
// frames, pause and resume, taps on the title screen's store links, and Back.
import java.util.List;
import org.gumdrop.GameActivity;

public class JvmShellTest {
  private static int failures = 0;

  private static void check(boolean ok, String what) {
    System.out.println((ok ? "ok   " : "FAIL ") + what);
    if (!ok) failures++;
  }

  private static void frames(int n) {
    for (int i = 0; i < n; i++) GameActivity.nativeRender();
  }

  // Runs frames until the named scene is on stage; false when it never comes.
  private static boolean runUntil(String scene, int maxFrames) {
    for (int i = 0; i < maxFrames; i++) {
      if (scene.equals(GameActivity.nativeSceneName())) return true;
      GameActivity.nativeRender();
    }
    return scene.equals(GameActivity.nativeSceneName());
  }

  private static void tap(float x, float y) {
    GameActivity.nativeTouchesBegin(0, x, y);
    frames(1);
    GameActivity.nativeTouchesEnd(0, x, y);
    frames(1);
  }

  public static void main(String[] args) {
    String storeUrl = args[0];
    String makerUrl = args[1];
    final int width = 640, height = 960;

    GameActivity.nativeInit(width, height);
    frames(1);
    String first = GameActivity.nativeSceneName();
    check(first.equals("PreIntro") || first.equals("Intro"), "the game opens with its logo scenes: " + first);

    check(runUntil("PreMenu", 60 * 8), "the title screen follows the logo scenes");
    // Let the logo and Start button finish moving in.
    frames(60);
    long before = GameActivity.nativeFrameCount();
    GameActivity.nativeInit(width, height);
    frames(30);
    check(GameActivity.nativeSceneName().equals("PreMenu"), "a second start entry keeps the running scene");
    check(GameActivity.nativeFrameCount() == before + 30,
        "a second start entry does not restart the frame count: " + GameActivity.nativeFrameCount());

    GameActivity.nativeOnPause();
    long paused = GameActivity.nativeFrameCount();
    frames(10);
    check(GameActivity.nativeFrameCount() == paused, "no frames run while paused");
    GameActivity.nativeOnResume();
    frames(2);
    check(GameActivity.nativeFrameCount() == paused + 2, "frames run again after resume");

    GameActivity.takeOpenedLinks();
    // The bottom row of the title screen: 160 design points above the bottom edge; in view
    // pixels with the origin at the top-left that is y = 960 - 160 on a 640 x 960 surface.
    float row = height - 160;
    tap(122, row);
    List<String> links = GameActivity.takeOpenedLinks();
    check(links.equals(List.of(makerUrl)), "the games button opens the maker's page: " + links);
    tap(320, row);
    links = GameActivity.takeOpenedLinks();
    check(links.equals(List.of(storeUrl)), "the rate button opens the game's listing: " + links);
    check(GameActivity.nativeSceneName().equals("PreMenu"), "the link buttons leave the title screen on stage");

    GameActivity.nativeKeyBack();
    frames(1);
    check(GameActivity.nativeIsEnded(), "Back on the title screen ends the game");
    frames(3);
    check(GameActivity.nativeSceneName().isEmpty(), "nothing runs after the game ended");

    System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
    System.exit(failures == 0 ? 0 : 1);
  }
}
