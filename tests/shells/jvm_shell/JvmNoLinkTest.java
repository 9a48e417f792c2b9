// Taps the title screen's link buttons when the activity class has no openURL: no exception
// may reach Java and the game keeps running.
import org.gumdrop.GameActivity;

public class JvmNoLinkTest {
  public static void main(String[] args) {
    GameActivity.nativeInit(640, 960);
    for (int i = 0; i < 60 * 8 && !GameActivity.nativeSceneName().equals("PreMenu"); i++) {
      GameActivity.nativeRender();
    }
    for (int i = 0; i < 60; i++) GameActivity.nativeRender();
    if (!GameActivity.nativeSceneName().equals("PreMenu")) {
      System.out.println("FAIL the title screen did not come");
      System.exit(1);
    }
    float[] buttons = {122, 320};
    for (float x : buttons) {
      GameActivity.nativeTouchesBegin(0, x, 800);
      GameActivity.nativeRender();
      GameActivity.nativeTouchesEnd(0, x, 800);
      GameActivity.nativeRender();
    }
    for (int i = 0; i < 10; i++) GameActivity.nativeRender();
    boolean ok = GameActivity.nativeSceneName().equals("PreMenu");
    System.out.println(ok ? "ok   link taps without openURL do nothing" : "FAIL the game stopped");
    System.exit(ok ? 0 : 1);
  }
}
