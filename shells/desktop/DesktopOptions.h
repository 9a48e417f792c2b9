// The desktop game's command line: window size, full screen, settings and package folders,
// random seed, an optional driver script and whether the player's input reaches a scripted game,
// verbosity, whether Back on the title quits, and the requests for help and version. parse()
// never exits: it returns an error text that the caller prints with the usage before exiting
// with status 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gumdrop::desktop {

struct DesktopOptions {
  int width = 0, height = 0;  // points; 0 = fit a 2:3 window to the display
  bool fullscreen = false;
  std::filesystem::path dataDir;    // empty = the user's data folder
  std::filesystem::path assetsDir;  // empty = assets/ next to the executable
  std::optional<uint64_t> seed;     // empty = seeded by the operating system
  std::optional<std::string> script;
  // With a script: the mouse, fingers and the Back key reach the game too, so a test can play
  // with real input and query the game through the script (fed by a pipe, say).
  bool playerInput = false;
  bool verbose = false;  // the screens' trace lines on standard error too
  // A child's own device: Back on the title stays there; only the window's close button quits.
  bool noQuit = false;
  bool help = false;     // print usage() and exit 0
  bool version = false;  // print "gumdrop X.Y.Z" and exit 0
  // The game's language (empty: the stored choice, then the locale); --no-voice turns the
  // spoken captions off.
  std::string language;
  bool noVoice = false;

  // Returns the error message, or nothing when the arguments are valid.
  static std::optional<std::string> parse(int argc, char** argv, DesktopOptions* out);
};

// Every option of both forms of the program, for --help and after a bad option.
const char* usage();

// The largest 2:3 portrait window of at most 640 x 960 points that fits in the given area.
void fitDefaultWindow(int availableWidth, int availableHeight, int* width, int* height);

}  // namespace gumdrop::desktop
