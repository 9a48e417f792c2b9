/*
 * Looks up a flavor's tint in a fixed table and converts it to floats for particles, with both
 * forms sharing one range check.
 */
#include "common/FlavorColors.h"

#include <gd/base/Log.h>

namespace gumdrop {
namespace {

constexpr gd::Color3B kFlavors[kFlavorCount] = {
    {233, 0, 88},   {255, 255, 0},  {144, 252, 0},   {31, 176, 255},  {173, 42, 223},
    {255, 91, 133}, {255, 119, 0},  {255, 0, 0},     {251, 251, 230}, {214, 232, 0},
    {60, 32, 32},   {210, 40, 144}, {255, 175, 110}, {45, 212, 0},    {111, 51, 0},
    {255, 78, 0},   {255, 212, 0},  {199, 131, 13},  {255, 212, 0},
};

}  // namespace

// Flavors count from 1 and the array from 0, so flavor 19 reads entry 18.
gd::Color3B flavorColor(int flavor) {
  if (flavor < 1 || flavor > kFlavorCount) {
    gd::log("flavor %i is outside 1 to %i: using the colour of flavor 1", flavor, kFlavorCount);
    return kFlavors[0];
  }
  return kFlavors[flavor - 1];
}

gd::Color4F flavorParticleColor(int flavor) {
  // Flavor 1, {233, 0, 88}, becomes about {0.914, 0, 0.345, 1}.
  gd::Color3B c = flavorColor(flavor);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

}  // namespace gumdrop
