/*
 * Drives a game through install, start, restart and stop around the one global engine context.
 * installed_ and started_ guard the order, so repeated install() or stop() calls do nothing. The
 * settings store, the last surface size and the live-object baseline outlast stop(), which lets
 * restart() reuse them.
 */
#include "Session.h"

#include <system_error>

#include "gd/base/RefCounted.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"

namespace gumdrop::shell {

Session::Session(SessionSetup setup, StartEntry start, StopEntry stop)
    : setup_(std::move(setup)), start_(std::move(start)), stop_(std::move(stop)) {}

Session::~Session() { stop(); }

void Session::install() {
  if (installed_) return;
  gd::Context& c = gd::context();
  // First install only: a later one keeps the open store, the baseline count and the running
  // random sequence.
  if (!settings_) {
    std::error_code ec;
    std::filesystem::create_directories(setup_.dataDir, ec);
    settings_ = std::make_unique<gd::SettingsStore>(setup_.dataDir / "settings.txt");
    liveBeforeStart_ = gd::RefCounted::liveObjects();
    c.random.reseed(setup_.seed);
  }
  c.platform = setup_.platform;
  c.audio = setup_.audio;
  c.settings = settings_.get();
  c.init();
  c.assets->setRoot(setup_.packageDir);
  c.languageOption = languageOption_;
  c.systemLanguages = systemLanguages_;
  gd::director().setContentScaleFactor(setup_.csf);
  installed_ = true;
}

void Session::setLanguages(std::string option, std::vector<std::string> system) {
  languageOption_ = std::move(option);
  systemLanguages_ = std::move(system);
}

void Session::setAudio(gd::AudioEngine* audio) {
  // Kept in setup_ too, so the install() of a restart picks up the same engine.
  setup_.audio = audio;
  if (installed_) gd::context().audio = audio;
}

void Session::start(int pixelsWide, int pixelsHigh) {
  width_ = pixelsWide;
  height_ = pixelsHigh;
  install();
  startGame();
}

void Session::startGame() {
  // A size no frame buffer can have is the start entry's to report.
  constexpr int kMax = gd::Director::kMaxFrameSide;
  if (width_ >= 1 && height_ >= 1 && width_ <= kMax && height_ <= kMax) gd::director().setFrameSize(width_, height_);
  if (start_) start_(width_, height_);
  started_ = true;
  settings_->setBool("retina", setup_.csf == 2);
  // Written only when the key is absent, so a stored false survives later starts.
  if (setup_.parentalGate && !settings_->values().count("parental_gate")) settings_->setBool("parental_gate", true);
  settings_->flush();
}

void Session::surfaceCreated(int pixelsWide, int pixelsHigh) {
  if (!started_) {
    start(pixelsWide, pixelsHigh);
    return;
  }
  width_ = pixelsWide;
  height_ = pixelsHigh;
  if (gd::director().isEnded() && canRestart()) {
    restart();
    return;
  }
  if (start_) start_(width_, height_);
}

long Session::restart() {
  if (!stop_ || width_ < 1) return -1;
  if (installed_) {
    // Copied out before stop() shuts the context down and put back after, since install() does not
    // reseed here.
    gd::SeededRandom random = gd::context().random;
    stop();
    gd::context().random = random;
  }
  // Counted before the new game creates anything: a baseline of 10 with 13 alive now returns 3.
  long left = gd::RefCounted::liveObjects() - liveBeforeStart_;
  install();
  startGame();
  return left;
}

void Session::stop() {
  if (!installed_) return;
  // Flushed while the context still holds its services; they are detached only after shutdown and
  // stop_ have run.
  settings_->flush();
  gd::Context& c = gd::context();
  c.shutdown();
  if (stop_) stop_();
  c.platform = nullptr;
  c.audio = nullptr;
  c.settings = nullptr;
  installed_ = false;
  started_ = false;
}

}  // namespace gumdrop::shell
