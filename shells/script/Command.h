// One line of a driver script, checked and decoded: its operation and its arguments. parseLine
// throws ScriptError for anything the runner could not carry out as written (an unknown
// command, a wrong number of words, a word that is not a number where one is needed).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gumdrop::script {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Op {
  Frames,
  Wait,
  Down,
  Move,
  Up,
  Cancel,
  DesignDown,
  DesignMove,
  DesignUp,
  DesignCancel,
  Tap,
  DesignTap,
  Drag,
  TapNode,
  DownNode,
  UpNode,
  Start,
  Back,
  Background,
  Foreground,
  Surface,
  SetInt,
  SetBool,
  SetString,
  Hold,
  Quit,
  Monkey,
  Include,
  Scene,
  Tree,
  Find,
  Held,
  Settings,
  Sounds,
  Log,
  Links,
  Shot,
  Pixel,
  DesignPixel,
  RenderTexturePixel,
};

struct Command {
  Op op = Op::Quit;
  std::vector<double> numbers;  // coordinates or seconds, in script order
  long count = 0;               // frames N, drag N, frames of wait S
  int finger = 0;               // the finger of a touch command
  std::string text;             // selector, key, or file name (shot, include)
  std::string stringValue;      // set KEY string VALUE
  int32_t intValue = 0;
  bool boolValue = false;
  uint64_t seed = 1;  // monkey

  bool isQuery() const;
};

// std::nullopt for a blank or comment-only line.
std::optional<Command> parseLine(std::string_view line);

// A number as the protocol writes it: an integer or a decimal; throws ScriptError otherwise.
double parseNumber(std::string_view word);

}  // namespace gumdrop::script
