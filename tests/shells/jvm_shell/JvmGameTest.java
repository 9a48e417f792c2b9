// A whole game on the from-scratch path through the native library on a real JVM at two pixels
// per point, as a phone with a dense screen drives it: the logo and title, the path choice, a
// mold, the gelatin and the water poured over the stove, stirring, a flavor, the fruit sliced,
// stirring in colour, the pot fill, a stick, the timer, the unmolding, toppings from three
// dispensers with one thrown away, Done, bites, Replay, Back to decorating, Done again and Home.
// On the way it checks the scenes, the settings file and the sound calls the host receives.
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.gumdrop.GameActivity;

public class JvmGameTest extends JvmPlay {
  private static final int WIDTH = 1280, HEIGHT = 1920;
  private static final ByteBuffer frame = ByteBuffer.allocateDirect(WIDTH * HEIGHT * 4);
  private static final List<String> calls = new ArrayList<>();
  private static Path settingsFile;

  // The sound calls since the previous take, also kept for the checks at the end.
  private static List<String> sounds() {
    List<String> taken = GameActivity.takeSoundCalls();
    calls.addAll(taken);
    return taken;
  }

  private static int count(List<String> calls, String prefix) {
    int n = 0;
    for (String c : calls) {
      if (c.startsWith(prefix)) n++;
    }
    return n;
  }

  // The handle the host gave the only play of FILE among the calls, or 0.
  private static int handleOf(List<String> calls, String file) {
    int handle = 0;
    for (String c : calls) {
      if (c.startsWith("playEffect " + file + " ")) {
        if (handle != 0) return 0;
        handle = Integer.parseInt(c.substring(c.lastIndexOf(' ') + 1));
      }
    }
    return handle;
  }

  private static String settings() {
    try {
      return Files.exists(settingsFile) ? Files.readString(settingsFile, StandardCharsets.UTF_8) : "";
    } catch (java.io.IOException e) {
      return "unreadable: " + e;
    }
  }

  // The pixel of the last frame at a design point, as 0xRRGGBBAA.
  private static int pixel(float x, float y) {
    GameActivity.nativeCopyFrame(frame, 0);
    return frame.getInt(((int) py(y) * WIDTH + (int) px(x)) * 4);
  }

  public static void main(String[] args) {
    settingsFile = Path.of(System.getenv("GUMDROP_DATA"), "settings.txt");
    GameActivity.nativeInit(WIDTH, HEIGHT);

    // The logo scenes, the title with its music; Start and the from-scratch path.
    stage("PreMenu", 60 * 8, "the title screen follows the logo scenes");
    frames(84);
    List<String> s = sounds();
    check(s.contains("playEffect qmtag.mp3 false = 1") && s.contains("playBackgroundMusic music.mp3 true"),
        "the host plays the jingle and then the title's music loop: " + s);
    tap(320, 420);
    frames(61);
    check(scene().equals("LayerType"), "Start opens the path choice");
    tap(320, 335);
    frames(2);
    check(scene().equals("LayerShape"), "from scratch opens the mold chooser");

    // Mold 4, then the gelatin over the pot, with the stove hissing.
    tap(475, 460);
    frames(2);
    check(scene().equals("LayerSugar"), "a mold leads to the pot");
    s = sounds();
    int firstHiss = handleOf(s, "stove.mp3");
    check(firstHiss != 0 && s.contains("playEffect stove.mp3 true = " + firstHiss),
        "the stove's hiss plays once, looping, under the gelatin: " + s);
    down(416, 760);
    move(380, 700);
    move(330, 640);
    frames(2);
    move(300, 620);
    up(300, 620);
    stage("LayerWater", 300, "the poured gelatin leads to the water");
    frames(1);
    s = sounds();
    int secondHiss = handleOf(s, "stove.mp3");
    check(s.contains("playEffect sugar.mp3 false = " + (firstHiss + 1)),
        "the gelatin pours with its sound: " + s);
    check(s.indexOf("stopEffect " + firstHiss) >= 0
            && s.indexOf("stopEffect " + firstHiss) < s.indexOf("playEffect stove.mp3 true = " + secondHiss),
        "the first hiss is stopped by its handle before the water's starts: " + s);

    // The water slides in and is poured; the pouring scenes leave and the hiss stops.
    frames(90);
    drag(416, 760, 300, 620, 10);
    stage("LayerStir", 300, "the poured water leads to stirring");
    s = sounds();
    check(s.contains("playEffect water.mp3 false = " + (secondHiss + 1))
            && s.contains("stopEffect " + secondHiss),
        "the water pours and its hiss is stopped by handle " + secondHiss + ": " + s);

    // The spoon lifted into the pot and stirred round 200 steps: Next comes.
    frames(2);
    drag(380, 420, 380, 620, 10);
    down(380, 620);
    for (int i = 0; i < 200; i++) {
      double a = Math.toRadians(6 * i);
      move((float) (380 + 60 * Math.cos(a)), (float) (620 + 60 * Math.sin(a)));
      frames(1);
    }
    up(440, 620);
    frames(10);
    s = sounds();
    check(count(s, "playEffect mixing.mp3 ") >= 2 && count(s, "playEffect nextshow.mp3 ") == 1,
        "stirring splashes and brings the Next arrow once: " + s);
    tap(560, 70);
    frames(1);
    check(scene().equals("LayerFlavor"), "Next opens the flavor chooser");

    // Flavor 5, then its fruit sliced: a finger along a row at y -37 three frames after each launch.
    frames(2);
    down(430, 600);
    frames(10);
    up(430, 600);
    frames(1);
    check(scene().equals("LayerSlice"), "a flavor leads to slicing");
    down(0, -37);
    frames(44);
    for (int row = 0; row < 14; row++) {
      for (int x = 0; x <= 640; x += 80) move(x, -37);
      frames(row == 13 ? 20 : 42);
    }
    up(640, -37);
    stage("LayerStirColor", 180, "the fruit sliced, the pot is stirred in colour");
    s = sounds();
    check(count(s, "playEffect fruitcut-") == 14, "every one of the 14 fruit was cut with a sound: " + s);

    // Stirring in colour until Next; the pot fills the mold by itself and hands it to the sticks.
    frames(2);
    drag(380, 420, 380, 620, 10);
    drag(380, 620, 380, 640, 175);
    frames(10);
    tap(560, 70);
    frames(1);
    check(scene().equals("LayerFill"), "Next hands the coloured pot to the mold fill");
    stage("LayerStick", 700, "the filled mold goes to the stick choice");

    // The stick list scrolled to its end and a little back, stick 33 chosen; Next.
    frames(2);
    for (int i = 0; i < 5; i++) drag(320, 100, 320, 900, 30);
    drag(320, 500, 320, 380, 12);
    tap(320, 424);
    frames(14);
    sounds();
    tap(560, 70);
    frames(1);
    check(scene().equals("LayerTimer"), "Next with a stick starts the timer");
    s = sounds();
    check(s.size() >= 2 && s.get(0).startsWith("playEffect itemchoose.mp3 ")
            && s.get(s.size() - 1).startsWith("playEffect timer.mp3 "),
        "Next sounds and the timer ticks: " + s);

    // The timer runs out, the candy is unmolded and dropped onto the decorating screen.
    stage("LayerPopout", 720, "the timer runs out into the unmolding");
    stage("LayerLollipop", 400, "the candy jumps out onto the decorating screen");
    frames(252);
    check(count(sounds(), "playEffect lollipopmade.mp3 ") == 1, "the candy comes out with its sound");

    // Candies from the second dispenser; the first one placed stores the trash hint at once.
    tap(241, 880);
    frames(2);
    drag(320, 300, 320, 500, 6);
    frames(2);
    tap(88, 648);
    frames(1);
    check(!settings().contains("help_garbage"), "no trash hint is stored before a topping is placed");
    tap(250, 520);
    String stored = settings();
    check(stored.contains("bool help_garbage true"), "the first placement writes the trash hint: " + stored);
    for (String entry : new String[] {"int gameType 2", "int shape 4", "int flavor 5", "int stick 33"})
      check(stored.contains(entry), "the settings file holds " + entry);
    tap(390, 600);
    tap(320, 440);
    tap(430, 420);
    frames(2);
    // Eyes from the face dispenser, a letter from the letter dispenser.
    tap(391, 880);
    frames(2);
    tap(172, 636);
    tap(270, 560);
    tap(370, 560);
    tap(541, 880);
    frames(1);
    tap(88, 664);
    tap(320, 360);
    frames(240);
    s = sounds();
    check(count(s, "playEffect dispencer.mp3 ") == 3 && count(s, "playEffect toppingapply.mp3 ") == 7,
        "three dispensers opened, seven toppings stamped: " + s);
    // One candy dragged into the trash.
    down(430, 420);
    move(400, 300);
    move(360, 200);
    move(330, 110);
    frames(2);
    up(330, 100);
    frames(1);
    check(count(sounds(), "playEffect trash.mp3 ") == 1, "a topping dropped on the trash is thrown away");

    // Done: bites out of the candy, which Replay makes whole again.
    tap(560, 70);
    frames(2);
    check(scene().equals("LayerEat"), "Done opens the eating screen");
    int whole = pixel(320, 320);
    tap(320, 320);
    frames(8);
    int bitten = pixel(320, 320);
    check(bitten != whole,
        String.format("a bite takes the candy away where it lands: %08x, was %08x", bitten, whole));
    tap(390, 520);
    frames(8);
    tap(250, 430);
    frames(36);
    check(count(sounds(), "playEffect eat.mp3 ") == 3, "three bites, three bite sounds");
    tap(572, 900);
    frames(24);
    check(pixel(320, 320) == whole, "Replay makes the candy whole again");

    // Back to decorating, one more topping, Done again, a bite and Home.
    tap(100, 60);
    frames(2);
    check(scene().equals("LayerLollipop"), "Back returns to decorating");
    tap(220, 640);
    frames(2);
    tap(560, 70);
    frames(2);
    check(scene().equals("LayerEat"), "Done again opens the eating screen");
    tap(320, 500);
    frames(24);
    tap(572, 60);
    frames(2);
    check(scene().equals("PreMenu"), "Home returns to the title screen");
    frames(60);
    sounds();
    check(count(calls, "playEffect stove.mp3 true") == 2 && count(calls, "stopEffect ") == 2,
        "every hiss the stove started was stopped, and nothing else: " + calls.size() + " calls");
    check(!calls.contains("stopBackgroundMusic"), "the music played through the whole game");

    GameActivity.nativeKeyBack();
    frames(1);
    check(GameActivity.nativeIsEnded(), "Back on the title screen ends the game");

    finish();
  }
}
