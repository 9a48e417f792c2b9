/*
 * Fills the mold by uncovering it: a tinted mold lies under an untinted cover, and a line climbing
 * one step a tick wipes that cover away. init builds mold, cover and line; onEnter adds the pot
 * and its liquid, whose clipping edge sinks in the same tick. The tick dereferences potMask, so it
 * must not run before onEnter has set it.
 */
#include "scenes/mold/LayerFill.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "common/FlavorColors.h"
#include "common/SettingsKeys.h"
#include "scenes/finish/LayerStick.h"

namespace gumdrop {
namespace {

constexpr float kPotScale = 0.65f;
constexpr gd::Vec2 kPotAt{320 + 167 * kPotScale, 776};
constexpr gd::Vec2 kLiquidAt{320, 776 - 6 * kPotScale};
// The surface sinks by this many screen points a second, down to kLowestSurface.
constexpr float kSurfaceFall = 331.5f / 23;
constexpr float kLowestSurface = 100;
constexpr float kMaskWidth = 1300;
// The test against kFullAt is strict: rising from 0 by one a tick, the line stands at 640 after
// tick 640, so the scene changes on tick 641.
constexpr float kLineStart = 0, kLineRise = 1, kFullAt = 640;

gd::Ref<gd::Sprite> liquid(const char* frame, float secondsPerTurn, float degrees, gd::Color3B tint) {
  gd::Ref<gd::Sprite> s = gd::Sprite::createWithSpriteFrameName(frame);
  s->runAction(gd::RepeatForever::create(gd::RotateBy::create(secondsPerTurn, degrees)));
  s->setScale(kPotScale);
  s->setPosition(kLiquidAt);
  s->setColor(tint);
  return s;
}

}  // namespace

gd::Ref<gd::Scene> LayerFill::scene() { return sceneWith<LayerFill>(); }

bool LayerFill::init() {
  if (!initWithBackground()) return false;
  int shape = gd::settings().getInt(keys::shape);

  gd::Ref<gd::Sprite> mold = gd::Sprite::createWithFile(CoverFill::moldFile(shape));
  mold->setName("moldSprite");
  mold->setPosition(CoverFill::kMoldCentre);
  innerLayer->addChild(mold, 0);
  moldSprite = mold.get();

  fill.setUp(innerLayer, moldSprite, {.textureZ = 0, .clearOnRefresh = false});
  fill.createTexture();
  fill.createLine({CoverFill::kMoldCentre.x, kLineStart});

  gd::Ref<gd::Sprite> overlay = gd::Sprite::createWithFile(CoverFill::overlayFile(shape));
  overlay->setPosition(CoverFill::kMoldCentre);
  innerLayer->addChild(overlay, 2);

  schedule(&LayerFill::checkForJuice);
  return true;
}

void LayerFill::onEnter() {
  SceneLayer::onEnter();
  // The mold is still untinted here, so the first texture is an untinted copy that hides it.
  refreshAfterColorChange();
  gd::Color3B c = flavorColor(gd::settings().getInt(keys::flavor));
  moldSprite->setColor(c);

  gd::Ref<gd::Sprite> pot = gd::Sprite::createWithSpriteFrameName("pot.png");
  pot->setName("pot");
  pot->setScale(kPotScale);
  pot->setPosition(kPotAt);
  innerLayer->addChild(pot);

  gd::Ref<MaskLayer> mask = MaskLayer::createMask();
  mask->setName("potMask");
  innerLayer->addChild(mask);
  potMask = mask.get();

  gd::Ref<gd::Sprite> first = liquid("liquid1.png", 5, 360, c);
  potMask->addChild(first);
  // The liquid's top edge: its centre plus half the scaled height, then the inner layer's scale
  // and offset, since the mask's rectangle is not in inner layer coordinates.
  surfaceY = (first->position().y + first->contentSize().height / 2 * first->scale()) * innerLayer->scale() +
             innerLayer->position().y;
  potMask->setRect({0, 0, kMaskWidth, surfaceY});

  gd::Ref<gd::Sprite> second = liquid("liquid2.png", 4, -360, c);
  second->setRotation(float(gd::arc4random() % 360));
  potMask->addChild(second, 255);
}

void LayerFill::cleanup() {
  fill.release();
  SceneLayer::cleanup();
}

void LayerFill::refreshAfterColorChange() { fill.refreshAfterColorChange(); }

void LayerFill::checkForJuice(float elapsed) {
  // Sinks by elapsed time, while the line rises a fixed step per call: a tick of 0.1 seconds
  // lowers the surface by about 1.44 points.
  surfaceY -= kSurfaceFall * elapsed;
  if (surfaceY < kLowestSurface) surfaceY = kLowestSurface;
  potMask->setRect({0, 0, kMaskWidth, surfaceY});

  fill.raiseLine(kLineRise);
  if (fill.line()->position().y > kFullAt) {
    // This last refresh puts the tinted mold into the texture, so it must come before handOver.
    // Unscheduling then keeps a further tick from working on a texture already given away.
    refreshAfterColorChange();
    gd::director().replaceScene(LayerStick::sceneWithTexture(fill.handOver()));
    unscheduleAllCallbacks();
    return;
  }
  fill.eraseUnderLine();
}

}  // namespace gumdrop
