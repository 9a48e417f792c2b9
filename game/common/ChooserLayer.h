// The picture chooser the mold and flavor screens are built on: item sprites in a two-column
// grid inside scrollLayer, the item under the finger growing while it is held, a touch that
// travels more than 20 design points being a drag that chooses nothing, an optional vertical
// scroll with a clamp, star bursts, and a tap that stores the item's number in the settings
// store and moves the game on.
//
// A chooser screen is a table of values and a move-on step:
//
//   const ChooserTable kMolds = {.numbers = {1, 2, 3, 4, 5, 6}, .framePrefix = "g", ...};
//   class LayerShape : public ChooserLayer {
//    public:
//     LayerShape() : ChooserLayer(kMolds) {}
//     void afterChoice(int number) override;  // the scene change
//   };
//
// The gesture rules themselves live in common/ChooserRules.h; a chooser with different rules
// (another drag limit, a scroll factor) calls those with its own values instead of deriving
// from this class.
//
// Multi-touch: the chooser follows the first finger that touches it until that finger lifts
// or is cancelled; other fingers meanwhile are not claimed.
#pragma once

#include <gd/scene/Sprite.h>

#include <optional>
#include <vector>

#include "common/ChooserRules.h"
#include "common/SceneLayer.h"

namespace gumdrop {

struct ChooserTable {
  enum class Caption { InWindow, InList };
  enum class Burst { OnTouch, OnChoice };

  std::vector<int> numbers = {};  // item numbers in order; each item's tag
  const char* framePrefix = "";
  const char* frameSuffix = "";
  chooser::Grid grid = {};
  bool gridLoweredByBanner = false;  // the first cell's y minus adHeight
  bool zOrderByPlace = false;        // items at z 1, 2, ... instead of all at 0
  const char* caption = "";
  // InWindow: the standard caption, moved down by 2 x adHeight; InList: a child of scrollLayer
  // at (320, captionListY - adHeight), scrolling with the items.
  Caption captionPlace = Caption::InWindow;
  float captionListY = 900;
  Burst burst = Burst::OnTouch;
  std::optional<chooser::ScrollRange> scroll = {};  // none: the list does not scroll
  const char* scrollHintFrame = nullptr;            // at (320, 480) in innerLayer, z 255
  const char* settingsKey = "";
  const char* logPrefix = "";  // the log line is this followed by the chosen number
};

class ChooserLayer : public SceneLayer {
 public:
  explicit ChooserLayer(const ChooserTable& table) : table_(table) {}

  bool init() override;
  void cleanup() override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;
  void touchCancelled(gd::Touch* touch) override;

  // The per-frame item pulse.
  void updateStuff(float elapsed);

  const ChooserTable& table() const { return table_; }

 protected:
  // After the number has been stored and logged: the scene change.
  virtual void afterChoice(int number) = 0;

  gd::Layer* scrollLayer = nullptr;
  std::vector<gd::Ref<gd::Sprite>> items;
  gd::Sprite* selectedItem = nullptr;
  bool dragging = false;
  gd::Vec2 touchStart;
  gd::Vec2 lastTouch;
  gd::Sprite* scrollHint = nullptr;

 private:
  // The first item whose box holds the touch point (design points).
  gd::Sprite* itemAt(gd::Vec2 touchPoint) const;
  void choose(gd::Sprite* item, gd::Vec2 touchPoint);

  const ChooserTable& table_;
  std::optional<int> finger_;
};

}  // namespace gumdrop
