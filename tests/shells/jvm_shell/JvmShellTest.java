// Drives the native library from a real JVM the way the phone shell does: start entry (twice),
// frames copied out every frame and compared with the headless driver's shots, the sound calls
// the host receives, pause and resume, taps on the title screen's buttons, and Back.
import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.ByteBuffer;
import java.util.List;
import javax.imageio.ImageIO;
import org.gumdrop.GameActivity;

public class JvmShellTest {
  private static final int WIDTH = 640, HEIGHT = 960;
  private static final ByteBuffer frame = ByteBuffer.allocateDirect(WIDTH * HEIGHT * 4);
  private static int failures = 0;
  private static int copyFailures = 0;

  private static void check(boolean ok, String what) {
    System.out.println((ok ? "ok   " : "FAIL ") + what);
    if (!ok) failures++;
  }

  // One frame, its pixels copied out as a host does.
  private static void frames(int n) {
    for (int i = 0; i < n; i++) {
      GameActivity.nativeRender();
      if (!GameActivity.nativeCopyFrame(frame, 0)) copyFailures++;
    }
  }

  // Runs frames until the named scene is on stage; false when it never comes.
  private static boolean runUntil(String scene, int maxFrames) {
    for (int i = 0; i < maxFrames; i++) {
      if (scene.equals(GameActivity.nativeSceneName())) return true;
      frames(1);
    }
    return scene.equals(GameActivity.nativeSceneName());
  }

  private static void tap(float x, float y) {
    GameActivity.nativeTouchesBegin(0, x, y);
    frames(1);
    GameActivity.nativeTouchesEnd(0, x, y);
    frames(1);
  }

  private static int unpremultiply(int c, int a) {
    return a == 0 ? 0 : Math.min(255, (c * 255 + a / 2) / a);
  }

  // How many pixels of the last copied frame differ from the PNG (straight alpha).
  private static int differingPixels(String png) throws Exception {
    BufferedImage shot = ImageIO.read(new File(png));
    if (shot == null || shot.getWidth() != WIDTH || shot.getHeight() != HEIGHT) return -1;
    int differing = 0;
    for (int y = 0; y < HEIGHT; y++) {
      for (int x = 0; x < WIDTH; x++) {
        int at = (y * WIDTH + x) * 4;
        int r = frame.get(at) & 255, g = frame.get(at + 1) & 255, b = frame.get(at + 2) & 255;
        int a = frame.get(at + 3) & 255;
        int copied = (a << 24) | (unpremultiply(r, a) << 16) | (unpremultiply(g, a) << 8) | unpremultiply(b, a);
        if (copied != shot.getRGB(x, y)) differing++;
      }
    }
    return differing;
  }

  public static void main(String[] args) throws Exception {
    String storeUrl = args[0];
    String makerUrl = args[1];

    GameActivity.nativeInit(WIDTH, HEIGHT);
    check(!GameActivity.nativeCopyFrame(frame, 0), "no frame is copied before the first one is drawn");
    frames(1);
    String first = GameActivity.nativeSceneName();
    check(first.equals("PreIntro") || first.equals("Intro"), "the game opens with its logo scenes: " + first);
    check(GameActivity.nativeFrameWidth() == WIDTH && GameActivity.nativeFrameHeight() == HEIGHT,
        "the frame is the surface's size: " + GameActivity.nativeFrameWidth() + "x" + GameActivity.nativeFrameHeight());

    // Wrong buffers copy nothing.
    check(!GameActivity.nativeCopyFrame(ByteBuffer.allocate(WIDTH * HEIGHT * 4), 0), "a heap buffer is refused");
    check(!GameActivity.nativeCopyFrame(ByteBuffer.allocateDirect(WIDTH * HEIGHT * 4 - 1), 0),
        "a buffer one byte short is refused");
    check(!GameActivity.nativeCopyFrame(frame, WIDTH * 4 - 4), "a row stride shorter than a row is refused");
    check(!GameActivity.nativeCopyFrame(frame, WIDTH * 4 + 2), "a row stride of part of a pixel is refused");
    check(!GameActivity.nativeCopyFrame(null, 0), "no buffer is refused");

    frames(99);
    int differing = differingPixels(args[2]);
    check(differing == 0, "frame 100 (the logo) is the headless driver's frame 100: " + differing + " pixels differ");

    // A window buffer with padded rows gets the same pixels, the padding left alone.
    int stride = WIDTH * 4 + 64;
    ByteBuffer padded = ByteBuffer.allocateDirect(stride * (HEIGHT - 1) + WIDTH * 4);
    for (int i = 0; i < padded.capacity(); i++) padded.put(i, (byte) 0x5a);
    boolean same = GameActivity.nativeCopyFrame(padded, stride);
    for (int y = 0; y < HEIGHT && same; y++) {
      for (int x = 0; x < WIDTH * 4 && same; x++) same = padded.get(y * stride + x) == frame.get(y * WIDTH * 4 + x);
      for (int x = WIDTH * 4; x < stride && y < HEIGHT - 1 && same; x++) same = padded.get(y * stride + x) == 0x5a;
    }
    check(same, "a buffer with longer rows gets the same rows and keeps its padding");

    frames(300);
    differing = differingPixels(args[3]);
    check(differing == 0, "frame 400 (the title screen) is the headless driver's frame 400: " + differing + " pixels differ");

    check(GameActivity.nativeSceneName().equals("PreMenu"), "the title screen follows the logo scenes");
    check(GameActivity.takeSoundCalls().equals(List.of(
              "preloadEffect qmtag.mp3",
              "playEffect qmtag.mp3 false = 1",
              "playEffect move.mp3 false = 2",
              "setBackgroundMusicVolume 1.0",
              "playBackgroundMusic music.mp3 true",
              "playEffect move.mp3 false = 3")),
        "the host is asked for the jingle, then the title's slide-in sounds and its music loop");

    long before = GameActivity.nativeFrameCount();
    GameActivity.nativeInit(WIDTH, HEIGHT);
    frames(30);
    check(GameActivity.nativeSceneName().equals("PreMenu"), "a second start entry keeps the running scene");
    check(GameActivity.nativeFrameCount() == before + 30,
        "a second start entry does not restart the frame count: " + GameActivity.nativeFrameCount());

    GameActivity.nativeOnPause();
    long paused = GameActivity.nativeFrameCount();
    frames(10);
    check(GameActivity.nativeFrameCount() == paused, "no frames run while paused");
    check(GameActivity.takeSoundCalls().equals(List.of("pauseBackgroundMusic", "pauseAllEffects")),
        "going away pauses the music and the effects");
    GameActivity.nativeOnResume();
    frames(2);
    check(GameActivity.nativeFrameCount() == paused + 2, "frames run again after resume");
    check(GameActivity.takeSoundCalls().equals(List.of("resumeBackgroundMusic", "resumeAllEffects")),
        "coming back resumes them");

    GameActivity.takeOpenedLinks();
    // The bottom row of the title screen: 160 design points above the bottom edge; in view
    // pixels with the origin at the top-left that is y = 960 - 160 on a 640 x 960 surface.
    float row = HEIGHT - 160;
    tap(122, row);
    List<String> links = GameActivity.takeOpenedLinks();
    check(links.equals(List.of(makerUrl)), "the games button opens the maker's page: " + links);
    tap(320, row);
    links = GameActivity.takeOpenedLinks();
    check(links.equals(List.of(storeUrl)), "the rate button opens the game's listing: " + links);
    check(GameActivity.nativeSceneName().equals("PreMenu"), "the link buttons leave the title screen on stage");

    GameActivity.takeSoundCalls();
    tap(518, row);
    List<String> calls = GameActivity.takeSoundCalls();
    check(calls.size() == 2 && calls.get(0).startsWith("playEffect button.mp3 false = ")
            && calls.get(1).equals("stopBackgroundMusic"),
        "the music button stops the music: " + calls);
    tap(518, row);
    calls = GameActivity.takeSoundCalls();
    check(calls.size() == 2 && calls.get(1).equals("playBackgroundMusic music.mp3 true"),
        "and starts its loop again: " + calls);

    int handle = SoundProbe.playThenStop(GameActivity.class, "fire.mp3", true);
    check(GameActivity.takeSoundCalls().equals(List.of("playEffect fire.mp3 true = " + handle, "stopEffect " + handle)),
        "an effect is stopped by the handle the host gave it (" + handle + ")");

    check(copyFailures == 0, "every frame was copied: " + copyFailures + " copies failed");

    GameActivity.nativeKeyBack();
    frames(1);
    check(GameActivity.nativeIsEnded(), "Back on the title screen ends the game");
    frames(3);
    check(GameActivity.nativeSceneName().isEmpty(), "nothing runs after the game ended");

    System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
    System.exit(failures == 0 ? 0 : 1);
  }
}
