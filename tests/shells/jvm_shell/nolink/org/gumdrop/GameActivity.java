// An activity class without openURL or any sound method: the game must then do nothing when a
// link is tapped or a sound is played.
package org.gumdrop;

public class GameActivity {
  static {
    System.loadLibrary("gumdrop");
  }

  public static native void nativeInit(int width, int height);

  public static native void nativeRender();

  public static native void nativeTouchesBegin(int id, float x, float y);

  public static native void nativeTouchesEnd(int id, float x, float y);

  public static native void nativeOnPause();

  public static native void nativeOnResume();

  public static native String nativeSceneName();
}
