// The settings of a particle effect as the common particle-editor property list gives them.
// Angles in degrees; colours as floats 0..1; times in seconds; sizes in points.
#pragma once

#include <string>

#include "gd/assets/Texture.h"
#include "gd/base/Color.h"
#include "gd/render/BlendFunc.h"

namespace gd {

// The most particles one system keeps: hundreds of times what any effect of the game needs, few
// enough that a system's storage and its frame time stay small. Larger values are lowered to it.
constexpr int kMaxParticles = 10000;

struct ParticleConfig {
  enum class Mode { Gravity = 0, Radius = 1 };

  std::string file;  // the property list it came from
  Mode mode = Mode::Gravity;
  int maxParticles = 0;
  float duration = -1;     // -1: emits for ever
  float emissionRate = 0;  // particles per second; the editor's files imply maxParticles / life
  float life = 0, lifeVariance = 0;
  float angle = 0, angleVariance = 0;
  Vec2 sourcePositionVariance;
  Color4F startColor, startColorVariance, endColor, endColorVariance;
  float startSize = 0, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;  // endSize -1: as start
  float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
  BlendFunc blend;

  // Gravity mode
  Vec2 gravity;
  float speed = 0, speedVariance = 0;
  float radialAccel = 0, radialAccelVariance = 0;
  float tangentialAccel = 0, tangentialAccelVariance = 0;
  bool rotationIsDir = false;

  // Radius mode
  float startRadius = 0, startRadiusVariance = 0, endRadius = 0, endRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;

  // The particle picture: from textureFileName, or decoded from textureImageData.
  Ref<Texture> texture;
};

}  // namespace gd
