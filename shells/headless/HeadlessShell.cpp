/*
 * Checks the options and folders, builds the shell around a session and lets a script runner drive
 * it. headlessMain() settles everything that can fail on bad input before it constructs the shell,
 * so the game does not start for a wrong folder or script name. From then on the runner calls back
 * into the shell, for instance for frames.
 */
#include "HeadlessShell.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>

#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "shells/script/ScriptRunner.h"
#include "shells/script/ShellPaths.h"

namespace gumdrop::headless {

namespace {

constexpr float kFrameSeconds = 1.0f / 60;

}  // namespace

// The session gets pointers to platform_ and audio_, so both must stay declared before session_:
// they are then built earlier and destroyed later.
HeadlessShell::HeadlessShell(const HeadlessOptions& options, StartEntry start, std::ostream& err,
                             StopEntry stop)
    : options_(options),
      platform_(err),
      session_({&platform_, &audio_, options.data,
                options.assets.empty() ? script::defaultAssetsDir() : options.assets, options.seed, options.csf},
               std::move(start), std::move(stop)) {
  if (options.keepCandies) platform_.setPictureDir(options.data / "candies");
  // The source can be asked before a director exists, and then answers 0.
  audio_.setFrameSource([] { return gd::context().director ? gd::director().frameCount() : 0L; });
  session_.setLanguages(options.language, {});
}

void HeadlessShell::runFrame() { gd::director().mainLoop(kFrameSeconds); }

void HeadlessShell::recreateSurface() { session_.surfaceCreated(options_.pixelsWide(), options_.pixelsHigh()); }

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

  // The default must be filled in before the shell is built, since its constructor derives the
  // candies folder from this path.
  if (options.data.empty()) options.data = script::defaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(options.data, ec);
  // The test is whether the folder exists now, not what create_directories reported, so one that
  // was already there is fine.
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
    // Some platforms let a stream open a directory and fail only on reading, so directories are
    // ruled out first.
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
  // The runner gets the script's path only when it came from a file; for standard input the path
  // is empty.
  return runner.run(*script,
                    file.is_open() ? std::filesystem::path(options.script) : std::filesystem::path());
}

}  // namespace gumdrop::headless
