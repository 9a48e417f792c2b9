/*
 * Manages the cover texture and the erasing line over a mold picture. setUp() must come first, as
 * every new texture takes its parent and visible box from it. createTexture() must precede
 * drawing, refreshing and handing over, and eraseUnderLine() needs createLine() as well. After
 * that, raising and erasing alternate until handOver() gives the texture on and release() drops
 * this object's references.
 */
#include "scenes/mold/CoverFill.h"

#include <gd/render/BlendFunc.h>

#include "common/Utilities.h"

namespace gumdrop {

std::string CoverFill::moldFile(int shape) { return Utilities::append("g", shape, ".png"); }

// The inner call makes "g3-" and the outer one adds "3.png".
std::string CoverFill::overlayFile(int shape) {
  return Utilities::append(Utilities::append("g", shape, "-").c_str(), shape, ".png");
}

void CoverFill::setUp(gd::Node* parentNode, gd::Sprite* mold, Options opts) {
  parent = parentNode;
  moldSprite = mold;
  options = opts;
}

void CoverFill::release() {
  fillTexture.reset();
  juiceLine.reset();
}

gd::Ref<gd::RenderTexture> CoverFill::newTexture() const {
  gd::Ref<gd::RenderTexture> rt = gd::RenderTexture::create(kTextureSize, kTextureSize);
  rt->setName("fillTexture");
  // The mold's box is read once, here, so the mold must already have its place and size. Because
  // texture and innerLayer coordinates agree, the box serves as the texture rectangle unchanged.
  showOnly(rt.get(), moldSprite->boundingBox());
  return rt;
}

// Cropping alone would shift the picture; centring the sprite on the box keeps it in place. A 400
// x 300 box at (120, 170) is shown at (320, 320).
void CoverFill::showOnly(gd::RenderTexture* rt, gd::Rect box) {
  gd::Sprite* display = rt->sprite();
  display->setTextureRect(box);
  display->setPosition(box.midX(), box.midY());
}

gd::Ref<gd::RenderTexture> CoverFill::handOver() {
  showOnly(fillTexture.get(), {0, 0, float(kTextureSize), float(kTextureSize)});
  return fillTexture;
}

void CoverFill::createTexture() {
  fillTexture = newTexture();
  fillTexture->setPosition(kTextureSize / 2.0f, kTextureSize / 2.0f);
  fillTexture->begin();
  fillTexture->end();
  parent->addChild(fillTexture, options.textureZ);
}

void CoverFill::drawCover(const std::string& moldFile, gd::Vec2 at) {
  gd::Ref<gd::Sprite> cover = gd::Sprite::createWithFile(moldFile);
  cover->setPosition(at);
  fillTexture->begin();
  cover->visit();
  fillTexture->end();
}

// Draws the mold first and the old texture over it, so the tint shows in the erased bands and the
// cover hides the rest. The mold must still have the tint of the bands filled so far when this
// runs; a later tint appears only where the line erases afterwards.
void CoverFill::refreshAfterColorChange() {
  gd::Ref<gd::RenderTexture> next = newTexture();
  next->setPosition(fillTexture->position());
  next->setScale(fillTexture->scaleX(), fillTexture->scaleY());
  parent->addChild(next, fillTexture->zOrder());

  if (options.clearOnRefresh) {
    next->beginWithClear(0, 0, 0, 0);
  } else {
    next->begin();
  }
  moldSprite->visit();
  fillTexture->visit();
  next->end();

  // The old texture may go only now, since it was drawn into the new one above.
  fillTexture->removeFromParent(true);
  fillTexture = std::move(next);
}

void CoverFill::createLine(gd::Vec2 at) {
  juiceLine = gd::Sprite::createWithSpriteFrameName("juiceLine.png");
  juiceLine->setName("juiceLine");
  juiceLine->setBlendFunc(gd::BlendFunc::erase());
  juiceLine->setPosition(at);
}

void CoverFill::raiseLine(float dy) {
  gd::Vec2 p = juiceLine->position();
  juiceLine->setPosition(p.x, p.y + dy);
}

// Erases only where the line stands at this moment, so steps of raiseLine() taller than its opaque
// part would leave strips of cover.
void CoverFill::eraseUnderLine() {
  fillTexture->begin();
  juiceLine->visit();
  fillTexture->end();
}

}  // namespace gumdrop
