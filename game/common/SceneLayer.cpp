/*
 * Builds a screen's background and its scaled innerLayer, then converts between window points and
 * that layer's design points. addInnerLayer() has to run before the touch, edge, caption, burst
 * and arrow helpers, because they all read the innerLayer pointer it sets. The title scene factory
 * is shared by all screens and serves the Back key.
 */
#include "common/SceneLayer.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/runtime/Touch.h>
#include <gd/scene/Menu.h>
#include <gd/scene/ParticleSystem.h>
#include <gd/scene/Sprite.h>

#include <algorithm>

#include "app/SavedGame.h"
#include "common/CaptionVoice.h"
#include "common/Utilities.h"

namespace gumdrop {
namespace {

SceneLayer::SceneFactory titleScene = nullptr;

}  // namespace

void SceneLayer::setTitleScene(SceneFactory title) { titleScene = title; }

void SceneLayer::onEnter() {
  gd::Layer::onEnter();
  SavedGame::reached(className());
}

void SceneLayer::keyBackClicked() {
  if (!titleScene) return;
  // replaceScene() swaps just one scene, so the stack is first cut down to one: of three scenes,
  // two are popped and the last is replaced.
  gd::Director& director = gd::director();
  while (director.sceneStack().size() > 1) director.popScene();
  director.replaceScene(titleScene());
}

bool SceneLayer::initWithBackground() {
  if (!gd::Layer::init()) return false;
  setUpBackground();
  return true;
}

void SceneLayer::setUpBackground() {
  setBackKeyEnabled(true);
  addBackground();
  addInnerLayer();
}

void SceneLayer::addBackground() {
  // Covers the window: fitted to its width unless that leaves it too short. Worked out in
  // points, so the content scale factor only sharpens the picture.
  gd::Size win = gd::director().winSize();
  float s1 = win.width / 960;
  float s2 = win.height / 640;

  gd::Ref<gd::Sprite> bg = gd::Sprite::createWithFile(kBackgroundPicture);
  bg->setPosition(win.width / 2, win.height / 2);
  bg->setScale(s1);
  // The factors suit a 960 x 640 picture: in a 640 x 960 window s1 = 0.67 would leave it 427 high,
  // so s2 = 1.5 is taken and the sides overhang.
  if (s1 * bg->contentSize().height < win.height) bg->setScale(s2);
  addChild(bg, 0);
}

void SceneLayer::addInnerLayer() {
  gd::Ref<gd::Layer> inner = gd::Layer::create();
  inner->setName("innerLayer");
  // Scaling then grows from the lower left corner, which the layer's position and the conversion
  // in touchPoint() both count on.
  inner->setAnchorPoint({0, 0});
  addChild(inner, 2);
  inner->setScale(Utilities::getScaleNeededForInnerLayer());
  inner->setPosition(Utilities::getLayerPositionForInnerLayer());
  // A bare pointer; the child list owns the layer.
  innerLayer = inner.get();
}

// Undoes the fit: first the offset, then the scale. In a 768 x 1024 window at content scale 1, the
// layer sits at x = 42.67 with scale 1.067, so a touch at x = 384 becomes 320.
gd::Vec2 SceneLayer::touchPoint(const gd::Touch* touch) const {
  gd::Vec2 p = touch->location() - innerLayer->position();
  return {p.x / innerLayer->scaleX(), p.y / innerLayer->scaleY()};
}

// A 640 x 1136 window has scale 1 and an offset of 88, so k = 88. Where the height limits the fit,
// the offset and k are 0.
float SceneLayer::edgeOffset() const { return innerLayer->position().y / innerLayer->scale(); }

gd::Rect SceneLayer::windowArea() const {
  gd::Vec2 at = innerLayer->position();
  float s = innerLayer->scale();
  gd::Size win = gd::director().winSize();
  // For that 640 x 1136 window this is x 0 to 640 and y -88 to 1048.
  return {-at.x / s, -at.y / s, win.width / s, win.height / s};
}

gd::Vec2 SceneLayer::keptInWindow(gd::Vec2 p) const {
  gd::Rect w = windowArea();
  return {std::clamp(p.x, w.minX(), w.maxX()), std::clamp(p.y, w.minY(), w.maxY())};
}

gd::Label* SceneLayer::addCaption(const std::string& text, Banner banner) {
  int adHeight = Utilities::bannerHeight();
  float y = 920 + edgeOffset();
  // With k = 88 and a 50-point banner, y goes from 1008 to 958 for Subtract, and to 908 for
  // MoveDownTwice.
  if (banner == Banner::Subtract) y -= adHeight;

  // Design points like everything else in innerLayer; the label renders itself at the window's
  // pixel density, so neither its place nor its size depends on the content scale factor.
  gd::Ref<gd::Label> caption = captionLabel(text);
  gd::Vec2 at{320, y};
  if (banner == Banner::MoveDownTwice) at.y -= 2 * adHeight;
  caption->setPosition(at);
  innerLayer->addChild(caption, 0);
  return caption.get();
}

gd::Ref<gd::Label> SceneLayer::captionLabel(const std::string& text) {
  // A caption wider than the design area would be cut off at the window's edges on a 2:3 screen.
  gd::Ref<gd::Label> caption = unspokenLabel(gd::assets().strings().text(text), Utilities::designWidth);
  // The voice is given the English text, not the translation the label shows.
  CaptionVoice::attach(caption.get(), text);
  return caption;
}

gd::Ref<gd::Label> SceneLayer::unspokenLabel(const std::string& shown, float width) {
  gd::Ref<gd::Label> label = gd::Label::create(shown, kCaptionFont, 40);
  label->setColor(gd::colors::white);
  float drawn = label->contentSize().width;
  // A label drawn 800 points wide gets scale 0.8 for a width of 640; a narrower one keeps its
  // size.
  if (drawn > width) label->setScale(width / drawn);
  return label;
}

void SceneLayer::addStarBurst(gd::Vec2 at) {
  gd::Ref<gd::ParticleSystem> stars = gd::ParticleSystem::create("Star.plist");
  if (!stars) return;
  stars->setPosition(at);
  stars->setAutoRemoveOnFinish(true);
  innerLayer->addChild(stars, 255);
}

MenuItemSpriteScale* SceneLayer::addNextArrow(gd::MenuHandler handler, float x) {
  gd::Ref<MenuItemSpriteScale> next = MenuItemSpriteScale::itemWithSprites(
      gd::Sprite::createWithSpriteFrameName("bt_Next.png"),
      gd::Sprite::createWithSpriteFrameName("bt_Next.png"), std::move(handler));
  // With k = 88 this is y = -18, which is 70 above the window's bottom edge at -88.
  next->setPosition(x, 70 - edgeOffset());
  gd::Ref<gd::Menu> menu = gd::Menu::create(next);
  // At the origin, the menu leaves the arrow's position in innerLayer's coordinates.
  menu->setPosition(0, 0);
  innerLayer->addChild(menu, 0);
  return next.get();
}

}  // namespace gumdrop
