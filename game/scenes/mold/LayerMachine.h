// The machine fill of the instant path: the juice machine stands at the top of the screen and
// the chosen mold below it. While the juice button is held, juice streams down and the mold
// fills two points a frame; letting go stops both. The pulsing flavor button opens the machine's
// flavor chooser over this scene; back here the machine and the juice take the new colour while
// the part filled so far keeps the old one, so the candy grows in coloured bands. A full mold
// goes to the stick choice.
//
// Beside it, LayerFlavorMachine: the machine's flavor chooser, which its flavor button pushes
// over it: eighteen flavor badges in a list that scrolls with the finger, the caption scrolling
// with them. A tap stores the flavor and pops back to the machine, which takes the new colour.
#pragma once

#include <gd/scene/Menu.h>
#include <gd/scene/MenuItem.h>
#include <gd/scene/ParticleSystem.h>
#include <gd/scene/Sprite.h>

#include "common/ChooserLayer.h"
#include "common/MaskLayer.h"
#include "common/MaskSprite.h"
#include "common/SceneLayer.h"
#include "scenes/mold/CoverFill.h"

namespace gumdrop {

class LayerMachine : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerMachine)
  GD_CREATE_FUNC(LayerMachine)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void onEnter() override;
  void cleanup() override;

  void btnFlavorTapped(gd::Node* sender);
  void btnTapped(gd::Node* sender);
  void refreshAfterColorChange();
  void checkForJuice(float elapsed);

 private:
  gd::Vec2 machineAt(float dx, float dy) const;

  gd::Sprite* machineSprite = nullptr;
  gd::Sprite* juiceWindow = nullptr;
  gd::Sprite* machineInside = nullptr;
  gd::Sprite* movingInside = nullptr;
  gd::MenuItemSprite* juiceButton = nullptr;
  gd::MenuItemSprite* flavorButton = nullptr;
  gd::Menu* flavorMenu = nullptr;
  MaskSprite* moldSprite = nullptr;
  MaskLayer* streamMask = nullptr;
  gd::ParticleSystem* juiceStream = nullptr;
  CoverFill fill;
  float moldTop = 0;
};

class LayerFlavorMachine : public ChooserLayer {
 public:
  GD_CLASS_NAME(LayerFlavorMachine)
  GD_CREATE_FUNC(LayerFlavorMachine)
  static gd::Ref<gd::Scene> scene();

  LayerFlavorMachine();

 protected:
  void nextStep() override;
};

}  // namespace gumdrop
