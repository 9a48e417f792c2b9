// The property-list reader with the two loaders built on it: any document is parsed or refused,
// and whatever the atlas and particle readers accept holds only finite numbers in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/AtlasLoader.h"
#include "assets/ParticleLoader.h"
#include "assets/PngDecoder.h"
#include "assets/PropertyList.h"

namespace {

void finite(float v) {
  if (!std::isfinite(v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gd::PlistValue root;
  std::string error;
  if (!gd::parsePlist(data, size, &root, &error)) return 0;

  gd::Atlas atlas;
  if (gd::readAtlas(root, &atlas, &error)) {
    for (const gd::AtlasFrame& f : atlas.frames) {
      finite(f.rect.origin.x), finite(f.rect.origin.y), finite(f.rect.size.width), finite(f.rect.size.height);
      finite(f.offset.x), finite(f.offset.y), finite(f.originalSize.width), finite(f.originalSize.height);
    }
  }

  gd::ParticleConfig config;
  gd::ParticleTextureSource source;
  std::string warning;
  if (gd::readParticleConfig(root, &config, &source, &error, &warning)) {
    if (config.maxParticles < 0 || config.maxParticles > gd::kMaxParticles) std::abort();
    finite(config.life), finite(config.speed), finite(config.startSize), finite(config.emissionRate);
    std::vector<unsigned char> png;
    if (!source.imageData.empty() && gd::unpackEmbeddedImage(source.imageData, &png, &error))
      gd::decodePng(png.data(), png.size(), &error);
  }
  return 0;
}
