/*
 * Turns the argument words into a HeadlessOptions in one pass from left to right. Each word is
 * split at '=' or paired with the word after it, then checked by a strict number parser or an
 * emptiness test. The first bad option ends the pass with a message, and values stored before it
 * stay in the result. The window size in pixels depends on two options, so it is checked after the
 * pass.
 */
#include "HeadlessOptions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "gd/runtime/Director.h"

namespace gumdrop::headless {

namespace {

constexpr int kMaxPixels = gd::Director::kMaxFrameSide;

template <class T>
bool parseWhole(std::string_view s, T& out) {
  // std::from_chars would accept a minus sign for a signed type, so signs are refused here and
  // "-5" fails for every option.
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12a" parses as 12 but stops before the 'a' and is refused.
  return ec == std::errc() && end == s.data() + s.size();
}

bool parseSize(std::string_view s, int& w, int& h) {
  // Splits at the first 'x': "640x960" gives 640 and 960, while "640x960x2" fails because "960x2"
  // is not a whole number.
  size_t x = s.find('x');
  return x != std::string_view::npos && parseWhole(s.substr(0, x), w) && parseWhole(s.substr(x + 1), h) &&
         w > 0 && h > 0;
}

bool parseFactor(std::string_view s, float& out) {
  // The first character must be a digit or a point, which keeps out signs and the words "inf" and
  // "nan" that std::from_chars reads as floats. ".5" is accepted.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) && out > 0;
}

}  // namespace

const char kHeadlessUsage[] =
    "usage: gumdrop --headless [--size WxH] [--csf F] [--data DIR] [--assets DIR] [--seed N] "
    "[--script FILE] [--lang CODE] [--keep-candies]\n";

// Halves round away from zero: 641 points at 1.5 are 961.5, so 962 pixels.
int HeadlessOptions::pixelsWide() const { return static_cast<int>(std::lround(width * double(csf))); }
int HeadlessOptions::pixelsHigh() const { return static_cast<int>(std::lround(height * double(csf))); }

bool parseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    // Only the first '=' splits, so a value may itself contain one.
    if (size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    if (name == "--help" || name == "-h") {
      // Parsing goes on after the help option, so a bad option later in the line still fails.
      out.help = true;
      continue;
    }
    // This is a plain switch: with "=value" attached it falls through and is reported as unknown.
    if (name == "--keep-candies" && !inlineValue) {
      out.keepCandies = true;
      continue;
    }
    static const std::string_view withValue[] = {"--size",   "--csf",  "--data",
                                                 "--assets", "--seed", "--script",
                                                 "--lang"};
    bool known = false;
    for (std::string_view option : withValue) known = known || name == option;
    if (!known) {
      error = "unknown option '" + args[i] + "'";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      // Advancing i keeps the loop from reading the value as an option. The word is taken as it
      // is, even if it starts with dashes.
      value = args[++i];
    }
    if (name == "--size") {
      if (!parseSize(value, out.width, out.height)) {
        error = "--size takes WxH in whole points, for example 640x960, not '" + value + "'";
        return false;
      }
    } else if (name == "--csf") {
      if (!parseFactor(value, out.csf)) {
        error = "--csf takes a number above 0, for example 2, not '" + value + "'";
        return false;
      }
      // The last --csf counts, so a note from an earlier one must go: after "--csf 12 --csf 2" the
      // factor is 2 and there is no note.
      out.note.clear();
      if (out.csf > kMaxCsf) {
        out.note = "--csf " + value + " is more than a screen has: " + std::to_string(int(kMaxCsf)) +
                   " pixels a point are used";
        out.csf = kMaxCsf;
      }
    } else if (name == "--data" || name == "--assets") {
      if (value.empty()) {
        error = "option " + name + " needs a folder";
        return false;
      }
      (name == "--data" ? out.data : out.assets) = value;
    } else if (name == "--seed") {
      if (!parseWhole(value, out.seed)) {
        error = "--seed takes a whole number of at least 0, not '" + value + "'";
        return false;
      }
    } else if (name == "--lang") {
      if (value.empty()) {
        error = "option --lang needs a language code, for example de";
        return false;
      }
      out.language = value;
    } else {
      // Only --script is left of the names in withValue; a name added there needs its own branch
      // above.
      if (value.empty()) {
        error = "option --script needs a file name or -";
        return false;
      }
      out.script = value;
    }
  }
  // Checked here because --size and --csf may come in either order. A small factor can round a
  // side away: 1 point at 0.4 gives 0 pixels and is refused.
  if (out.pixelsWide() < 1 || out.pixelsHigh() < 1 || out.pixelsWide() > kMaxPixels ||
      out.pixelsHigh() > kMaxPixels) {
    error = "a window of " + std::to_string(out.width) + "x" + std::to_string(out.height) +
            " points at csf " + std::to_string(out.csf) + " is not between 1 and " +
            std::to_string(kMaxPixels) + " pixels a side";
    return false;
  }
  return true;
}

}  // namespace gumdrop::headless
