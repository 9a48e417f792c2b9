// Runs the logo scenes (the jingle), the title screen (its music) and taps its link and music
// buttons, and goes to the background and back, under an activity class with neither openURL
// nor any sound method: no exception may reach Java and the game keeps running.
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
    float[] buttons = {122, 320, 518, 518};
    for (float x : buttons) {
      GameActivity.nativeTouchesBegin(0, x, 800);
      GameActivity.nativeRender();
      GameActivity.nativeTouchesEnd(0, x, 800);
      GameActivity.nativeRender();
    }
    GameActivity.nativeOnPause();
    GameActivity.nativeOnResume();
    for (int i = 0; i < 10; i++) GameActivity.nativeRender();
    boolean ok = GameActivity.nativeSceneName().equals("PreMenu");
    System.out.println(ok ? "ok   link and music taps and a trip to the background without openURL or sound methods do nothing"
                          : "FAIL the game stopped");
    int handle = SoundProbe.playThenStop(GameActivity.class, "fire.mp3", true);
    System.out.println(handle == 0 ? "ok   an effect the host cannot play has no handle"
                                   : "FAIL an effect got the handle " + handle);
    System.exit(ok && handle == 0 ? 0 : 1);
  }
}
