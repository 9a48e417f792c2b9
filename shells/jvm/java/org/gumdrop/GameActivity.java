// The Java side of the native library: the entry points a host calls on its rendering thread,
// and the static methods the game calls back: openURL for a link, and the sound methods. This
// class stands in for a phone's activity: it has no browser and no speaker, so it keeps the
// links and sound calls it was asked for, for whoever embeds it to act on or inspect.
package org.gumdrop;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

public class GameActivity {
  static {
    System.loadLibrary("gumdrop");
  }

  private static final List<String> openedLinks = new ArrayList<>();
  // Kept only while someone takes them, so a host that never does cannot run out of memory.
  private static final int MAX_SOUND_CALLS = 10_000;
  private static final List<String> soundCalls = new ArrayList<>();
  private static int nextEffect = 1;

  // What the host tells the game when it starts (before the first nativeInit): its locale, for
  // the game's language, and its voice setting: 1 speaks the captions for a new player, 0 keeps
  // them quiet, -1 (an embedder that says nothing) leaves the stored setting as it is.
  public static volatile String locale = Locale.getDefault().toLanguageTag();
  public static volatile int voice = -1;
  // Whether a new player's store links wait behind the parental gate: a player's host says
  // true; an embedder that says nothing gets the links at once.
  public static volatile boolean parentalGate = false;

  static String hostLocale() {
    return locale;
  }

  static int hostVoice() {
    return voice;
  }

  static boolean hostParentalGate() {
    return parentalGate;
  }

  // Called by the game when the player taps a store link.
  static void openURL(String url) {
    synchronized (openedLinks) {
      openedLinks.add(url);
    }
  }

  // The links asked for since the previous call, oldest first.
  public static List<String> takeOpenedLinks() {
    synchronized (openedLinks) {
      List<String> links = new ArrayList<>(openedLinks);
      openedLinks.clear();
      return links;
    }
  }

  // The sound calls. File names are names in the application package ("music.mp3"); a phone
  // host plays them from its own copy of the package.
  static void playBackgroundMusic(String file, boolean loop) {
    sound("playBackgroundMusic " + file + " " + loop);
  }

  static void stopBackgroundMusic() {
    sound("stopBackgroundMusic");
  }

  static void pauseBackgroundMusic() {
    sound("pauseBackgroundMusic");
  }

  static void resumeBackgroundMusic() {
    sound("resumeBackgroundMusic");
  }

  // From 0 (silent) to 1.
  static void setBackgroundMusicVolume(float volume) {
    sound("setBackgroundMusicVolume " + volume);
  }

  static void preloadEffect(String file) {
    sound("preloadEffect " + file);
  }

  // Returns the handle that stopEffect is later given; 0 would mean nothing plays.
  static int playEffect(String file, boolean loop) {
    synchronized (soundCalls) {
      int handle = nextEffect++;
      if (nextEffect <= 0) nextEffect = 1;
      sound("playEffect " + file + " " + loop + " = " + handle);
      return handle;
    }
  }

  static void stopEffect(int handle) {
    sound("stopEffect " + handle);
  }

  // The game went to the background and back: every effect playing holds its place, and
  // picks up from there unless it was stopped meanwhile.
  static void pauseAllEffects() {
    sound("pauseAllEffects");
  }

  static void resumeAllEffects() {
    sound("resumeAllEffects");
  }

  // A spoken caption, by its path in the package ("de/say-choose-your-mold.mp3"), on a voice of
  // its own: a new one stops the one before, and it stops no effect.
  static void playVoice(String file) {
    sound("playVoice " + file);
  }

  private static void sound(String call) {
    synchronized (soundCalls) {
      if (soundCalls.size() == MAX_SOUND_CALLS) soundCalls.remove(0);
      soundCalls.add(call);
    }
  }

  // The sound calls since the previous call, oldest first, as "method arguments" with
  // " = handle" after playEffect.
  public static List<String> takeSoundCalls() {
    synchronized (soundCalls) {
      List<String> calls = new ArrayList<>(soundCalls);
      soundCalls.clear();
      return calls;
    }
  }

  // The drawing surface was created, with its size in pixels; the first call starts the game.
  public static native void nativeInit(int width, int height);

  // One frame.
  public static native void nativeRender();

  // Copies the last frame drawn into pixels, a direct buffer: width x height pixels of 4 bytes
  // R, G, B, A (premultiplied alpha), rows top-down, each row rowBytes after the one before (0:
  // width x 4). Returns false, and copies nothing, when no frame has been drawn yet or the
  // buffer is not direct, too small or rowBytes is not a whole number of pixels of at least
  // one row. The frame is the surface's size in pixels (nativeFrameWidth, nativeFrameHeight).
  public static native boolean nativeCopyFrame(ByteBuffer pixels, int rowBytes);

  public static native int nativeFrameWidth();

  public static native int nativeFrameHeight();

  // One finger, in view pixels with the origin at the top-left corner.
  public static native void nativeTouchesBegin(int id, float x, float y);

  public static native void nativeTouchesMove(int id, float x, float y);

  public static native void nativeTouchesEnd(int id, float x, float y);

  public static native void nativeTouchesCancel(int id, float x, float y);

  public static native void nativeKeyBack();

  public static native void nativeOnPause();

  public static native void nativeOnResume();

  // The class of the running scene's layer, or "" when no game runs.
  public static native String nativeSceneName();

  public static native long nativeFrameCount();

  // True once the game has ended itself.
  public static native boolean nativeIsEnded();
}
