// The engine's diagnostic log: one formatted line per call, sent to the platform's log sink
// (standard error when no platform is installed). log() is for warnings and errors, which
// every shell shows; trace() is for the lines the screens write as they go, kept for the
// driver's `log` query and shown only where a shell is asked to be verbose.
#pragma once

#include <string_view>

namespace gd {

// printf-style; the line must not end with a newline.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceLine(std::string_view line);

}  // namespace gd
