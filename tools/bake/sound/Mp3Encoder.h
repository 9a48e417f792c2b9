// Encodes a sound to MP3 with LAME at a fixed constant bit rate. The output holds no dates or
// other varying data, so the same samples always give the same bytes.
#pragma once

#include <string>
#include <vector>

#include "sound/Synth.h"

namespace bake {

bool encodeMp3(const Sound& sound, int kbps, std::vector<unsigned char>* out, std::string* error);

}  // namespace bake
