// The Java side of libgumdrop_sound_probe.so (sound_probe.cpp).
public class SoundProbe {
  static {
    System.loadLibrary("gumdrop_sound_probe");
  }

  public static native int playThenStop(Class<?> activity, String file, boolean loop);
}
