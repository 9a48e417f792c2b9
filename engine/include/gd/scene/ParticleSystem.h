// A particle effect from a particle-editor property list (gravity or radius mode). Particles
// are emitted at the system's position and then move freely in its parent's space, so moving
// the system does not drag the particles already out. Variances draw on the context's random
// source, so a run is the same for the same seed. With autoRemoveOnFinish the system removes
// itself from its parent once it has stopped and its last particle has died.
#pragma once

#include <string>
#include <vector>

#include "gd/assets/ParticleConfig.h"
#include "gd/scene/Node.h"

namespace gd {

class ParticleSystem : public Node {
 public:
  // nullptr never: a missing or malformed file gives a system that emits nothing.
  static Ref<ParticleSystem> create(const std::string& plistFile);
  static Ref<ParticleSystem> createWithConfig(const ParticleConfig& config);
  ParticleSystem();
  ~ParticleSystem() override;
  const char* typeName() const override { return "ParticleSystem"; }

  bool initWithFile(const std::string& plistFile);
  bool initWithConfig(const ParticleConfig& config);

  const std::string& file() const { return config_.file; }
  const ParticleConfig& config() const { return config_; }

  // Stops emitting; live particles finish their lives.
  void stopSystem();
  // Kills every particle and starts emitting again from the beginning.
  void resetSystem();
  bool isActive() const { return active_; }
  bool isFull() const { return int(particles_.size()) >= config_.maxParticles; }
  size_t particleCount() const { return particles_.size(); }

  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }

  void setStartColor(Color4F c) { config_.startColor = c; }
  void setStartColorVar(Color4F c) { config_.startColorVariance = c; }
  void setEndColor(Color4F c) { config_.endColor = c; }
  void setEndColorVar(Color4F c) { config_.endColorVariance = c; }
  Color4F startColor() const { return config_.startColor; }
  Color4F endColor() const { return config_.endColor; }
  void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
  float emissionRate() const { return config_.emissionRate; }
  void setDuration(float seconds) { config_.duration = seconds; }
  float duration() const { return config_.duration; }
  void setLife(float seconds) { config_.life = seconds; }
  void setGravity(Vec2 g) { config_.gravity = g; }
  void setSpeed(float s) { config_.speed = s; }
  void setStartSize(float s) { config_.startSize = s; }
  void setEndSize(float s) { config_.endSize = s; }
  void setTotalParticles(int n);
  int totalParticles() const { return config_.maxParticles; }
  void setPosVar(Vec2 v) { config_.sourcePositionVariance = v; }
  void setAngle(float a) { config_.angle = a; }
  void setAngleVar(float a) { config_.angleVariance = a; }
  // The blend the particles are drawn with (premultiplied colour).
  BlendFunc blendFunc() const { return blend_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }

  void update(float dt) override;
  void draw(Renderer& renderer, const Affine& nodeToTarget) override;

  struct Particle {
    Vec2 pos;
    Vec2 startPos;
    Color4F color, deltaColor;
    float size, deltaSize;
    float rotation, deltaRotation;
    float timeToLive;
    // gravity mode
    Vec2 dir;
    float radialAccel, tangentialAccel;
    // radius mode
    float angle, degreesPerSecond, radius, deltaRadius;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void addParticle();
  float randomMinus1To1();

  ParticleConfig config_;
  BlendFunc blend_;
  std::vector<Particle> particles_;
  bool active_ = false;
  bool autoRemove_ = false;
  float emitCounter_ = 0;
  float elapsed_ = 0;
};

}  // namespace gd
