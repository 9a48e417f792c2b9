#include "DesktopMain.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>
#include <vector>

#include "DesktopOptions.h"
#include "DesktopPlatform.h"
#include "DesktopShell.h"
#include "Presenter.h"
#include "SdlMixerAudio.h"
#include "gd/assets/Assets.h"
#include "gd/audio/RecordingAudio.h"
#include "gd/base/Log.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "app/NativeEntry.h"
#include "shells/script/PlayerVoice.h"
#include "shells/script/ScriptRunner.h"
#include "shells/script/ShellPaths.h"
#include "shells/script/TeeAudio.h"
#include "shells/session/Session.h"

using namespace gumdrop::desktop;

namespace {

void chooseWindowSize(DesktopOptions* o) {
  if (o->width > 0) return;
  SDL_Rect usable{0, 0, 640, 960};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 640, 960};
  // Leave room for the window's title bar.
  fitDefaultWindow(usable.w, usable.h - 48, &o->width, &o->height);
}

// The window's icon from the package; without it the window keeps the system's.
void showIcon(Presenter& presenter) {
  std::vector<unsigned char> bytes;
  if (!gd::assets().readFile("gumdrop-icon.png", &bytes)) return;
  std::string error;
  if (gd::Ref<gd::Image> icon = gd::Assets::decodePNG(bytes.data(), bytes.size(), &error))
    presenter.setIcon(*icon);
  else
    gd::log("assets: cannot decode image gumdrop-icon.png: %s", error.c_str());
}

// Everything one run of the desktop game owns, torn down in the reverse order of set-up.
struct Run {
  std::unique_ptr<Presenter> presenter;
  gumdrop::script::ShellRecord record;
  std::unique_ptr<DesktopPlatform> platform;
  std::unique_ptr<gumdrop::shell::Session> session;
  std::unique_ptr<SdlMixerAudio> mixer;
  gd::RecordingAudio silent;
  std::unique_ptr<gumdrop::script::TeeAudio> tee;
  std::unique_ptr<DesktopShell> shell;

  void teardown() {
    if (session) session->stop();
    shell.reset();
    tee.reset();
    mixer.reset();
    presenter.reset();
    SDL_Quit();
  }
};

}  // namespace

int desktopMain(int argc, char** argv) {
  DesktopOptions options;
  if (auto error = DesktopOptions::parse(argc, argv, &options)) {
    std::fprintf(stderr, "gumdrop: %s\n%s", error->c_str(), usage());
    return 2;
  }
  if (options.help || options.version) {
    std::fputs(options.help ? usage() : "gumdrop " GUMDROP_VERSION "\n", stdout);
    return 0;
  }
  std::ifstream scriptFile;
  if (options.script && *options.script != "-") {
    scriptFile.open(*options.script);
    if (!scriptFile) {
      std::fprintf(stderr, "gumdrop: cannot read script %s\n", options.script->c_str());
      return 2;
    }
  }

  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "gumdrop: no display (%s); try --headless\n", SDL_GetError());
    return 1;
  }
  Run s;
  chooseWindowSize(&options);
  std::string error;
  s.presenter = Presenter::create(options.width, options.height, options.fullscreen, &error);
  if (!s.presenter) {
    std::fprintf(stderr, "gumdrop: %s\n", error.c_str());
    s.teardown();
    return 1;
  }

  bool scripted = options.script.has_value();
  s.platform = std::make_unique<DesktopPlatform>(scripted ? &s.record : nullptr);
  s.platform->setVerbose(options.verbose);
  gumdrop::shell::SessionSetup setup;
  setup.platform = s.platform.get();
  setup.dataDir = options.dataDir.empty() ? gumdrop::script::defaultDataDir() : options.dataDir;
  setup.packageDir = options.assetsDir.empty() ? gumdrop::script::defaultAssetsDir() : options.assetsDir;
  setup.seed = options.seed ? *options.seed : DesktopPlatform::systemSeed();
  setup.csf = static_cast<float>(s.presenter->contentScale());
  setup.parentalGate = true;
  s.session = std::make_unique<gumdrop::shell::Session>(setup, gumdrop::nativeInit, gumdrop::nativeStop);
  std::vector<std::string> locale;
  // The locale as POSIX resolves it for messages: the first of these that is set.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(var); value && *value) {
      locale = {value};
      break;
    }
  s.session->setLanguages(options.language, locale);
  s.session->install();
  gumdrop::script::setUpPlayerVoice(s.session->settings(), options.noVoice);
  gd::director().setEndAllowed(!options.noQuit);
  showIcon(*s.presenter);

  // A scripted run records every audio call for its queries and still plays them.
  s.mixer = SdlMixerAudio::open();
  gd::AudioEngine* audio = s.mixer ? static_cast<gd::AudioEngine*>(s.mixer.get()) : &s.silent;
  gd::RecordingAudio* audioRecord = s.mixer ? nullptr : &s.silent;
  if (scripted && s.mixer) {
    s.tee = std::make_unique<gumdrop::script::TeeAudio>(*s.mixer);
    audio = s.tee.get();
    audioRecord = s.tee.get();
  }
  if (audioRecord) audioRecord->setFrameSource([] { return gd::director().frameCount(); });
  s.session->setAudio(audio);

  s.shell = std::make_unique<DesktopShell>(*s.presenter, *s.platform, *s.session,
                                           scripted ? audioRecord : nullptr, scripted ? &s.record : nullptr);
  // Closing the window in the middle of a script, or the start-up benchmark, ends the run there.
  s.shell->setExitHandler([&s](int status) {
    std::cout.flush();
    s.teardown();
    std::_Exit(status);
  });
  s.shell->setScriptPlayerInput(options.playerInput);
  s.shell->start();
  int status = 0;
  if (scripted) {
    gumdrop::script::ScriptRunner runner(*s.shell, std::cout, std::cerr);
    if (scriptFile.is_open())
      status = runner.run(scriptFile, *options.script);
    else
      status = runner.run(std::cin);
  } else {
    s.shell->runInteractive();
  }
  s.teardown();
  return status;
}
