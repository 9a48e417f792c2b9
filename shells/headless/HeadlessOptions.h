// The command line of the headless shell (everything but --headless itself):
//   [--size WxH] [--csf F] [--data DIR] [--assets DIR] [--seed N] [--script FILE|-] [--lang CODE] [--keep-candies]
// Options take their value as the next word or after '='; a repeated option keeps the last.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gumdrop::headless {

struct HeadlessOptions {
  int width = 640, height = 960;  // window in points
  float csf = 1;                  // pixels per point, at most kMaxCsf
  std::filesystem::path data;     // empty: the user's data folder
  std::filesystem::path assets;   // empty: the package next to the executable
  uint64_t seed = 1;
  std::string script = "-";  // "-": standard input
  std::string language;      // empty: English; the machine's locale is never read here
  bool help = false;
  bool keepCandies = false;  // Done also writes the candy into data/candies/
  std::string note;  // a value that was taken in part (a --csf above kMaxCsf), for standard error

  int pixelsWide() const;
  int pixelsHigh() const;
};

// The densest screen a phone shell takes; a larger --csf is lowered to it.
constexpr float kMaxCsf = 8;

// Fills `out`; on a bad option returns false with a one-line message in `error`.
bool parseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& out, std::string& error);

extern const char kHeadlessUsage[];

}  // namespace gumdrop::headless
