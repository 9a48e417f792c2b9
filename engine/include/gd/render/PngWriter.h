// Writes an Image to a PNG file (8-bit RGBA, colour un-premultiplied), as screenshots and
// golden-image tests need. rowsBottomUp says the image stores its rows bottom-up (a render
// target), so the file still shows it upright.
#pragma once

#include <string>
#include <vector>

#include "gd/render/Image.h"

namespace gd {

// False, with one log line naming the file, when the file cannot be written.
bool writePNG(const Image& image, const std::string& path, bool rowsBottomUp = false);
// The same PNG in memory; empty when the image is empty or cannot be encoded.
std::vector<unsigned char> encodePNG(const Image& image, bool rowsBottomUp = false);

}  // namespace gd
