// Where the child is, kept beside the settings so that a game ended from outside (the phone
// closing a background app, a flat battery, a closed laptop) comes back at the same step: the
// step's class, the candy picture from the stick choice on, and the placed toppings while
// decorating. Every file is replaced atomically, as the settings store writes. Leaving by Back
// or Home, or finishing, forgets the record. Nothing is kept for an in-memory settings store.
#pragma once

#include <gd/scene/RenderTexture.h>
#include <gd/scene/Sprite.h>

#include <string>
#include <vector>

namespace gumdrop::SavedGame {

struct Topping {
  std::string frame;
  gd::Vec2 position;
  float rotation = 0;
};

// A screen came on stage; its class name decides what is kept.
void reached(const std::string& step);
// The picture of the filled mold as the stick choice received it, written once.
void keepCandy(const gd::RenderTexture& moldTexture);
// The decorating screen's toppings in drawing order, after every change.
void keepToppings(const std::vector<gd::Ref<gd::Sprite>>& toppings);
// Nothing to come back to (the record is emptied, the picture removed).
void forget();

// Runs the recorded step in place of the title screen; false (the record gone, with one log
// line when it was too old or damaged) when there is none to come back to.
bool resume();

// The record's files in the settings folder.
inline constexpr const char* kRecordFile = "saved-game.txt";
inline constexpr const char* kCandyFile = "saved-candy.png";
// A record older than this is not come back to.
inline constexpr long long kMaxAgeSeconds = 24 * 60 * 60;

}  // namespace gumdrop::SavedGame
