// The platform of the headless shell: log lines go to standard error and into the shell's
// record for the `log` query, links are only recorded, the clock counts frames (1/60 s each)
// and the random source is seeded, so the same script and seed run the same way every time.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "gd/platform/Platform.h"
#include "shells/script/ShellRecord.h"

namespace gumdrop::headless {

class HeadlessPlatform : public gd::Platform {
 public:
  HeadlessPlatform(uint64_t seed, std::ostream& err) : random_(seed), err_(err) {}

  void log(std::string_view line) override;
  void openURL(const std::string& url) override;
  double now() override;
  uint32_t random() override { return random_.next(); }

  script::ShellRecord& record() { return record_; }

 private:
  gd::SeededRandom random_;
  std::ostream& err_;
  script::ShellRecord record_;
};

}  // namespace gumdrop::headless
