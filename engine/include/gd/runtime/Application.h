// The application object a game derives from: the shell creates it, calls run() once to launch
// the game, and reports the trips to the background and back. Application::instance() is the
// one the shell created.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gd/base/RefCounted.h"

namespace gd {

class Scene;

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

  // The game's screens by name, so that tools can start the game at any of them: a new scene
  // for `name` (its state taken from the settings store), or null when there is none.
  virtual Ref<Scene> sceneNamed(std::string_view name);
  virtual std::vector<std::string> sceneNames() const { return {}; }

  // Delivers applicationDidFinishLaunching(); 0 when it succeeded, 1 otherwise.
  int run();
};

}  // namespace gd
