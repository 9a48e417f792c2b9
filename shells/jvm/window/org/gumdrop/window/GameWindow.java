// A desktop stand-in for the phone's activity, in plain AWT and Swing: a window showing every
// frame the library draws, the left mouse button as one finger, Escape or Backspace as the Back
// key, minimising or leaving the window as going to the background. It plays no sound (the
// sound calls are dropped) and prints the links the game asks for.
//
//   java -Djava.library.path=DIR -cp CLASSES org.gumdrop.window.GameWindow [--size WxH] [--hold-at N]
//       [--no-voice]
//
// --size is the surface in pixels (default 640x960). --hold-at N stops after frame N and keeps
// showing it, printing "held at frame N" (with GUMDROP_FIXED_STEP=1 and GUMDROP_SEED the frame
// is the headless driver's frame N). Like a phone's activity it hands the game the system's locale
// and speaks the captions for a new player; --no-voice turns them off.
package org.gumdrop.window;

import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.KeyboardFocusManager;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.nio.ByteBuffer;
import java.nio.IntBuffer;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.SwingUtilities;
import javax.swing.Timer;
import org.gumdrop.GameActivity;

public class GameWindow extends JComponent {
  private final int width, height;
  private final long holdAt;
  private final ByteBuffer pixels;
  private final IntBuffer words;
  private final BufferedImage image;
  private final int[] shown;
  private Timer timer;
  private boolean fingerDown = false;
  private boolean backDown = false;

  private GameWindow(int width, int height, long holdAt) {
    this.width = width;
    this.height = height;
    this.holdAt = holdAt;
    pixels = ByteBuffer.allocateDirect(width * height * 4);
    // Read as big-endian words, the bytes R, G, B, A are 0xRRGGBBAA.
    words = pixels.asIntBuffer();
    image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    shown = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
    setPreferredSize(new Dimension(width, height));
  }

  @Override
  protected void paintComponent(Graphics g) {
    g.drawImage(image, 0, 0, null);
  }

  // One frame on the window's thread, which is the library's rendering thread.
  private void frame() {
    GameActivity.nativeRender();
    if (GameActivity.nativeIsEnded()) {
      System.exit(0);
    }
    if (GameActivity.nativeCopyFrame(pixels, 0)) {
      words.rewind();
      words.get(shown);
      // The colour is shown over black, as premultiplied pixels are; alpha is dropped.
      for (int i = 0; i < shown.length; i++) shown[i] >>>= 8;
      paintImmediately(0, 0, width, height);
    }
    GameActivity.takeSoundCalls();
    for (String link : GameActivity.takeOpenedLinks()) System.out.println("link: " + link);
    if (holdAt > 0 && GameActivity.nativeFrameCount() >= holdAt) {
      timer.stop();
      System.out.println("held at frame " + GameActivity.nativeFrameCount());
      System.out.flush();
    }
  }

  private void start() {
    MouseAdapter mouse = new MouseAdapter() {
      @Override
      public void mousePressed(MouseEvent e) {
        if (!SwingUtilities.isLeftMouseButton(e) || fingerDown) return;
        fingerDown = true;
        GameActivity.nativeTouchesBegin(0, e.getX(), e.getY());
      }

      @Override
      public void mouseDragged(MouseEvent e) {
        if (fingerDown) GameActivity.nativeTouchesMove(0, e.getX(), e.getY());
      }

      @Override
      public void mouseReleased(MouseEvent e) {
        if (!SwingUtilities.isLeftMouseButton(e) || !fingerDown) return;
        fingerDown = false;
        GameActivity.nativeTouchesEnd(0, e.getX(), e.getY());
      }
    };
    addMouseListener(mouse);
    addMouseMotionListener(mouse);
    // Whichever part of the window has the keyboard focus; once a press, not for each repeat.
    KeyboardFocusManager.getCurrentKeyboardFocusManager().addKeyEventDispatcher(e -> {
      int key = e.getKeyCode();
      if (key != KeyEvent.VK_ESCAPE && key != KeyEvent.VK_BACK_SPACE) return false;
      if (e.getID() == KeyEvent.KEY_RELEASED) {
        backDown = false;
      } else if (e.getID() == KeyEvent.KEY_PRESSED && !backDown && e.getModifiersEx() == 0) {
        backDown = true;
        GameActivity.nativeKeyBack();
      }
      return false;
    });

    JFrame window = new JFrame("Gumdrop");
    window.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);
    window.setResizable(false);
    window.add(this);
    window.addWindowListener(new WindowAdapter() {
      @Override
      public void windowIconified(WindowEvent e) {
        away();
      }

      @Override
      public void windowDeiconified(WindowEvent e) {
        back();
      }
    });
    window.addWindowFocusListener(new WindowAdapter() {
      @Override
      public void windowLostFocus(WindowEvent e) {
        away();
      }

      @Override
      public void windowGainedFocus(WindowEvent e) {
        back();
      }
    });
    window.pack();
    window.setLocationRelativeTo(null);
    window.setVisible(true);

    GameActivity.nativeInit(width, height);
    timer = new Timer(1000 / 60, e -> frame());
    timer.setCoalesce(true);
    timer.start();
  }

  // Going away releases the finger, as a phone cancels a touch when the activity pauses.
  private void away() {
    if (fingerDown) {
      fingerDown = false;
      GameActivity.nativeTouchesCancel(0, 0, 0);
    }
    GameActivity.nativeOnPause();
  }

  private void back() {
    GameActivity.nativeOnResume();
  }

  private static void usage(String why) {
    System.err.println("GameWindow: " + why);
    System.err.println("usage: GameWindow [--size WxH] [--hold-at FRAME] [--no-voice]");
    System.exit(2);
  }

  public static void main(String[] args) {
    int w = 640, h = 960;
    long holdAt = 0;
    boolean quiet = false;
    for (int i = 0; i < args.length; i++) {
      String value = i + 1 < args.length ? args[i + 1] : null;
      try {
        if (args[i].equals("--size") && value != null) {
          String[] parts = value.split("x", -1);
          if (parts.length != 2) usage("--size needs WxH, not " + value);
          w = Integer.parseInt(parts[0]);
          h = Integer.parseInt(parts[1]);
          if (w < 1 || h < 1 || w > 8192 || h > 8192) usage("--size must be 1 to 8192 pixels a side");
          i++;
        } else if (args[i].equals("--hold-at") && value != null) {
          holdAt = Long.parseLong(value);
          if (holdAt < 1) usage("--hold-at needs a frame number of at least 1");
          i++;
        } else if (args[i].equals("--no-voice")) {
          quiet = true;
        } else {
          usage("unknown option " + args[i]);
        }
      } catch (NumberFormatException e) {
        usage("not a number: " + value);
      }
    }
    GameActivity.voice = quiet ? 0 : 1;
    GameActivity.parentalGate = true;
    final int width = w, height = h;
    final long hold = holdAt;
    SwingUtilities.invokeLater(() -> new GameWindow(width, height, hold).start());
  }
}
