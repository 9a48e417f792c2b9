#include "gd/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "gd/runtime/Context.h"

namespace gd {
namespace {

void emit(std::string_view line, bool isTrace) {
  if (Platform* p = context().platform) {
    if (isTrace)
      p->trace(line);
    else
      p->log(line);
    return;
  }
  // Without a platform (a unit test, a tool) only warnings reach standard error.
  if (!isTrace) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

void emitFormatted(bool isTrace, const char* format, va_list args) {
  char small[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  if (n < 0) {
    va_end(copy);
    emit(format, isTrace);
    return;
  }
  if (size_t(n) < sizeof small) {
    va_end(copy);
    emit(std::string_view(small, size_t(n)), isTrace);
    return;
  }
  std::string big(size_t(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, copy);
  va_end(copy);
  big.resize(size_t(n));
  emit(big, isTrace);
}

}  // namespace

void logLine(std::string_view line) { emit(line, false); }

void traceLine(std::string_view line) { emit(line, true); }

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emitFormatted(false, format, args);
  va_end(args);
}

void trace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emitFormatted(true, format, args);
  va_end(args);
}

}  // namespace gd
