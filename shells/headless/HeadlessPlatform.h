// The platform of the headless shell: log lines go to standard error and into the shell's
// record for the `log` query, links are only recorded and the clock counts frames (1/60 s
// each), so the same script and seed run the same way every time.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "gd/platform/Platform.h"
#include "shells/script/ShellRecord.h"

namespace gumdrop::headless {

class HeadlessPlatform : public gd::Platform {
 public:
  explicit HeadlessPlatform(std::ostream& err) : err_(err) {}

  void log(std::string_view line) override;
  void openURL(const std::string& url) override;
  double now() override;
  bool keepsPictures() const override { return !pictureDir_.empty(); }
  void keepPicture(const std::vector<unsigned char>& png) override;

  // Where kept pictures go; empty (the default) keeps none.
  void setPictureDir(std::filesystem::path dir) { pictureDir_ = std::move(dir); }

  script::ShellRecord& record() { return record_; }

 private:
  std::ostream& err_;
  script::ShellRecord record_;
  std::filesystem::path pictureDir_;
};

}  // namespace gumdrop::headless
