#include "gd/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "gd/runtime/Context.h"

namespace gd {

void logLine(std::string_view line) {
  if (Platform* p = context().platform) {
    p->log(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

void log(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(copy);
    logLine(format);
    return;
  }
  if (size_t(n) < sizeof small) {
    va_end(copy);
    logLine(std::string_view(small, size_t(n)));
    return;
  }
  std::string big(size_t(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, copy);
  va_end(copy);
  big.resize(size_t(n));
  logLine(big);
}

}  // namespace gd
