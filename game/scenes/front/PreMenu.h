// The title screen: the game's logo drops in, Start rises from below and leads to the path
// choice, and three small buttons near the bottom open the maker's games, rate this game and
// switch the background music, which this screen owns. Back ends the program (or closes the
// parental gate when it is open).
#pragma once

#include <gd/scene/MenuItem.h>

#include "common/SceneLayer.h"

namespace gumdrop {

class PreMenu : public SceneLayer {
 public:
  GD_CLASS_NAME(PreMenu)
  GD_CREATE_FUNC(PreMenu)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void keyBackClicked() override;

  void btnTapped(gd::Node* sender);
  void btnGamesTapped(gd::Node* sender);
  void menuRate(gd::Node* sender);
  void btnMusicTapped(gd::Node* sender);
  void playMovedSound();

 private:
  // Opens the link at once, or once an adult has answered the parental gate's question.
  void openStoreLink(const char* url);
};

}  // namespace gumdrop
