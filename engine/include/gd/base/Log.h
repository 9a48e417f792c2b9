// The engine's diagnostic log: one formatted line per call, sent to the platform's log sink
// (standard error when no platform is installed).
#pragma once

#include <string_view>

namespace gd {

// printf-style; the line must not end with a newline.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

}  // namespace gd
