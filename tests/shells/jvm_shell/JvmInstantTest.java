// Plays the instant path through the native library on a real JVM at two pixels per point, the
// way a phone with a dense screen drives it: title, path choice, mold, the juice machine filled
// while its button is held, a flavor change in the middle, and the hand-over of the full mold.
import org.gumdrop.GameActivity;

public class JvmInstantTest extends JvmPlay {
  // A tap, and two frames for the screen to answer it.
  private static void press(float x, float y) {
    tap(x, y);
    frames(2);
  }

  public static void main(String[] args) {
    GameActivity.nativeInit(1280, 1920);
    check(runUntil("PreMenu", 60 * 8), "the title screen follows the logo scenes");
    frames(60);
    press(320, 420);
    check(scene().equals("LayerType"), "Start opens the path choice");
    frames(60);
    press(320, 665);
    check(scene().equals("LayerShape"), "the instant path opens the mold chooser");
    press(475, 770);
    check(scene().equals("LayerMachine"), "a mold opens the juice machine");

    // The mold (460 points high) is full in the 243rd frame the juice button is held.
    down(320, 706);
    frames(100);
    up(320, 706);
    frames(1);
    check(scene().equals("LayerMachine"), "100 frames of juice fill part of the mold");

    press(320, 838);
    check(scene().equals("LayerFlavorMachine"), "the flavor button opens the chooser");
    press(495, 520);
    check(scene().equals("LayerMachine"), "a flavor returns to the machine");

    down(320, 706);
    frames(142);
    check(scene().equals("LayerMachine"), "242 frames of juice leave the mold not quite full");
    frames(1);
    check(scene().equals("LayerStick"), "the 243rd hands the full mold to the stick choice");
    up(320, 706);

    GameActivity.nativeKeyBack();
    frames(1);
    check(scene().equals("PreMenu"), "Back returns to the title screen");

    finish();
  }
}
