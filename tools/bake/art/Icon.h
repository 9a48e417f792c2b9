// The application's icon, drawn from the game's own art: the smiling gumdrop on its stick over
// the title's colours. The same picture at every size; the maskable one (web app icons, which a
// launcher crops to its own shape) fills the whole square and keeps the candy inside the
// central safe circle.
#pragma once

#include <string>

#include "art/Canvas.h"

namespace bake {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};
inline constexpr int kMaskableIconSizes[] = {192, 512};
// The window's icon, kept in the package so every installed tree has it beside the game.
inline constexpr const char* kWindowIconFile = "gumdrop-icon.png";
inline constexpr int kWindowIconSize = 128;

// gumdrop-SIZE.png, or gumdrop-maskable-SIZE.png.
inline std::string iconFileName(int size, bool maskable) {
  return std::string(maskable ? "gumdrop-maskable-" : "gumdrop-") + std::to_string(size) + ".png";
}

// Paints the icon over the whole (square) canvas.
void paintAppIcon(Canvas& c, bool maskable);

}  // namespace bake
