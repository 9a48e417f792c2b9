// The font check with label rendering on top: a font either is refused, or measures and renders
// any text without reading outside its data and without a picture larger than the frame.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gd/assets/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gd::Ref<gd::Font> font = gd::Font::fromData(std::vector<unsigned char>(data, data + size), "fuzz.ttf");
  if (!font) return 0;
  const char* text = "Pick a mold!\nAa09 \xc3\xa9";
  font->measure(text, 40);
  // A small size runs the same code as the game's labels in a fraction of the time.
  gd::Ref<gd::Image> image = font->render(text, 16, 1, 640, 960);
  if (image->width() > 640 || image->height() > 960) std::abort();
  return 0;
}
