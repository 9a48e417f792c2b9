/*
 * Fills the mold while the juice button is held: each tick polls the button, starts or stops the
 * stream, raises the line and wipes the cover off the tinted mold. Each entry, the first as well
 * as a return from the flavor chooser, saves the mold's present look as the cover before tinting
 * it anew. The two scenes share the flavor only through the settings store.
 */
#include "scenes/mold/LayerMachine.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/text/Strings.h>

#include "common/FlavorColors.h"
#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/finish/LayerStick.h"

namespace gumdrop {
namespace {

constexpr gd::Rect kWholeScreen{0, 0, 10000, 10000};
constexpr float kLineMargin = 12, kLineRise = 2;
constexpr float kFlavorScale = 0.45f, kFlavorPulse = 0.5f, kPulseHalf = 0.4f;
constexpr float kInsideTravel = 40, kInsideHalf = 1.8f;

gd::Sprite* addFrame(gd::Node* parent, const char* frame, gd::Vec2 at, int z, const char* name) {
  gd::Ref<gd::Sprite> s = gd::Sprite::createWithSpriteFrameName(frame);
  s->setName(name);
  s->setPosition(at);
  parent->addChild(s, z);
  return s.get();
}

}  // namespace

gd::Ref<gd::Scene> LayerMachine::scene() { return sceneWith<LayerMachine>(); }

// Offsets count from the middle of the machine's top edge, because its anchor is (0.5, 1), so
// parts below it take a negative dy. With the top at 960, machineAt(0, -254) gives (320, 706).
// Needs machineSprite to exist.
gd::Vec2 LayerMachine::machineAt(float dx, float dy) const {
  gd::Vec2 p = machineSprite->position();
  return {p.x + dx, p.y + dy};
}

bool LayerMachine::init() {
  // Each new machine starts on flavor 1. This belongs in init: onEnter also runs after the chooser
  // pops, and setting it there would overwrite the choice.
  gd::settings().setInt(keys::flavor, 1);
  if (!initWithBackground()) return false;
  int shape = gd::settings().getInt(keys::shape);
  int adHeight = Utilities::bannerHeight();

  // An all-zero rectangle: nothing of the stream shows before the button is first held.
  gd::Ref<MaskLayer> mask = MaskLayer::createMask();
  mask->setName("streamMask");
  innerLayer->addChild(mask, 255);
  streamMask = mask.get();

  gd::Ref<gd::ParticleSystem> stream = gd::ParticleSystem::create("water-1.plist");
  stream->setName("juiceStream");
  stream->setPosition(320, 660);
  streamMask->addChild(stream, 255);
  stream->stopSystem();
  juiceStream = stream.get();

  // Twice the inner layer's offset, not once: on a screen taller than 2:3 the machine's top
  // stands above the window's top edge by that offset.
  machineSprite =
      addFrame(innerLayer, "machine1.png", {320, 960 + 2 * edgeOffset() - adHeight}, 2, "machineSprite");
  machineSprite->setAnchorPoint({0.5f, 1});

  juiceWindow = addFrame(innerLayer, "machine-juice.png", machineAt(0, -130), 0, "juiceWindow");
  machineInside = addFrame(innerLayer, "machine-inside.png", machineAt(0, -155), 0, "machineInside");
  machineInside->setOpacity(100);
  movingInside = addFrame(innerLayer, "machine-inside-1.png", machineAt(0, -155), 0, "movingInside");
  movingInside->setOpacity(120);
  movingInside->runAction(gd::RepeatForever::create(
      gd::Sequence::create({gd::MoveBy::create(kInsideHalf, {0, kInsideTravel}),
                            gd::MoveBy::create(kInsideHalf, {0, -kInsideTravel})})));

  gd::Ref<gd::MenuItemSprite> juice =
      gd::MenuItemSprite::create(gd::Sprite::createWithSpriteFrameName("bt_Juice_Normal.png"),
                                 gd::Sprite::createWithSpriteFrameName("bt_Juice_Tapped.png"),
                                 gd::menuHandler(this, &LayerMachine::btnTapped));
  juice->setName("juiceButton");
  juice->setPosition(machineAt(0, -254));
  juiceButton = juice.get();

  gd::Ref<MaskSprite> mold = MaskSprite::createMask(CoverFill::moldFile(shape));
  mold->setName("moldSprite");
  mold->setPosition(CoverFill::kMoldCentre);
  innerLayer->addChild(mold, 0);
  mold->setRect(kWholeScreen);
  moldSprite = mold.get();
  float half = moldSprite->contentSize().height / 2;
  moldTop = CoverFill::kMoldCentre.y + half;

  fill.setUp(innerLayer, moldSprite, {.textureZ = 1, .clearOnRefresh = true});
  fill.createTexture();
  fill.drawCover(CoverFill::moldFile(shape), CoverFill::kMoldCentre);
  // The line starts 12 points under the mold and finishes more than 12 above it. For a mold 400
  // high centred at y 320 it goes from 108 until it passes 532, which at 2 a tick takes 213 held
  // ticks.
  fill.createLine({CoverFill::kMoldCentre.x, CoverFill::kMoldCentre.y - half - kLineMargin});

  gd::Ref<gd::Sprite> overlay = gd::Sprite::createWithFile(CoverFill::overlayFile(shape));
  overlay->setPosition(CoverFill::kMoldCentre);
  innerLayer->addChild(overlay, 200);

  gd::Ref<gd::Menu> menu = gd::Menu::create(juice);
  menu->setPosition(0, 0);
  innerLayer->addChild(menu, 254);

  schedule(&LayerMachine::checkForJuice);
  return true;
}

// Runs again when the flavor chooser pops: the button shows the new flavor, the mold as it looks
// now becomes the cover, and the mold beneath takes the new colour.
void LayerMachine::onEnter() {
  SceneLayer::onEnter();
  // Null on the first entry. On a return the old menu goes first, or two flavor buttons would lie
  // on top of each other.
  if (flavorMenu) innerLayer->removeChild(flavorMenu, true);

  int flavor = gd::settings().getInt(keys::flavor);
  std::string frame = Utilities::append("f", flavor, ".png");
  gd::Ref<gd::MenuItemSprite> button = gd::MenuItemSprite::create(
      gd::Sprite::createWithSpriteFrameName(frame), gd::Sprite::createWithSpriteFrameName(frame),
      gd::menuHandler(this, &LayerMachine::btnFlavorTapped));
  button->setName("flavorButton");
  button->setPosition(machineAt(0, -122));
  button->setScale(kFlavorScale);
  button->runAction(gd::RepeatForever::create(gd::Sequence::create(
      {gd::ScaleTo::create(kPulseHalf, kFlavorPulse), gd::ScaleTo::create(kPulseHalf, kFlavorScale)})));
  flavorButton = button.get();
  gd::Ref<gd::Menu> menu = gd::Menu::create(button);
  menu->setPosition(0, 0);
  innerLayer->addChild(menu, 255);
  flavorMenu = menu.get();

  // Must run before the tinting below. If the mold is half full of flavor 1 and flavor 7 is
  // chosen, the cover first takes in the flavor 1 half; colouring the mold earlier would turn that
  // half into flavor 7 too.
  refreshAfterColorChange();

  gd::Color3B c = flavorColor(flavor);
  gd::Color4F particle{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
  juiceStream->setStartColor(particle);
  juiceStream->setEndColor(particle);
  gd::Node* tinted[] = {moldSprite, machineInside, movingInside, juiceWindow};
  for (gd::Node* node : tinted) node->setColor(c);
}

void LayerMachine::cleanup() {
  // Released here and not on exit, because the scene is also left while the chooser lies over it,
  // and a half-filled mold has to survive that.
  fill.release();
  SceneLayer::cleanup();
}

void LayerMachine::btnFlavorTapped(gd::Node*) { gd::director().pushScene(LayerFlavorMachine::scene()); }

// A completed tap does nothing, since filling follows the held state that checkForJuice reads, not
// the tap event.
void LayerMachine::btnTapped(gd::Node*) {}

void LayerMachine::refreshAfterColorChange() { fill.refreshAfterColorChange(); }

void LayerMachine::checkForJuice(float) {
  if (!juiceButton->isSelected()) {
    if (juiceStream->isActive()) juiceStream->stopSystem();
    return;
  }
  // Restarted only when it is stopped; a reset on every held tick would keep starting the stream
  // over.
  if (!juiceStream->isActive()) juiceStream->resetSystem();
  fill.raiseLine(kLineRise);
  gd::Sprite* line = fill.line();
  // The line's top edge on the screen. The mask shows the stream only from there upward, so the
  // juice seems to end at the surface of the candy.
  float top =
      (line->position().y + line->contentSize().height / 2) * innerLayer->scale() + innerLayer->position().y;
  streamMask->setRect({0, top, kWholeScreen.size.width, kWholeScreen.size.height});
  if (line->position().y > moldTop + kLineMargin) {
    // Same order as at any flavor change: the finished look goes into the texture, which is then
    // handed over, and the tick is stopped so that it cannot touch it again.
    refreshAfterColorChange();
    gd::director().replaceScene(LayerStick::sceneWithTexture(fill.handOver()));
    unscheduleAllCallbacks();
    return;
  }
  fill.eraseUnderLine();
}

// The machine's flavor chooser.

namespace {

// In two columns, at x 145 and 495, eighteen badges make nine rows. The ninth lies 8 * 220 = 1760
// below the first, at y -1020, and the full scroll of 1160 lifts it to 140, so the range must grow
// with the number of rows.
const ChooserTable kMachineFlavors = {
    .items = {.numbers = PickerTable::upTo(18),
              .framePrefix = "f",
              .frameSuffix = ".png",
              .grid = {.first = {145, 740}, .columnStep = 350, .rowStep = 220},
              .scroll = chooser::ScrollRange{0, 1160},
              .pulse = chooser::Pulse{}},
    .gridLoweredByBanner = true,
    .caption = GD_TEXT("Choose your flavor. Scroll for more!"),
    .captionPlace = ChooserTable::Caption::InList,
    .captionListY = 900,
    .burst = ChooserTable::Burst::OnTouch,
    .scrollHintFrame = "g-scroll.png",
    .settingsKey = keys::flavor,
    .logPrefix = "Chosen flavor : ",
};

}  // namespace

gd::Ref<gd::Scene> LayerFlavorMachine::scene() { return sceneWith<LayerFlavorMachine>(); }

LayerFlavorMachine::LayerFlavorMachine() : ChooserLayer(kMachineFlavors) {}

void LayerFlavorMachine::nextStep() {
  gd::Director& director = gd::director();
  // Started on its own (the driver's `start`), there is no machine beneath to return to, and
  // popping the only scene would end the game.
  if (director.sceneStack().size() > 1) {
    // The machine was kept beneath with its fill state; its onEnter then reads the new flavor.
    director.popScene();
  } else {
    director.replaceScene(LayerMachine::scene());
  }
}

}  // namespace gumdrop
