// The package's sound effects and music, synthesized from fixed recipes and seeds.
#pragma once

#include <string>
#include <vector>

#include "sound/Synth.h"

namespace bake {

// Every sound file the game plays, e.g. "button.mp3".
std::vector<std::string> soundNames();
// The samples of one of them; empty for an unknown name.
Sound makeSound(const std::string& name);
// The background melody: a seamless loop.
Sound makeMusic();

// The loudest a baked sound may peak, in dBFS.
inline constexpr double kPeakLimitDb = -1.0;

}  // namespace bake
