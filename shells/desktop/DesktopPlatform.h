// The desktop's platform services: diagnostic lines to standard error, links to the browser,
// and a monotonic clock. Trace lines reach standard error only when verbose. With a record (a
// scripted run), every log and trace line and every link is also kept there for the script's
// queries. Kept pictures go into the player's pictures folder under Gumdrop/.
#pragma once

#include <chrono>
#include <cstdint>

#include "LinkOpener.h"
#include "gd/platform/Platform.h"
#include "shells/script/ShellRecord.h"

namespace gumdrop::desktop {

class DesktopPlatform : public gd::Platform {
 public:
  explicit DesktopPlatform(script::ShellRecord* record = nullptr) : record_(record) {}

  void log(std::string_view line) override;
  void trace(std::string_view line) override;
  void openURL(const std::string& url) override;
  double now() override;
  // The finished candy goes into the player's pictures folder.
  bool keepsPictures() const override { return true; }
  void keepPicture(const std::vector<unsigned char>& png) override;

  LinkOpener& links() { return links_; }
  void setVerbose(bool on) { verbose_ = on; }

  // A seed from the operating system, for runs without --seed.
  static uint64_t systemSeed();

 private:
  script::ShellRecord* record_;
  LinkOpener links_;
  bool verbose_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace gumdrop::desktop
