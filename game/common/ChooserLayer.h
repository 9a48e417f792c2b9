// The screen of a picture chooser, the mold and flavor screens' common body: a Picker of item
// sprites in innerLayer, the caption, star bursts, and a tap that stores the item's number in
// the settings store and moves the game on.
//
// A chooser screen is a table of values and its next step:
//
//   const ChooserTable kMolds = {.items = {.numbers = {1, 2, 3, 4, 5, 6}, ...}, ...};
//   class LayerShape : public ChooserLayer {
//    public:
//     LayerShape() : ChooserLayer(kMolds) {}
//     void nextStep() override;  // the scene change
//   };
//
// Multi-touch: the screen follows one finger at a time; others meanwhile are not claimed.
#pragma once

#include <gd/scene/Sprite.h>

#include "common/ChooserRules.h"
#include "common/Picker.h"
#include "common/SceneLayer.h"

namespace gumdrop {

struct ChooserTable {
  enum class Caption { InWindow, InList };
  enum class Burst { OnTouch, OnChoice };

  PickerTable items = {};
  bool gridLoweredByBanner = false;  // the first cell's y minus adHeight
  const char* caption = "";
  // InWindow: the standard caption, moved down by 2 x adHeight; InList: a child of the list
  // at (320, captionListY - adHeight), scrolling with the items.
  Caption captionPlace = Caption::InWindow;
  float captionListY = 900;
  Burst burst = Burst::OnTouch;
  const char* scrollHintFrame = nullptr;  // at (320, 480) in innerLayer, z 255
  const char* settingsKey = "";
  const char* logPrefix = "";  // the log line is this followed by the chosen number
};

class ChooserLayer : public SceneLayer {
 public:
  explicit ChooserLayer(const ChooserTable& table) : table_(table) {}

  bool init() override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;

  const ChooserTable& table() const { return table_; }

 protected:
  // After the number has been stored and logged: the scene change.
  virtual void nextStep() = 0;

  Picker* scrollLayer = nullptr;
  gd::Sprite* scrollHint = nullptr;
  chooser::Gesture gesture;

 private:
  void choose(gd::Sprite* item, gd::Vec2 touchPoint);

  const ChooserTable& table_;
};

}  // namespace gumdrop
