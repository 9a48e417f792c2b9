#include "gd/scene/Sprite.h"

#include "gd/assets/Assets.h"
#include "gd/render/Renderer.h"
#include "gd/runtime/Context.h"

namespace gd {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }
Sprite::~Sprite() = default;

Ref<Sprite> Sprite::create() { return makeRef<Sprite>(); }

Ref<Sprite> Sprite::createWithFile(const std::string& file) {
  auto s = makeRef<Sprite>();
  s->initWithFile(file);
  return s;
}

Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
  auto s = makeRef<Sprite>();
  s->initWithSpriteFrameName(frameName);
  return s;
}

Ref<Sprite> Sprite::createWithSpriteFrame(Ref<SpriteFrame> frame) {
  auto s = makeRef<Sprite>();
  s->initWithSpriteFrame(std::move(frame));
  return s;
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture> texture) {
  auto s = makeRef<Sprite>();
  s->initWithTexture(std::move(texture));
  return s;
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture> texture, Rect rect) {
  auto s = makeRef<Sprite>();
  s->initWithTexture(std::move(texture), rect);
  return s;
}

bool Sprite::initWithFile(const std::string& file) {
  fileName_ = file;
  frameName_.clear();
  Ref<Texture> tex = assets().texture(file);
  setSpriteFrame(tex ? SpriteFrame::wholeTexture(tex, "") : nullptr);
  return bool(tex);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  frameName_ = frameName;
  fileName_.clear();
  Ref<SpriteFrame> f = assets().spriteFrame(frameName);
  setSpriteFrame(f);
  return bool(f);
}

bool Sprite::initWithSpriteFrame(Ref<SpriteFrame> frame) {
  if (frame) frameName_ = frame->name;
  bool ok = bool(frame);
  setSpriteFrame(std::move(frame));
  return ok;
}

bool Sprite::initWithTexture(Ref<Texture> texture) {
  if (texture) fileName_ = texture->name();
  bool ok = bool(texture);
  setSpriteFrame(ok ? SpriteFrame::wholeTexture(std::move(texture), "") : nullptr);
  return ok;
}

bool Sprite::initWithTexture(Ref<Texture> texture, Rect rect) {
  if (!initWithTexture(std::move(texture))) return false;
  setTextureRect(rect);
  return true;
}

void Sprite::setSpriteFrame(Ref<SpriteFrame> frame) {
  if (frame == frame_) return;
  // Atlas frames carry their name; what a sprite shows is what introspection reports.
  if (frame && !frame->name.empty()) {
    frameName_ = frame->name;
    fileName_.clear();
  }
  frame_ = std::move(frame);
  setContentSize(frame_ ? frame_->originalSize : Size());
}

void Sprite::setSpriteFrameName(const std::string& frameName) {
  Ref<SpriteFrame> f = assets().spriteFrame(frameName);
  if (!f) return;
  frameName_ = frameName;
  fileName_.clear();
  setSpriteFrame(std::move(f));
}

void Sprite::setTexture(Ref<Texture> texture) {
  if (frame_ && frame_->texture == texture) return;
  frameName_.clear();
  fileName_ = texture ? texture->name() : std::string();
  setSpriteFrame(texture ? SpriteFrame::wholeTexture(std::move(texture), "") : nullptr);
}

void Sprite::setTextureRect(Rect rect) {
  if (!frame_ || !frame_->texture) return;
  float ppp = frame_->texture->pixelsPerPoint();
  auto f = makeRef<SpriteFrame>();
  f->texture = frame_->texture;
  f->name = frame_->name;
  f->rect = Rect(rect.origin.x * ppp, rect.origin.y * ppp, rect.size.width * ppp, rect.size.height * ppp);
  f->originalSize = rect.size;
  frame_ = f;
  setContentSize(rect.size);
}

Rect Sprite::textureRect() const {
  if (!frame_ || !frame_->texture) return {};
  float ppp = frame_->texture->pixelsPerPoint();
  const Rect& r = frame_->rect;
  return {r.origin.x / ppp, r.origin.y / ppp, r.size.width / ppp, r.size.height / ppp};
}

Affine Sprite::texelToNode() const {
  const SpriteFrame& f = *frame_;
  float ppp = f.texture->pixelsPerPoint();
  float inv = 1.0f / ppp;
  const Size& size = contentSize();
  float x0 = f.rect.origin.x, y0 = f.rect.origin.y;
  float w = f.rect.size.width * inv, h = f.rect.size.height * inv;
  // Lower-left corner of the trimmed picture inside the untrimmed box.
  float lx = (size.width - w) / 2 + f.offset.x, ly = (size.height - h) / 2 + f.offset.y;
  Affine m;
  if (f.rotated) {
    // Stored turned clockwise: storage columns run up the picture, storage rows along it.
    m = Affine{0, inv, inv, 0, lx - y0 * inv, ly - x0 * inv};
  } else {
    // Storage row 0 is the picture's top row, whatever the texture's row order: that is why a
    // sprite made on a render texture (rows bottom-up) shows it upside down unless flipped.
    m = Affine{inv, 0, 0, -inv, lx - x0 * inv, ly + h + y0 * inv};
  }
  if (flipX_) m = Affine{-1, 0, 0, 1, size.width, 0} * m;
  if (flipY_) m = Affine{1, 0, 0, -1, 0, size.height} * m;
  return m;
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToTarget) {
  if (!frame_ || !frame_->texture) return;
  const Image& image = frame_->texture->image();
  if (image.empty() || frame_->rect.size.width <= 0 || frame_->rect.size.height <= 0) return;
  Quad q;
  q.image = &image;
  const Rect& r = frame_->rect;
  q.texels = frame_->rotated ? Rect(r.origin.x, r.origin.y, r.size.height, r.size.width) : r;
  q.texelToTarget = renderer.pointsToTarget() * nodeToTarget * texelToNode();
  q.color = modulation();
  q.blend = blend_;
  renderer.drawQuad(q);
}

}  // namespace gd
