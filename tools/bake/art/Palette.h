// The shared palette and the few building blocks several groups of pictures use: round and
// pill buttons, simple icons, sparkles.
#pragma once

#include "art/Canvas.h"

namespace bake {

namespace palette {
inline constexpr Color berry = Color::hex(0xe8457c);
inline constexpr Color bubblegum = Color::hex(0xff8fb8);
inline constexpr Color grape = Color::hex(0x8a4fd8);
inline constexpr Color sky = Color::hex(0x3fb6f0);
inline constexpr Color mint = Color::hex(0x4fd39a);
inline constexpr Color lemon = Color::hex(0xffd23f);
inline constexpr Color tangerine = Color::hex(0xff9a2e);
inline constexpr Color cream = Color::hex(0xfff4e0);
inline constexpr Color steel = Color::hex(0xc9d3e0);
inline constexpr Color wood = Color::hex(0xd9a066);
}  // namespace palette

// A round button face filling a w x h canvas with the given colour.
void roundButton(Canvas& c, Color base);
// A rounded-rectangle button inside (x, y, w, h).
void pillButton(Canvas& c, double x, double y, double w, double h, Color base);

// White icons centred on (cx, cy) with size s, outlined in ink.
void iconNote(Canvas& c, double cx, double cy, double s);
void iconArrow(Canvas& c, double cx, double cy, double s, bool right);
void iconHome(Canvas& c, double cx, double cy, double s);
void iconReplay(Canvas& c, double cx, double cy, double s);
void iconCheck(Canvas& c, double cx, double cy, double s);
void iconPlay(Canvas& c, double cx, double cy, double s);
void iconHand(Canvas& c, double cx, double cy, double s, double alpha);

// A four-pointed twinkle.
void sparkle(Canvas& c, double cx, double cy, double r, Color col);

}  // namespace bake
