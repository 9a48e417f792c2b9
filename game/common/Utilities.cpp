#include "common/Utilities.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/storage/SettingsStore.h>

#include <algorithm>

#include "common/SettingsKeys.h"

namespace gumdrop {

void Utilities::initUtilities() {
  gd::settings().setInt(keys::adHeight, 0);
}

// The fit is worked out in pixels; innerLayer lives in points, hence the division by csf, which
// keeps the design area inside the window whatever the content scale factor.
float Utilities::scaleFor(gd::Size window, float csf) {
  float rx = window.width * csf / designWidth;
  float ry = window.height * csf / designHeight;
  return (rx > ry ? ry : rx) / csf;
}

gd::Vec2 Utilities::positionFor(gd::Size window, float csf) {
  float rx = window.width * csf / designWidth;
  float ry = window.height * csf / designHeight;
  if (rx > ry) return {(window.width * csf - designWidth * ry) / 2 / csf, 0};
  return {0, (window.height * csf - designHeight * rx) / 2 / csf};
}

float Utilities::getScaleNeededForInnerLayer() {
  return scaleFor(gd::director().winSize(), gd::director().contentScaleFactor());
}

gd::Vec2 Utilities::getLayerPositionForInnerLayer() {
  return positionFor(gd::director().winSize(), gd::director().contentScaleFactor());
}

std::string Utilities::append(const char* a, int n, const char* b) {
  std::string out = a ? a : "";
  out += std::to_string(n);
  if (b) out += b;
  return out;
}

void Utilities::openURL(const char* url) {
  gd::Platform* platform = gd::context().platform;
  if (!platform || !url) return;
  platform->openURL(url);
}

int Utilities::bannerHeight() {
  return std::clamp(gd::settings().getInt(keys::adHeight), 0, maxBannerHeight);
}

}  // namespace gumdrop
