/*
 * Sets the game up at launch and pauses or resumes it as the program leaves and returns to the
 * screen. Launching settles the language, registers the atlases, starts the preloads and writes
 * first-run settings before the first scene runs. The language is picked by the engine from wishes
 * gathered here, limited to what the assets hold.
 */
#include "app/GameApp.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/text/Language.h>

#include "app/SceneCatalog.h"
#include "common/SceneLayer.h"
#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/front/PreIntro.h"
#include "scenes/front/PreMenu.h"

namespace gumdrop {

bool GameApp::applicationDidFinishLaunching() {
  Utilities::initUtilities();
  // Hands over the function that makes the title scene, not a scene, so none is built here.
  SceneLayer::setTitleScene(&PreMenu::scene);

  gd::Director& director = gd::director();
  director.setAnimationInterval(1.0 / 60);

  chooseLanguage();
  for (const char* atlas : {"Graphics.plist", "Graphics2.plist", "Graphics3.plist", "play4.plist"}) {
    gd::assets().addSpriteFrames(atlas);
  }
  // Checked and decoded in the background now rather than on the frame of the first caption
  // and of the title screen.
  gd::assets().preloadFont(SceneLayer::kCaptionFont);
  gd::assets().preloadTexture(SceneLayer::kBackgroundPicture);

  gd::SettingsStore& settings = gd::settings();
  // setup1 records that the defaults were written. Later launches skip this block, so the player's
  // own mute setting survives.
  if (!settings.getBool(keys::setup1)) {
    settings.setBool(keys::muteMusic, false);
    settings.setBool(keys::setup1, true);
  }
  settings.flush();

  director.runWithScene(PreIntro::scene());
  return true;
}

void GameApp::chooseLanguage() {
  gd::Context& ctx = gd::context();
  gd::LanguageChoice choice{ctx.languageOption, storedLanguage(), ctx.systemLanguages};
  gd::Assets& assets = gd::assets();
  std::string code = gd::chooseLanguage(choice, [&](const std::string& c) { return assets.hasLanguage(c); });
  // A package without languages (a test's own) keeps its plain names.
  if (assets.hasLanguage(code)) assets.setLanguage(code);
}

std::string GameApp::storedLanguage() { return gd::settings().getString(keys::language); }

gd::Ref<gd::Scene> GameApp::sceneNamed(std::string_view name) { return SceneCatalog::make(name); }

std::vector<std::string> GameApp::sceneNames() const { return SceneCatalog::names(); }

void GameApp::applicationDidEnterBackground() {
  // Frames, music and effects are stopped separately; applicationWillEnterForeground() has to
  // resume the same three.
  gd::director().pause();
  gd::audio().pauseBackgroundMusic();
  gd::audio().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
  gd::director().resume();
  gd::audio().resumeBackgroundMusic();
  gd::audio().resumeAllEffects();
}

}  // namespace gumdrop
