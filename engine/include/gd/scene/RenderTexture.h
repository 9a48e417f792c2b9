// An off-screen picture to draw nodes into: begin() (or beginWithClear) makes it the renderer's
// target, node->visit() draws each node with its own transform, end() restores the previous
// target. Works inside a frame and outside one (from a timer or a touch handler).
// The texture stores rows bottom-up at the content scale factor; the render texture shows it
// upright through its own display sprite, a child centred on it (sprite()). A sprite made
// directly on texture() shows it upside down unless flipped.
// A texture is bounded as the frame is, whatever the content scale factor: at most
// Director::kMaxFrameSide pixels a side and kMaxPixels in all. A larger one keeps its size in
// points at fewer pixels a point (one log line), so pictures drawn into it stay right, only coarser.
#pragma once

#include "gd/assets/Texture.h"
#include "gd/base/Color.h"
#include "gd/scene/Node.h"
#include "gd/scene/Sprite.h"

namespace gd {

class RenderTexture : public Node {
 public:
  // 64 MiB of texels: 1,024 points a side at 4 pixels a point.
  static constexpr long kMaxPixels = 4096L * 4096L;

  // Width and height in points; nullptr when either is not positive.
  static Ref<RenderTexture> create(int width, int height);
  RenderTexture();
  ~RenderTexture() override;
  const char* typeName() const override { return "RenderTexture"; }

  bool initWithSize(int width, int height);

  void begin();
  void beginWithClear(Color4F color);
  void beginWithClear(float r, float g, float b, float a) { beginWithClear(Color4F{r, g, b, a}); }
  void end();
  // Clears the whole texture, outside of begin/end.
  void clear(Color4F color);

  Texture* texture() const { return texture_.get(); }
  Ref<Texture> textureRef() const { return texture_; }
  Sprite* sprite() const { return sprite_.get(); }
  Image& image() { return texture_->image(); }

 private:
  Ref<Texture> texture_;
  Ref<Sprite> sprite_;
  int depth_ = 0;
};

}  // namespace gd
