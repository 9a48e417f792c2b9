// Shared fixture of the package checks: the built package opened with the engine's asset
// loader, its four atlases in the sprite-frame cache, and the list of names the game uses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gd/assets/Assets.h"

struct PackageName {
  std::string kind;  // file, frame, atlas, particle, sound, font
  std::string name;
};

// names.txt, without comments and blank lines.
std::vector<PackageName> packageNames();

// The package with every atlas loaded; shared by all tests of the program.
gd::Assets& package();

// The frame's picture as the sprite shows it: trimmed texels put back into the untrimmed
// size, unturned, rows top-down, premultiplied 0xAARRGGBB.
struct FramePixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
FramePixels framePixels(const std::string& frameName);
