/*
 * Sends log lines to both the stream and the record, stores links and pictures, and derives the
 * time from the director's frame count.
 */
#include "HeadlessPlatform.h"

#include <ostream>

#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "shells/script/PictureFolder.h"

namespace gumdrop::headless {

void HeadlessPlatform::log(std::string_view line) {
  err_ << line << '\n';
  record_.addLog(line);
}

void HeadlessPlatform::openURL(const std::string& url) { record_.addLink(url); }

void HeadlessPlatform::keepPicture(const std::vector<unsigned char>& png) {
  if (pictureDir_.empty()) return;
  std::string error;
  // An empty result from the script helper means failure, which is logged without stopping the
  // game.
  if (script::keepPicture(pictureDir_, png, &error).empty()) log("candy picture: " + error + "; the game goes on");
}

double HeadlessPlatform::now() {
  // Before a director exists the time is 0; after 90 frames it is 1.5.
  if (!gd::context().director) return 0;
  return static_cast<double>(gd::director().frameCount()) / 60.0;
}

}  // namespace gumdrop::headless
