#include "gd/assets/SpriteFrame.h"

namespace gd {

Ref<SpriteFrame> SpriteFrame::wholeTexture(Ref<Texture> texture, std::string name) {
  auto frame = makeRef<SpriteFrame>();
  if (texture) {
    frame->rect = Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
    frame->originalSize = texture->contentSize();
  }
  frame->texture = std::move(texture);
  frame->name = std::move(name);
  return frame;
}

}  // namespace gd
