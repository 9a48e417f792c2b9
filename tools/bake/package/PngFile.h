// Writes a picture as a PNG file (straight alpha, as PNG stores it).
#pragma once

#include <string>

#include "art/Canvas.h"

namespace bake {

bool writePng(const std::string& path, const Picture& picture, std::string* error);

}  // namespace bake
