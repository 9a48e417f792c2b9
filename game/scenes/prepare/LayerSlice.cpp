/*
 * Throws fruit on a timer and cuts those a moving finger touches, until enough are cut to move on.
 * Each fruit is an unseen carrier sprite that flies and is hit-tested, with a visible spinning
 * face as its child. Cutting hides the face and adds two halves to the carrier, which keeps flying
 * until its landing callback removes it from list and scene.
 */
#include "scenes/prepare/LayerSlice.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/runtime/Touch.h>
#include <gd/scene/ParticleSystem.h>
#include <gd/text/Strings.h>

#include <algorithm>

#include "common/FlavorColors.h"
#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/prepare/LayerStirColor.h"

namespace gumdrop {
namespace {

constexpr int kFaceTag = 2;
constexpr int kSlicesNeeded = 14;

// Gives 1 or 2: whole turns for a thrown fruit, and also the number of the cutting sound.
int turns() { return 1 + int(gd::arc4random() & 1); }

}  // namespace

gd::Ref<gd::Scene> LayerSlice::scene() { return sceneWith<LayerSlice>(); }

bool LayerSlice::init() {
  if (!initWithBackground()) return false;
  addCaption(GD_TEXT("Slice the fruit!"), Banner::MoveDownTwice);
  return true;
}

void LayerSlice::onEnter() {
  SceneLayer::onEnter();
  setBackKeyEnabled(true);
  gd::audio().preloadEffect("fruitcut-1.mp3");
  gd::audio().preloadEffect("fruitcut-2.mp3");
  cutCount = 0;
  fruits.clear();
  schedule(&LayerSlice::addFruit, 0.7f);
  setTouchEnabled(true);
}

void LayerSlice::onExit() {
  // Drops the list's references to fruit still in flight when the scene is left.
  fruits.clear();
  SceneLayer::onExit();
}

void LayerSlice::addFruit() {
  std::string frame = Utilities::append("fr", gd::settings().getInt(keys::flavor), ".png");
  gd::Ref<gd::Sprite> carrier = gd::Sprite::createWithSpriteFrameName(frame);
  carrier->setName("fruit");
  // Only the carrier's own picture is hidden; it still supplies the position and size for the hit
  // test.
  carrier->setOpacity(0);
  carrier->setPosition(float(gd::arc4random() % 640), -100);
  innerLayer->addChild(carrier, 2);
  fruits.push_back(carrier);

  gd::Ref<gd::Sprite> face = gd::Sprite::createWithSpriteFrameName(frame);
  gd::Size size = carrier->contentSize();
  face->setPosition(size.width / 2, size.height / 2);
  carrier->addChild(face, 1, kFaceTag);

  // From the left half to the right, turning clockwise; from the right half back to the left.
  float side = carrier->position().x < 320 ? 1.0f : -1.0f;
  // Sideways travel is 50 to 479 points, toward the other half: a fruit starting at x 100 moves
  // right, one at 500 moves left.
  float dx = side * float(gd::arc4random() % 430 + 50);
  float height = float(gd::arc4random() % 700 + 300);
  float spin = side * 360.0f * float(turns());
  face->runAction(gd::RotateBy::create(2, spin));
  // The jump ends at its starting height, y -100, below the screen, and only then does the
  // callback delete the carrier.
  carrier->runAction(gd::Sequence::create({gd::JumpBy::create(2, {dx, 0}, height, 1),
                                           gd::CallFuncN::create([this](gd::Node* n) { deleteFruit(n); })}));
}

void LayerSlice::deleteFruit(gd::Node* carrier) {
  // The list and the parent both let go of the carrier below; this reference keeps it alive until
  // the function returns.
  gd::Ref<gd::Node> keep(carrier);
  fruits.erase(std::remove_if(fruits.begin(), fruits.end(),
                              [carrier](const gd::Ref<gd::Sprite>& f) { return f.get() == carrier; }),
               fruits.end());
  carrier->removeFromParentAndCleanup(true);
}

bool LayerSlice::touchBegan(gd::Touch*) { return true; }

void LayerSlice::touchMoved(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  for (const gd::Ref<gd::Sprite>& carrier : fruits) {
    gd::Node* face = carrier->getChildByTag(kFaceTag);
    // A hidden face marks a fruit already cut, so moving over it again does not count twice.
    if (!face || face->opacity() == 0) continue;
    // The hit area is a circle: a carrier 160 wide is cut within 80 points of its centre. slice
    // must not change the fruit list, which is being iterated here.
    if (p.distance(carrier->position()) < carrier->contentSize().width / 2) slice(carrier.get());
  }
}

void LayerSlice::slice(gd::Sprite* carrier) {
  carrier->getChildByTag(kFaceTag)->setOpacity(0);
  ++cutCount;
  gd::audio().playEffect(Utilities::append("fruitcut-", turns(), ".mp3"));
  // Equality, not "at least": fruit still in the air can be cut a 15th time, and that must not
  // schedule the scene change again.
  if (cutCount == kSlicesNeeded) {
    unschedule(&LayerSlice::addFruit);
    schedule(&LayerSlice::switchScene, 2.0f);
  }

  gd::Ref<gd::ParticleSystem> splash = gd::ParticleSystem::create("fruit.plist");
  splash->setPosition(carrier->position());
  splash->setAutoRemoveOnFinish(true);
  // A child of the layer rather than the carrier, so the splash stays where the cut was made.
  innerLayer->addChild(splash, 0);
  gd::Color4F colour = flavorParticleColor(gd::settings().getInt(keys::flavor));
  splash->setStartColor(colour);
  splash->setEndColor(colour);

  float a = float(gd::arc4random() % 800 + 30);
  float b = float(gd::arc4random() % 800 + 30);
  std::string half = Utilities::append("frc", gd::settings().getInt(keys::flavor), ".png");
  gd::Size size = carrier->contentSize();
  auto flyApart = [&](gd::Vec2 by, float degrees) {
    gd::Ref<gd::Sprite> piece = gd::Sprite::createWithSpriteFrameName(half);
    piece->setPosition(size.width / 2, size.height / 2);
    float height = float(gd::arc4random() % 120);
    piece->runAction(
        gd::Spawn::create({gd::JumpBy::create(1.4f, by, height, 1), gd::RotateBy::create(1.4f, degrees)}));
    // As children of the carrier the halves follow its arc while they part, and leave with it on
    // landing.
    carrier->addChild(piece, 0);
  };
  flyApart({-120, -30}, -a);
  flyApart({120, -30}, b);
}

void LayerSlice::switchScene() { gd::director().replaceScene(LayerStirColor::scene()); }

}  // namespace gumdrop
