// The design space of every screen and its fit to the window, small text helpers that build
// asset names from numbers, and opening a link through the platform shell.
//
// Every screen is laid out in 640 x 960 design points inside one container, innerLayer, which
// is scaled by getScaleNeededForInnerLayer() and placed at getLayerPositionForInnerLayer(), so
// the whole design area is visible, centred and as large as possible on any window.
#pragma once

#include <gd/base/Geometry.h>

#include <string>

namespace gumdrop {

class Utilities {
 public:
  Utilities() = delete;

  static constexpr float designWidth = 640.0f;
  static constexpr float designHeight = 960.0f;

  // Start-up: resets the banner height to 0.
  static void initUtilities();

  // The fit for the engine's current window size and content scale factor.
  static float getScaleNeededForInnerLayer();
  static gd::Vec2 getLayerPositionForInnerLayer();
  // The same fit for any window (points) and content scale factor.
  static float scaleFor(gd::Size window, float csf);
  static gd::Vec2 positionFor(gd::Size window, float csf);

  // "g", 3, "-s.png" -> "g3-s.png"
  static std::string append(const char* a, int n, const char* b);

  // The outcome is not reported; without a platform nothing happens.
  static void openURL(const char* url);

  // The height of the shell's banner strip, adHeight, in design points, taken at the nearest end
  // of 0 to maxBannerHeight; every screen that makes room for the banner reads it here. A
  // taller strip would push the lowest row of the flavor choosers out of a 2:3 window.
  static constexpr int maxBannerHeight = 120;
  static int bannerHeight();
};

}  // namespace gumdrop
