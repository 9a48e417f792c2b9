// The game's native start entry, called by every shell (headless, desktop, the phone shell's
// native bridge, the web page) each time its drawing surface has been created, with the surface
// size in pixels. The first call starts the game; later calls rebuild graphics resources, and
// a surface of another size (the phone turned) becomes the frame's size, with every screen on
// the stack fitted to it. A size outside 1..Director::kMaxFrameSide pixels a side is logged
// and the call ignored.
#pragma once

namespace gumdrop {

void nativeInit(int widthPixels, int heightPixels);

// Frees the application object once the shell has shut the engine context down, so that the
// next nativeInit starts a new game.
void nativeStop();

}  // namespace gumdrop
