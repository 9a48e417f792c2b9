#include "WebPlatform.h"

#include <emscripten.h>

#include <string>

#include "WebBridge.h"

namespace gumdrop::web {

void WebPlatform::log(std::string_view line) {
  std::string text(line);
  gd_page_log(text.c_str());
  if (keepRecord_) record_.addLog(line);
}

void WebPlatform::trace(std::string_view line) {
  if (keepRecord_) record_.addLog(line);
}

void WebPlatform::openURL(const std::string& url) {
  if (keepRecord_) record_.addLink(url);
  gd_page_open_link(url.c_str());
}

void WebPlatform::keepPicture(const std::vector<unsigned char>& png) {
  gd_page_offer_picture(png.data(), static_cast<int>(png.size()));
}

double WebPlatform::now() { return emscripten_get_now() / 1000.0; }

}  // namespace gumdrop::web
