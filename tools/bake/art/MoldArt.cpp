// The mold pictures of the fill and unmolding scenes: "g<n>.png", the candy body that the
// scenes tint and fill, and "g<n>-<n>.png", the tray drawn over it. Both are centred on the
// same design point, so the candy sits exactly in the tray's hollow.
#include <string>

#include "art/Catalog.h"
#include "art/MoldShape.h"

namespace bake {

namespace {
constexpr int kCandySize = 460;  // picture side; the fill line sweeps its full height
constexpr double kShape = 400;   // the candy's width inside it
constexpr int kTrayW = 580, kTrayH = 540;
}  // namespace

void addMoldArt(Catalog& k) {
  for (int n = 1; n <= 6; ++n) {
    std::string s = std::to_string(n);
    k.file("g" + s + ".png", kCandySize, kCandySize,
           [n](Canvas& c) { paintCandy(c, n, kCandySize / 2.0, kCandySize / 2.0, kShape); });
    k.file("g" + s + "-" + s + ".png", kTrayW, kTrayH,
           [n](Canvas& c) { paintTray(c, n, kTrayW / 2.0, kTrayH / 2.0, kTrayW, kTrayH, kShape); });
  }
}

void addChooserArt(Catalog& k) {
  for (int n = 1; n <= 6; ++n) {
    k.frame(kAtlasFront, "g" + std::to_string(n) + "-s.png", 240, 240, [n](Canvas& c) {
      // The tray with an empty-looking candy body in its hollow, as the fill scenes start.
      double f = 236.0 / kTrayW, left = 120 - kTrayW * f / 2, top = 120 - kTrayH * f / 2;
      cairo_save(c.cr());
      cairo_translate(c.cr(), left, top);
      cairo_scale(c.cr(), f, f);
      paintTray(c, n, kTrayW / 2.0, kTrayH / 2.0, kTrayW, kTrayH, kShape);
      cairo_restore(c.cr());
      Canvas body(kCandySize, kCandySize, c.font());
      paintCandy(body, n, kCandySize / 2.0, kCandySize / 2.0, kShape);
      c.drawPicture(body.finish(), 120 - kCandySize * f / 2, 120 - kCandySize * f / 2, f,
                    CAIRO_OPERATOR_DEST_OVER);
    });
  }
}

}  // namespace bake
