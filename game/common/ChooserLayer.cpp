/*
 * Builds a chooser screen from its table and passes touches on to the Picker. The Picker reports a
 * chosen item back through onChoose, and choose() then stores its number and calls nextStep().
 */
#include "common/ChooserLayer.h"

#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/scene/Label.h>

#include "common/Utilities.h"

namespace gumdrop {

bool ChooserLayer::init() {
  if (!initWithBackground()) return false;
  int adHeight = Utilities::bannerHeight();

  // Works on a copy, since the table is const and shared by reference: the banner shift must not
  // reach it. A first cell at y 700 with a banner of 100 starts at 600.
  PickerTable items = table_.items;
  if (table_.gridLoweredByBanner) items.grid.first.y -= adHeight;
  gd::Ref<Picker> list = Picker::create(std::move(items), gesture);
  list->setName("scrollLayer");
  innerLayer->addChild(list);
  scrollLayer = list.get();
  if (table_.burst == ChooserTable::Burst::OnTouch)
    scrollLayer->onPress([this](gd::Sprite*, gd::Vec2 p) { addStarBurst(p); });
  scrollLayer->onChoose([this](gd::Sprite* item, gd::Vec2 p) { choose(item, p); });

  if (table_.captionPlace == ChooserTable::Caption::InWindow) {
    addCaption(table_.caption, Banner::MoveDownTwice);
  } else {
    gd::Ref<gd::Label> caption = captionLabel(table_.caption);
    caption->setPosition(320, table_.captionListY - adHeight);
    scrollLayer->addChild(caption);
  }

  if (table_.scrollHintFrame) {
    gd::Ref<gd::Sprite> hint = gd::Sprite::createWithSpriteFrameName(table_.scrollHintFrame);
    hint->setName("scrollHint");
    hint->setPosition(320, 480);
    innerLayer->addChild(hint, 255);
    scrollHint = hint.get();
  }

  // Touches are switched on last because the touch methods use scrollLayer without a null check.
  setOneTouchAtATime(true);
  setTouchEnabled(true);
  return true;
}

bool ChooserLayer::touchBegan(gd::Touch* touch) {
  scrollLayer->press(touchPoint(touch));
  return true;
}

void ChooserLayer::touchMoved(gd::Touch* touch) { scrollLayer->drag(touchPoint(touch)); }

void ChooserLayer::touchEnded(gd::Touch* touch) { scrollLayer->lift(touchPoint(touch)); }

// The item's tag is the number that gets stored. Saving comes before nextStep(), so the following
// screen can already read the choice.
void ChooserLayer::choose(gd::Sprite* item, gd::Vec2 touchPoint) {
  int number = item->tag();
  if (table_.burst == ChooserTable::Burst::OnChoice) addStarBurst(touchPoint);
  gd::audio().playEffect("itemchoose.mp3");
  gd::settings().setInt(table_.settingsKey, number);
  gd::trace("%s%i", table_.logPrefix, number);
  nextStep();
}

}  // namespace gumdrop
