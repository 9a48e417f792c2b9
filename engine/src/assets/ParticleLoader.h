// Reads a particle-editor property list into a ParticleConfig (everything but the texture)
// and unpacks the editor's embedded picture (base64 of a gzip/zlib-compressed or plain PNG).
#pragma once

#include <string>
#include <vector>

#include "assets/PropertyList.h"
#include "gd/assets/ParticleConfig.h"

namespace gd {

struct ParticleTextureSource {
  std::string fileName;   // textureFileName, possibly empty
  std::string imageData;  // textureImageData's base64 text, possibly empty
};

// A maxParticles above kMaxParticles is lowered to it, with a note in `warning`; a number the
// config's fields cannot hold makes the file malformed.
bool readParticleConfig(const PlistValue& root, ParticleConfig* out, ParticleTextureSource* texture,
                        std::string* error, std::string* warning = nullptr);

// The PNG bytes inside textureImageData.
bool unpackEmbeddedImage(const std::string& base64, std::vector<unsigned char>* png, std::string* error);

}  // namespace gd
