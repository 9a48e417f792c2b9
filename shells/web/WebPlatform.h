// The browser's platform services: log lines to the console, links to a new tab (the page
// opens only http and https links, with no opener), the page's monotonic clock and the seeded
// random source. Trace lines stay off the console. With the page's test hook on, log and trace
// lines and links are also kept for its queries.
#pragma once

#include <cstdint>

#include "gd/platform/Platform.h"
#include "shells/script/ShellRecord.h"

namespace gumdrop::web {

class WebPlatform : public gd::Platform {
 public:
  WebPlatform(uint64_t seed, bool keepRecord) : random_(seed), keepRecord_(keepRecord) {}

  void log(std::string_view line) override;
  void trace(std::string_view line) override;
  void openURL(const std::string& url) override;
  double now() override;
  uint32_t random() override { return random_.next(); }

  script::ShellRecord& record() { return record_; }

 private:
  gd::SeededRandom random_;
  script::ShellRecord record_;
  bool keepRecord_;
};

}  // namespace gumdrop::web
