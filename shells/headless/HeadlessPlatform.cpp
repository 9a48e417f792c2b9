/*
 * Serves the engine's log, link and clock calls from a record and the frame count.
 */
#include "HeadlessPlatform.h"

#include <ostream>

#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"

namespace gumdrop::headless {

void HeadlessPlatform::log(std::string_view line) {
  err_ << line << '\n';
  record_.addLog(line);
}

void HeadlessPlatform::openURL(const std::string& url) { record_.addLink(url); }

double HeadlessPlatform::now() {
  // No director, no frames: the clock reads 0.
  if (!gd::context().director) return 0;
  return static_cast<double>(gd::director().frameCount()) / 60.0;
}

}  // namespace gumdrop::headless
