// A sprite frame: a named region of a texture, as an atlas describes it.
// `rect` is the trimmed picture's region in texels, with the origin at the texture's top-left
// corner and the size of the unrotated picture; when `rotated` is true the picture is stored
// turned 90 degrees clockwise, so it covers rect.size.height x rect.size.width texels there.
// `offset` is the trimmed picture's centre minus the original's centre (points, y up);
// `originalSize` is the untrimmed size, which is the content size of a sprite showing it.
#pragma once

#include <string>

#include "gd/assets/Texture.h"

namespace gd {

class SpriteFrame : public RefCounted {
 public:
  Ref<Texture> texture;
  std::string name;
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size originalSize;

  // A frame covering a whole texture, as a sprite made from a file or a texture uses.
  static Ref<SpriteFrame> wholeTexture(Ref<Texture> texture, std::string name);
};

}  // namespace gd
