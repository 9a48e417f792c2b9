// Flavor badges for the two flavor choosers, and the flying fruit with its cut halves for the
// slicing scene.
#include <string>

#include "art/Catalog.h"
#include "art/Fruit.h"

namespace bake {

// Registers the flavor pictures with the catalog and holds the color table behind the badges.
// flavorColor maps 1 to 19 onto table rows 0 to 18, and a number outside that range gets flavor
// 1's color. addFruitArt hands the catalog one painter per picture, each capturing its flavor
// number by value.
Color flavorColor(int flavor) {
  static const int table[19][3] = {{233, 0, 88},    {255, 255, 0},  {144, 252, 0}, {31, 176, 255},
                                   {173, 42, 223},  {255, 91, 133}, {255, 119, 0}, {255, 0, 0},
                                   {251, 251, 230}, {214, 232, 0},  {60, 32, 32},  {210, 40, 144},
                                   {255, 175, 110}, {45, 212, 0},   {111, 51, 0},  {255, 78, 0},
                                   {255, 212, 0},   {199, 131, 13}, {255, 212, 0}};
  const int* t = table[(flavor >= 1 && flavor <= 19 ? flavor : 1) - 1];
  return Color::rgb(t[0], t[1], t[2]);
}

void addFruitArt(Catalog& k) {
  for (int n = 1; n <= 19; ++n) {
    k.frame(kAtlasFront, "f" + std::to_string(n) + ".png", 180, 180, [n](Canvas& c) {
      Color col = flavorColor(n);
      // The shadow disc sits 4 right of and 6 below the badge and is drawn first, so only a
      // crescent shows.
      c.circle(92, 94, 82);
      c.fill(Color{0.2, 0.05, 0.2, 0.25});
      cairo_new_path(c.cr());
      c.circle(88, 88, 82);
      c.cartoonRound(col.mix(kWhite, 0.15), 6);
      c.circle(88, 88, 68);
      c.fill(Color{1, 1, 1, 0.85});
      c.outline(4, col.darker(0.2));
      cairo_new_path(c.cr());
      drawFlavorIcon(c, n, 88, 90, 110);
    });
  }
  // Only these eight flavors get the large icon and the cut half, always as a pair.
  for (int n : {1, 3, 4, 5, 6, 7, 14, 19}) {
    k.frame(kAtlasKitchen, "fr" + std::to_string(n) + ".png", 170, 170,
            [n](Canvas& c) { drawFlavorIcon(c, n, 85, 88, 160); });
    k.frame(kAtlasKitchen, "frc" + std::to_string(n) + ".png", 150, 110,
            [n](Canvas& c) { drawFruitHalf(c, n, 75, 62, 140); });
  }
}

}  // namespace bake
