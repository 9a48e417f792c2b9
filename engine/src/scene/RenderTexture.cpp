#include "gd/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "gd/base/Log.h"
#include "gd/render/Renderer.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"

namespace gd {

RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

RenderTexture::~RenderTexture() {
  // A begin without its end would leave the renderer drawing into freed pixels.
  if (depth_ > 0) {
    if (Renderer* r = context().renderer.get()) {
      for (; depth_ > 0; --depth_) r->popTarget();
    }
  }
}

Ref<RenderTexture> RenderTexture::create(int width, int height) {
  auto rt = makeRef<RenderTexture>();
  if (!rt->initWithSize(width, height)) return nullptr;
  return rt;
}

bool RenderTexture::initWithSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log("scene: render texture of %d x %d points", width, height);
    return false;
  }
  float csf = director().contentScaleFactor();
  float ppp = csf;
  double side = Director::kMaxFrameSide;
  double fits = std::min({side / width, side / height, std::sqrt(double(kMaxPixels) / width / height)});
  if (ppp > fits) {
    ppp = float(fits);
    log("scene: a render texture of %d x %d points at %g pixels a point would be %.0f x %.0f pixels; "
        "drawn at %g pixels a point",
        width, height, double(csf), double(width) * csf, double(height) * csf, double(ppp));
  }
  // At least one texel, at most the bound, whatever the rounding.
  auto texels = [&](int points) {
    return int(std::clamp<long>(std::lround(points * ppp), 1, Director::kMaxFrameSide));
  };
  auto image = makeRef<Image>(texels(width), texels(height));
  texture_ = makeRef<Texture>(std::move(image), "", true, ppp);
  setContentSize(Size(float(width), float(height)));
  sprite_ = Sprite::createWithTexture(texture_);
  // Rows are stored bottom-up; the display sprite turns them the right way up.
  sprite_->setFlipY(true);
  sprite_->setPosition({width / 2.0f, height / 2.0f});
  addChild(sprite_);
  return true;
}

void RenderTexture::begin() {
  if (!texture_) return;
  renderer().pushTarget(texture_->image(), true, texture_->pixelsPerPoint());
  ++depth_;
}

void RenderTexture::beginWithClear(Color4F color) {
  if (!texture_) return;
  begin();
  renderer().clear(color);
}

void RenderTexture::end() {
  if (depth_ == 0) return;
  --depth_;
  renderer().popTarget();
}

void RenderTexture::clear(Color4F color) {
  beginWithClear(color);
  end();
}

}  // namespace gd
