#include "Command.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "gd/storage/SettingsStore.h"

namespace gumdrop::script {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !isSpace(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Commands whose words after the name are one argument, spaces included (selectors, files).
struct Shape {
  Op op;
  int numbers;          // how many numeric words follow
  bool restOfLine;      // the words after the name are one text argument
  bool finger = false;  // a finger id may follow the numbers
};

const std::map<std::string_view, Shape>& shapes() {
  static const std::map<std::string_view, Shape> table = {
      {"frames", {Op::Frames, 1, false}},
      {"wait", {Op::Wait, 1, false}},
      {"down", {Op::Down, 2, false, true}},
      {"move", {Op::Move, 2, false, true}},
      {"up", {Op::Up, 2, false, true}},
      {"cancel", {Op::Cancel, 2, false, true}},
      {"ddown", {Op::DesignDown, 2, false, true}},
      {"dmove", {Op::DesignMove, 2, false, true}},
      {"dup", {Op::DesignUp, 2, false, true}},
      {"dcancel", {Op::DesignCancel, 2, false, true}},
      {"tap", {Op::Tap, 2, false}},
      {"dtap", {Op::DesignTap, 2, false}},
      {"drag", {Op::Drag, 5, false}},
      {"tapnode", {Op::TapNode, 0, true}},
      {"downnode", {Op::DownNode, 0, true}},
      {"upnode", {Op::UpNode, 0, true}},
      {"start", {Op::Start, 0, true}},
      {"back", {Op::Back, 0, false}},
      {"background", {Op::Background, 0, false}},
      {"foreground", {Op::Foreground, 0, false}},
      {"surface", {Op::Surface, 0, false}},
      {"set", {Op::SetInt, 0, false}},
      {"hold", {Op::Hold, 1, false}},
      {"quit", {Op::Quit, 0, false}},
      {"monkey", {Op::Monkey, 1, false}},
      {"include", {Op::Include, 0, true}},
      {"scene", {Op::Scene, 0, false}},
      {"tree", {Op::Tree, 0, false}},
      {"find", {Op::Find, 0, true}},
      {"held", {Op::Held, 0, true}},
      {"settings", {Op::Settings, 0, false}},
      {"sounds", {Op::Sounds, 0, false}},
      {"log", {Op::Log, 0, false}},
      {"links", {Op::Links, 0, false}},
      {"shot", {Op::Shot, 0, true}},
      {"pixel", {Op::Pixel, 2, false}},
      {"dpixel", {Op::DesignPixel, 2, false}},
      {"rtpixel", {Op::RenderTexturePixel, 2, true}},
  };
  return table;
}

long parseCount(std::string_view word, const char* what) {
  double v = parseNumber(word);
  if (v < 0 || v != std::floor(v) || v > std::numeric_limits<int>::max())
    throw ScriptError(std::string(what) + " must be a whole number of at least 0, not '" + std::string(word) +
                      "'");
  return static_cast<long>(v);
}

double parseSeconds(std::string_view word) {
  double v = parseNumber(word);
  if (v < 0 || v * 60 > std::numeric_limits<int>::max())
    throw ScriptError("seconds must be a number of at least 0, not '" + std::string(word) + "'");
  return v;
}

// set KEY string VALUE: VALUE is the rest of the line, inner blanks included (a # still starts a
// comment), and may be empty.
void parseSet(std::string_view line, const std::vector<std::string_view>& words, Command& c) {
  const char* usage = "usage: set KEY int N, set KEY bool true|false, or set KEY string VALUE";
  if (words.size() < 3 || (words[2] != "string" && words.size() != 4)) throw ScriptError(usage);
  c.text = std::string(words[1]);
  if (!gd::SettingsStore::isValidKey(c.text))
    throw ScriptError("'" + c.text + "' cannot be a settings key (letters, digits, _ . - only)");
  if (words[2] == "int") {
    int32_t v = 0;
    auto [end, ec] = std::from_chars(words[3].data(), words[3].data() + words[3].size(), v);
    if (ec != std::errc() || end != words[3].data() + words[3].size())
      throw ScriptError("bad number '" + std::string(words[3]) + "': set KEY int needs a 32-bit integer");
    c.op = Op::SetInt;
    c.intValue = v;
  } else if (words[2] == "bool") {
    if (words[3] != "true" && words[3] != "false")
      throw ScriptError("set KEY bool takes true or false, not '" + std::string(words[3]) + "'");
    c.op = Op::SetBool;
    c.boolValue = words[3] == "true";
  } else if (words[2] == "string") {
    std::string_view rest = line.substr(static_cast<size_t>(words[2].data() + words[2].size() - line.data()));
    c.stringValue = std::string(trim(rest));
    if (!gd::SettingsStore::isValidString(c.stringValue))
      throw ScriptError("set KEY string takes UTF-8 text of at most " +
                        std::to_string(gd::SettingsStore::kMaxStringSize) + " bytes");
    c.op = Op::SetString;
  } else {
    throw ScriptError("set KEY takes the type int, bool or string, not '" + std::string(words[2]) + "'");
  }
}

// monkey N [SEED]: the seed is any 64-bit whole number, so it is read as one, not as a double.
void parseMonkey(const std::vector<std::string_view>& words, Command& c) {
  if (words.size() != 2 && words.size() != 3) throw ScriptError("usage: monkey EVENTS [SEED]");
  c.count = parseCount(words[1], "the number of monkey events");
  if (words.size() == 3) {
    auto [end, ec] = std::from_chars(words[2].data(), words[2].data() + words[2].size(), c.seed);
    if (ec != std::errc() || end != words[2].data() + words[2].size())
      throw ScriptError("the monkey's seed must be a whole number of at least 0, not '" +
                        std::string(words[2]) + "'");
  }
}

}  // namespace

double parseNumber(std::string_view word) {
  // from_chars also reads "inf" and "nan", which are no coordinates.
  std::string_view digits = word;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
    throw ScriptError("bad number '" + std::string(word) + "'");
  double v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v))
    throw ScriptError("bad number '" + std::string(word) + "'");
  return word.front() == '-' ? -v : v;
}

bool Command::isQuery() const { return op >= Op::Scene; }

std::optional<Command> parseLine(std::string_view line) {
  if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  line = trim(line);
  std::vector<std::string_view> words = splitWords(line);
  if (words.empty()) return std::nullopt;

  auto it = shapes().find(words[0]);
  if (it == shapes().end()) throw ScriptError("unknown command '" + std::string(words[0]) + "'");
  const Shape& shape = it->second;
  Command c;
  c.op = shape.op;
  std::string name(words[0]);

  if (c.op == Op::SetInt) {
    parseSet(line, words, c);
    return c;
  }
  if (c.op == Op::Monkey) {
    parseMonkey(words, c);
    return c;
  }

  if (shape.restOfLine) {
    if (words.size() < static_cast<size_t>(2 + shape.numbers))
      throw ScriptError(name +
                        (c.op == Op::Shot || c.op == Op::Include ? " needs a file name"
                         : c.op == Op::Start                     ? " needs a scene name"
                                                                 : " needs a selector") +
                        (shape.numbers ? " and x y" : ""));
    std::string_view rest = trim(line.substr(words[0].size()));
    for (int i = 0; i < shape.numbers; ++i) {
      std::string_view word = words[words.size() - shape.numbers + i];
      c.numbers.push_back(parseNumber(word));
    }
    if (shape.numbers) rest = trim(rest.substr(0, words[words.size() - shape.numbers].data() - rest.data()));
    c.text = std::string(rest);
    return c;
  }

  if (shape.finger && words.size() == static_cast<size_t>(2 + shape.numbers)) {
    c.finger = static_cast<int>(parseCount(words.back(), "the finger id"));
    words.pop_back();
  }
  if (words.size() != static_cast<size_t>(1 + shape.numbers)) {
    std::string expected = shape.numbers == 0   ? "no arguments"
                           : shape.numbers == 1 ? "1 number"
                                                : std::to_string(shape.numbers) + " numbers";
    if (shape.finger) expected += " and an optional finger id";
    throw ScriptError(name + " takes " + expected + ", got " + std::to_string(words.size() - 1) + " words");
  }
  for (size_t i = 1; i < words.size(); ++i) {
    if (c.op == Op::Frames) {
      c.count = parseCount(words[i], "the number of frames");
    } else if (c.op == Op::Drag && i == 5) {
      c.count = parseCount(words[i], "the number of drag steps");
    } else if (c.op == Op::Wait || c.op == Op::Hold) {
      c.numbers.push_back(parseSeconds(words[i]));
    } else {
      c.numbers.push_back(parseNumber(words[i]));
    }
  }
  if (c.op == Op::Wait) c.count = std::lround(c.numbers[0] * 60);
  return c;
}

}  // namespace gumdrop::script
