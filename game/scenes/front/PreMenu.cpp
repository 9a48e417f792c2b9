/*
 * Builds the title screen and routes its four buttons: Start replaces the scene, the two link
 * buttons go through openStoreLink(), and the music button flips a stored setting. That muteMusic
 * setting decides both the button's picture and whether music plays, here at the start and after
 * each tap. An open parental gate is recognized by its node name on innerLayer, which both the
 * Back key and the link buttons look up.
 */
#include "scenes/front/PreMenu.h"

#include <gd/action/Actions.h>
#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/scene/Menu.h>
#include <gd/scene/Sprite.h>

#include "common/MenuItemSpriteScale.h"
#include "common/SettingsKeys.h"
#include "common/TraceLines.h"
#include "common/Utilities.h"
#include "scenes/front/LayerType.h"
#include "scenes/front/ParentalGate.h"

namespace gumdrop {
namespace {

// Replaces both pictures, since changing only the normal one would show the old state while the
// button is pressed.
void showMusicState(gd::MenuItemSprite* item, bool muted) {
  const char* frame = muted ? "bt_Music_off.png" : "bt_Music.png";
  item->setNormalImage(gd::Sprite::createWithSpriteFrameName(frame));
  item->setSelectedImage(gd::Sprite::createWithSpriteFrameName(frame));
}

}  // namespace

gd::Ref<gd::Scene> PreMenu::scene() { return sceneWith<PreMenu>(); }

bool PreMenu::init() {
  if (!gd::Layer::init()) return false;
  gd::Size win = gd::director().winSize();
  gd::trace(traces::kScreenSize, win.width, win.height);
  setUpBackground();
  gd::trace(traces::kInnerLayerScale, innerLayer->scale());

  gd::Ref<gd::Sprite> logo = gd::Sprite::createWithSpriteFrameName("logo.png");
  logo->setPosition(320, 1200);
  innerLayer->addChild(logo);
  // Ends at y = 1200 - 400 = 800, swinging past it first because of the elastic ease.
  logo->runAction(gd::EaseElasticOut::create(gd::MoveBy::create(0.8f, {0, -400})));

  gd::Ref<gd::MenuItemSprite> start = gd::MenuItemSprite::create(
      gd::Sprite::createWithSpriteFrameName("bt_start.png"),
      gd::Sprite::createWithSpriteFrameName("bt_start.png"), gd::menuHandler(this, &PreMenu::btnTapped));
  start->setPosition(320, -280);
  // Start waits 0.3 seconds, then rises from -280 to 420, off the screen to its place.
  start->runAction(
      gd::Sequence::create({gd::DelayTime::create(0.3f), gd::CallFunc::create([this] { playMovedSound(); }),
                            gd::EaseIn::create(gd::MoveBy::create(0.5f, {0, 700}), 2)}));
  playMovedSound();

  // The row of small buttons moves down with the edge offset: an offset of 40 puts it at y = 120.
  float yb = 160 - edgeOffset();

  gd::Ref<MenuItemSpriteScale> games = MenuItemSpriteScale::itemWithFiles(
      "bt_Quillmoss.png", "bt_Quillmoss.png", gd::menuHandler(this, &PreMenu::btnGamesTapped));
  games->setPosition(122, yb);

  gd::Ref<MenuItemSpriteScale> music = MenuItemSpriteScale::itemWithSprites(
      gd::Sprite::createWithSpriteFrameName("bt_Music.png"),
      gd::Sprite::createWithSpriteFrameName("bt_Music.png"), gd::menuHandler(this, &PreMenu::btnMusicTapped));
  music->setPosition(518, yb);

  gd::Ref<MenuItemSpriteScale> rate = MenuItemSpriteScale::itemWithSprites(
      gd::Sprite::createWithFile("RateUs.png"), gd::Sprite::createWithFile("RateUs.png"),
      gd::menuHandler(this, &PreMenu::menuRate));
  rate->setScale(innerLayer->scale());
  rate->setPosition(320, yb);

  gd::Ref<gd::Menu> menu = gd::Menu::create(music, games, rate, start);
  menu->setPosition(0, 0);
  innerLayer->addChild(menu);

  bool muted = gd::settings().getBool(keys::muteMusic);
  // The item was created with the music-on picture, so a stored mute has to be shown here.
  showMusicState(music, muted);

  gd::audio().setBackgroundMusicVolume(1.0f);
  // Music that is already playing is left alone, so coming back to the title doesn't start the
  // tune over.
  if (!muted && !gd::audio().isBackgroundMusicPlaying()) gd::audio().playBackgroundMusic("music.mp3", true);

  gd::traceLine(traces::kScreenReady);
  return true;
}

void PreMenu::keyBackClicked() {
  // With the gate open, Back only closes it; it takes another press to end the program. When there
  // is no such child the cast gives null and the program ends at once.
  if (auto* gate = dynamic_cast<ParentalGate*>(innerLayer->getChildByName("parentalGate"))) {
    gate->close();
    return;
  }
  gd::director().end();
}

void PreMenu::openStoreLink(const char* url) {
  if (!gd::settings().getBool(keys::parentalGate)) {
    Utilities::openURL(url);
    return;
  }
  // A gate that is already open stays as it is, with its own question and link, rather than
  // getting a second one on top.
  if (innerLayer->getChildByName("parentalGate")) return;
  // The lambda keeps the pointer, not a copy of the text, so url must stay valid until the gate is
  // answered or closed. A string literal does.
  ParentalGate::show(innerLayer, [url] { Utilities::openURL(url); });
}

void PreMenu::playMovedSound() { gd::audio().playEffect("move.mp3"); }

void PreMenu::btnTapped(gd::Node*) {
  gd::audio().playEffect("button.mp3");
  gd::director().replaceScene(LayerType::scene());
}

void PreMenu::btnGamesTapped(gd::Node*) { openStoreLink(GUMDROP_MAKER_URL); }

void PreMenu::menuRate(gd::Node*) {
  gd::audio().playEffect("click.mp3");
  openStoreLink(GUMDROP_STORE_URL);
}

void PreMenu::btnMusicTapped(gd::Node* sender) {
  gd::audio().playEffect("button.mp3");
  // The stored value is inverted and saved before the audio changes: a stored true becomes false,
  // and the music starts again.
  bool muted = !gd::settings().getBool(keys::muteMusic);
  gd::settings().setBool(keys::muteMusic, muted);
  gd::settings().flush();
  if (muted) {
    gd::audio().stopBackgroundMusic();
  } else {
    gd::audio().playBackgroundMusic("music.mp3", true);
  }
  // The tapped item arrives as a plain node, so it is cast back before its pictures are swapped.
  if (auto* item = dynamic_cast<gd::MenuItemSprite*>(sender)) showMusicState(item, muted);
}

}  // namespace gumdrop
