// The Java side of the native library: the entry points a host calls on its rendering thread,
// and openURL, the one method the game calls back. This host has no browser of its own: it
// keeps the links it was asked to open, so whoever embeds it can open or inspect them.
package org.gumdrop;

import java.util.ArrayList;
import java.util.List;

public class GameActivity {
  static {
    System.loadLibrary("gumdrop");
  }

  private static final List<String> openedLinks = new ArrayList<>();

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

  // The drawing surface was created, with its size in pixels; the first call starts the game.
  public static native void nativeInit(int width, int height);

  // One frame.
  public static native void nativeRender();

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
