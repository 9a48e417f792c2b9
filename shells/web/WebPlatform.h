// The browser's platform services: log lines to the console, links to a new tab (the page
// opens only http and https links, with no opener) and the page's monotonic clock. Trace lines
// stay off the console. With the page's test hook on, log and trace lines and links are also
// kept for its queries.
#pragma once

#include "gd/platform/Platform.h"
#include "shells/script/ShellRecord.h"

namespace gumdrop::web {

class WebPlatform : public gd::Platform {
 public:
  explicit WebPlatform(bool keepRecord) : keepRecord_(keepRecord) {}

  void log(std::string_view line) override;
  void trace(std::string_view line) override;
  void openURL(const std::string& url) override;
  double now() override;
  // The finished candy is offered through a "Save the candy" link beside the canvas.
  bool keepsPictures() const override { return true; }
  void keepPicture(const std::vector<unsigned char>& png) override;

  script::ShellRecord& record() { return record_; }

 private:
  script::ShellRecord record_;
  bool keepRecord_;
};

}  // namespace gumdrop::web
