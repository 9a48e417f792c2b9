// The driver's script parser: every line is a command or a ScriptError, never anything else,
// and selectors behave the same way.
#include <cstdint>
#include <string_view>

#include "shells/script/Command.h"
#include "shells/script/Selector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    try {
      gumdrop::script::parseLine(line);
    } catch (const gumdrop::script::ScriptError&) {
    }
    try {
      gumdrop::script::Selector::parse(line);
    } catch (const gumdrop::script::ScriptError&) {
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return 0;
}
