#include "DesktopOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace gumdrop::desktop {
namespace {

bool parseInt(const std::string& s, long long lo, long long hi, long long* out) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool parseSize(const std::string& s, int* w, int* h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!parseInt(s.substr(0, x), 1, 16384, &a) || !parseInt(s.substr(x + 1), 1, 16384, &b)) return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

}  // namespace

const char* usage() {
  return "usage: gumdrop [--size WxH] [--fullscreen] [--data DIR] [--assets DIR] [--seed N]\n"
         "               [--lang CODE] [--no-voice] [--script FILE [--player-input]] [--verbose]\n"
         "               [--no-quit]\n"
         "       gumdrop --headless [--size WxH] [--csf F] [--data DIR] [--assets DIR] [--seed N]\n"
         "               [--lang CODE] [--script FILE] [--keep-candies]\n"
         "       gumdrop --help | --version\n"
         "\n"
         "  --size WxH      window size in points (default: a 2:3 window that fits the display)\n"
         "  --fullscreen    fill the display, letterboxed\n"
         "  --data DIR      where settings are kept (default $XDG_DATA_HOME/gumdrop)\n"
         "  --assets DIR    the game's package (default: the installed one beside the program)\n"
         "  --seed N        seed of the game's random source\n"
         "  --lang CODE     the game's language: en es fr de it pt nl pl ru (default: the stored\n"
         "                  choice, then the locale, then English)\n"
         "  --no-voice      the captions are not spoken\n"
         "  --script FILE   run a driver script; - reads standard input\n"
         "  --player-input  with --script: the mouse, fingers and Back key reach the game too\n"
         "  --verbose       print the screens' trace lines, not only warnings and errors\n"
         "  --no-quit       Back on the title screen stays there; close the window to quit\n"
         "  --headless      no window, no sound: run a script frame by frame, answers as JSON lines\n"
         "  --csf F         with --headless: pixels per point (at most 8)\n"
         "  --keep-candies  with --headless: Done also writes the candy into candies/ of the data folder\n"
         "  --help          print this and exit\n"
         "  --version       print the version and exit\n";
}

std::optional<std::string> DesktopOptions::parse(int argc, char** argv, DesktopOptions* out) {
  DesktopOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--no-quit") {
      o.noQuit = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--player-input") {
      o.playerInput = true;
    } else if (arg == "--no-voice") {
      o.noVoice = true;
    } else if (arg == "--size" || arg == "--data" || arg == "--assets" || arg == "--seed" ||
               arg == "--script" || arg == "--lang") {
      if (!value(&v)) return arg + " needs a value";
      if (arg == "--size") {
        if (!parseSize(v, &o.width, &o.height))
          return "--size wants WIDTHxHEIGHT in points (1 to 16384 each), not '" + v + "'";
      } else if (arg == "--data" || arg == "--assets") {
        if (v.empty()) return arg + " needs a folder";
        (arg == "--data" ? o.dataDir : o.assetsDir) = v;
      } else if (arg == "--seed") {
        long long seed = 0;
        if (!parseInt(v, 0, std::numeric_limits<long long>::max(), &seed))
          return "--seed wants a non-negative integer, not '" + v + "'";
        o.seed = static_cast<uint64_t>(seed);
      } else if (arg == "--lang") {
        if (v.empty()) return "--lang needs a language code, for example de";
        o.language = v;
      } else {
        if (v.empty()) return "--script needs a file name or -";
        o.script = v;
      }
    } else if (arg == "--csf") {
      return "--csf is only accepted with --headless; the desktop takes the screen's scale";
    } else {
      return "unknown option '" + arg + "'";
    }
  }
  if (o.playerInput && !o.script) return "--player-input goes with --script";
  *out = std::move(o);
  return std::nullopt;
}

void fitDefaultWindow(int availableWidth, int availableHeight, int* width, int* height) {
  // Whole multiples of 2 x 3 points, so the shape is exactly 2:3.
  int units = std::min(960, availableHeight) / 3;
  if (units * 2 > availableWidth) units = availableWidth / 2;
  int w = units * 2, h = units * 3;
  *width = std::max(w, 2);
  *height = std::max(h, 3);
}

}  // namespace gumdrop::desktop
