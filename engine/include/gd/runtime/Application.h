// The application object a game derives from: the shell creates it, calls run() once to launch
// the game, and reports the trips to the background and back. Application::instance() is the
// one the shell created.
#pragma once

namespace gd {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* instance();

  // Sets up the director and runs the first scene; false when the game cannot start.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}

  // Delivers applicationDidFinishLaunching(); 0 when it succeeded, 1 otherwise.
  int run();
};

}  // namespace gd
