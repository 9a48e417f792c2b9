// The game's application object. The native start entry creates the one instance on its first
// call; the engine then tells it when launching has finished (design space, frame interval,
// atlases, first-run settings, the first scene) and when the program goes to the background and
// comes back (frames and music pause and resume).
#pragma once

#include <gd/runtime/Application.h>

namespace gumdrop {

class GameApp : public gd::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  gd::Ref<gd::Scene> sceneNamed(std::string_view name) override;
  std::vector<std::string> sceneNames() const override;

 private:
  // The language: --lang, then the stored choice, then the system's, then English.
  static void chooseLanguage();
  static std::string storedLanguage();
};

}  // namespace gumdrop
