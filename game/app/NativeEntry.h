// The game's native start entry, called by every shell (headless, desktop, the phone shell's
// native bridge) each time its drawing surface has been created, with the surface size in
// pixels. The first call starts the game; later calls only rebuild graphics resources. A size
// outside 1..Director::kMaxFrameSide pixels a side is logged and the call ignored.
#pragma once

namespace gumdrop {

void nativeInit(int widthPixels, int heightPixels);

}  // namespace gumdrop
