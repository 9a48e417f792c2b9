#include "HeadlessShell.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>

#include "gd/assets/Assets.h"
#include "gd/base/RefCounted.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "shells/script/ScriptRunner.h"
#include "shells/script/ShellPaths.h"

namespace gumdrop::headless {

namespace {

constexpr float kFrameSeconds = 1.0f / 60;

}  // namespace

HeadlessShell::HeadlessShell(const HeadlessOptions& options, StartEntry start, std::ostream& err,
                             StopEntry stop)
    : options_(options),
      start_(std::move(start)),
      stop_(std::move(stop)),
      platform_(err),
      settings_(options.data / "settings.txt") {
  audio_.setFrameSource([] { return gd::context().director ? gd::director().frameCount() : 0L; });
}

HeadlessShell::~HeadlessShell() {
  if (!started_) return;
  settings_.flush();
  gd::Context& c = gd::context();
  c.shutdown();
  c.platform = nullptr;
  c.audio = nullptr;
  c.settings = nullptr;
}

void HeadlessShell::start() {
  gd::Context& c = gd::context();
  if (!started_) {
    liveBeforeStart_ = gd::RefCounted::liveObjects();
    c.random.reseed(options_.seed);
  }
  c.platform = &platform_;
  c.audio = &audio_;
  c.settings = &settings_;
  c.init();
  started_ = true;
  c.assets->setRoot(options_.assets.empty() ? script::defaultAssetsDir() : options_.assets);
  gd::director().setContentScaleFactor(options_.csf);
  gd::director().setFrameSize(options_.pixelsWide(), options_.pixelsHigh());
  if (start_) start_(options_.pixelsWide(), options_.pixelsHigh());
  // As a phone shell does once the game has started: the game doubles its clipping boxes
  // when one point is two pixels.
  settings_.setBool("retina", options_.csf == 2);
  settings_.flush();
}

long HeadlessShell::restartGame() {
  if (!stop_) return -1;
  if (started_) {
    settings_.flush();
    // The new game draws on from the same random sequence, so a run stays one sequence of its seed.
    gd::SeededRandom random = gd::context().random;
    gd::context().shutdown();
    gd::context().random = random;
    stop_();
  }
  long left = gd::RefCounted::liveObjects() - liveBeforeStart_;
  start();
  return left;
}

void HeadlessShell::runFrame() { gd::director().mainLoop(kFrameSeconds); }

void HeadlessShell::recreateSurface() {
  if (start_) start_(options_.pixelsWide(), options_.pixelsHigh());
}

int headlessMain(const std::vector<std::string>& args, const StartEntry& start, std::istream& in,
                 std::ostream& out, std::ostream& err, const StopEntry& stop) {
  HeadlessOptions options;
  std::string error;
  if (!parseHeadlessOptions(args, options, error)) {
    err << "gumdrop: " << error << '\n' << kHeadlessUsage;
    return 2;
  }
  if (options.help) {
    out << kHeadlessUsage;
    return 0;
  }
  if (!options.note.empty()) err << "gumdrop: " << options.note << '\n';

  if (options.data.empty()) options.data = script::defaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(options.data, ec);
  if (!std::filesystem::is_directory(options.data, ec)) {
    err << "gumdrop: cannot create the data folder " << options.data.string() << '\n';
    return 2;
  }
  if (!options.assets.empty() && !std::filesystem::is_directory(options.assets, ec)) {
    err << "gumdrop: --assets: no such folder " << options.assets.string() << '\n';
    return 2;
  }

  std::ifstream file;
  std::istream* script = &in;
  if (options.script != "-") {
    if (!std::filesystem::is_directory(options.script, ec)) file.open(options.script);
    if (!file.is_open()) {
      err << "gumdrop: cannot read the script " << options.script << '\n';
      return 2;
    }
    script = &file;
  }

  HeadlessShell shell(options, start, err, stop);
  shell.start();
  script::ScriptRunner runner(shell, out, err);
  return runner.run(*script,
                    file.is_open() ? std::filesystem::path(options.script) : std::filesystem::path());
}

}  // namespace gumdrop::headless
