// Packs trimmed pictures into sprite-sheet pages (max-rects, best short side fit, with
// optional 90-degree turns) and writes each page as a PNG with its property list in the common
// sprite-sheet format 2. A turned frame is stored rotated 90 degrees clockwise; its `frame`
// keeps the unrotated size.
#pragma once

#include <string>
#include <vector>

#include "art/Canvas.h"

namespace bake {

struct AtlasInput {
  std::string name;
  const Picture* picture;
};

struct PackedFrame {
  std::string name;
  int x = 0, y = 0;  // place in the page (top-left origin)
  int w = 0, h = 0;  // trimmed size, unrotated
  bool rotated = false;
  int trimX = 0, trimY = 0;  // trimmed box inside the original (top-left origin)
  int sourceW = 0, sourceH = 0;
};

struct AtlasPage {
  int width = 0, height = 0;
  std::vector<PackedFrame> frames;
  Picture pixels;
};

// Packs every input into one page of at most maxSize x maxSize; false with a message when
// they do not fit.
bool packAtlas(const std::vector<AtlasInput>& inputs, int maxSize, AtlasPage* page, std::string* error);

// The property list text for a packed page whose PNG is called textureFile.
std::string atlasPlist(const AtlasPage& page, const std::string& textureFile);

// The smallest box holding every pixel with alpha > 0 ({0,0,1,1} when there is none).
void trimBox(const Picture& p, int* x, int* y, int* w, int* h);

}  // namespace bake
