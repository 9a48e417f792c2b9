// What a phone does to the native library beyond one start and one thread, one case a run
// (the argument), as a host drives it:
//   restart  Back on the title ends the game; a new start in the same process is a new game.
//   turn     a surface of another size: the frames take its size and the screens its fit.
//   threads  one thread renders and copies frames while another sends touches, Back, pause and
//            resume, for a few seconds.
import java.nio.ByteBuffer;
import java.util.List;
import java.util.Random;
import java.util.concurrent.atomic.AtomicLong;
import org.gumdrop.GameActivity;

public class jvm_lifecycle_test extends JvmPlay {
  // At one pixel a point, in view pixels from the top-left.
  private static void tapPixel(float x, float y) {
    GameActivity.nativeTouchesBegin(0, x, y);
    frames(1);
    GameActivity.nativeTouchesEnd(0, x, y);
    frames(1);
  }

  private static void restart() {
    GameActivity.nativeInit(640, 960);
    check(runUntil("PreMenu", 600), "the title screen follows the logo scenes");
    GameActivity.nativeKeyBack();
    frames(2);
    check(GameActivity.nativeIsEnded(), "Back on the title screen ends the game");

    GameActivity.nativeInit(640, 960);
    frames(1);
    check(!GameActivity.nativeIsEnded(), "a start after the end starts the game again");
    String first = GameActivity.nativeSceneName();
    check(first.equals("PreIntro") || first.equals("Intro"), "the new game opens with its logo scenes: " + first);
    check(runUntil("PreMenu", 600), "and comes to the title screen again");
  }

  private static void turn(String makerUrl) {
    GameActivity.nativeInit(640, 960);
    check(runUntil("PreMenu", 600), "the title screen follows the logo scenes");
    frames(60);  // the buttons have slid in

    GameActivity.nativeInit(960, 640);
    frames(1);
    check(GameActivity.nativeFrameWidth() == 960 && GameActivity.nativeFrameHeight() == 640,
        "the frame takes the new surface's size: " + GameActivity.nativeFrameWidth() + "x"
            + GameActivity.nativeFrameHeight());
    check(GameActivity.nativeCopyFrame(ByteBuffer.allocateDirect(960 * 640 * 4), 0),
        "a frame is copied into a buffer of the new size");
    check(!GameActivity.nativeCopyFrame(ByteBuffer.allocateDirect(640 * 960 * 4 - 1), 0),
        "and not into one short of it");
    check(GameActivity.nativeSceneName().equals("PreMenu"), "the title screen stays on stage");

    // The design area fitted to 960 x 640: scale 2/3, centred, so 266.7 pixels in from the
    // left. The games button (design 122, 160) is then at (348, 533.3) from the top-left.
    GameActivity.takeOpenedLinks();
    float scale = 2f / 3;
    tapPixel((960 - 640 * scale) / 2 + 122 * scale, 640 - 160 * scale);
    List<String> links = GameActivity.takeOpenedLinks();
    check(links.equals(List.of(makerUrl)), "the title's buttons lie where the new fit puts them: " + links);

    GameActivity.nativeInit(640, 960);
    frames(1);
    check(GameActivity.nativeFrameWidth() == 640 && GameActivity.nativeFrameHeight() == 960,
        "turned back, the frame is 640 x 960 again");
    tapPixel(122, 960 - 160);
    links = GameActivity.takeOpenedLinks();
    check(links.equals(List.of(makerUrl)), "and so is the fit: " + links);
  }

  private static void threads() throws Exception {
    GameActivity.nativeInit(640, 960);
    frames(1);
    final long seconds = 4;
    final long until = System.nanoTime() + seconds * 1_000_000_000L;
    final ByteBuffer frame = ByteBuffer.allocateDirect(640 * 960 * 4);
    final int[] copied = {0};
    final AtomicLong rendered = new AtomicLong();
    Thread renderer = new Thread(() -> {
      while (System.nanoTime() < until) {
        // Back on the title may end the game; a phone then starts it again.
        if (GameActivity.nativeIsEnded()) GameActivity.nativeInit(640, 960);
        GameActivity.nativeRender();
        rendered.incrementAndGet();
        if (GameActivity.nativeCopyFrame(frame, 0)) copied[0]++;
      }
    });
    Thread ui = new Thread(() -> {
      Random random = new Random(7);
      int sent = 0;
      long frameSent = 0;
      while (System.nanoTime() < until) {
        int finger = random.nextInt(2);
        float x = random.nextFloat() * 640, y = random.nextFloat() * 960;
        // Mostly touches, so that the game gets past its title into the screens that follow.
        switch (random.nextInt(400)) {
          case 0 -> GameActivity.nativeOnPause();
          case 1 -> GameActivity.nativeOnResume();
          case 2 -> GameActivity.nativeKeyBack();
          case 3, 4, 5, 6 -> GameActivity.nativeTouchesCancel(finger, x, y);
          default -> {
            GameActivity.nativeTouchesBegin(finger, x, y);
            for (int i = 0; i < 5; i++) GameActivity.nativeTouchesMove(finger, x + i * 20, y - i * 20);
            GameActivity.nativeTouchesEnd(finger, x + 100, y - 100);
          }
        }
        // Far more input a frame than fingers make, but not without end: unpaced, this loop
        // would queue more in a few seconds than the game takes in a minute.
        long drawn = rendered.get();
        if (drawn != frameSent) {
          frameSent = drawn;
          sent = 0;
        }
        if (++sent == 1000) {
          while (rendered.get() == drawn && System.nanoTime() < until) Thread.onSpinWait();
        }
      }
      GameActivity.nativeOnResume();
    });
    renderer.start();
    ui.start();
    ui.join();
    renderer.join();
    long before = GameActivity.nativeFrameCount();
    if (GameActivity.nativeIsEnded()) GameActivity.nativeInit(640, 960);
    frames(5);
    check(copied[0] > 0, "frames were drawn and copied throughout: " + copied[0]);
    check(GameActivity.nativeFrameCount() > before || GameActivity.nativeFrameCount() == 5,
        "the game still runs after " + seconds + " s of input from another thread");
  }

  public static void main(String[] args) throws Exception {
    switch (args[0]) {
      case "restart" -> restart();
      case "turn" -> turn(args[1]);
      case "threads" -> threads();
      default -> throw new IllegalArgumentException(args[0]);
    }
    finish();
  }
}
