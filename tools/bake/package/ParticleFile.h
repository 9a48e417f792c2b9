// The particle effects of the package, written as property lists with the keys of the common
// particle editor. Each effect names its own small texture in the package.
#pragma once

#include <string>
#include <vector>

namespace bake {

struct ParticleFile {
  std::string name;     // e.g. "Star.plist"
  std::string texture;  // PNG in the package
  std::string text;     // the property list
};

std::vector<ParticleFile> particleFiles();

}  // namespace bake
