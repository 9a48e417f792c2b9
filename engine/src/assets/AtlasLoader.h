// Reads the sprite frames of a property-list atlas (the formats sprite-packing tools write:
// the old x/y/width/height keys, frame/offset/rotated/sourceSize, and textureRect/spriteOffset).
// Assets uses it to fill the sprite-frame cache.
#pragma once

#include <string>
#include <vector>

#include "assets/PropertyList.h"
#include "gd/base/Geometry.h"

namespace gd {

struct AtlasFrame {
  std::string name;
  std::vector<std::string> aliases;
  Rect rect;  // texels, top-left origin, unrotated size
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

struct Atlas {
  std::string textureFile;  // as the metadata names it; empty when it names none
  std::vector<AtlasFrame> frames;
};

bool readAtlas(const PlistValue& root, Atlas* out, std::string* error);

}  // namespace gd
