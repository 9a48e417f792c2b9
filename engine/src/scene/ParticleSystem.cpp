#include "gd/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "gd/assets/Assets.h"
#include "gd/render/Renderer.h"
#include "gd/runtime/Context.h"

namespace gd {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Color4F clampColor(Color4F c) {
  auto cl = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {cl(c.r), cl(c.g), cl(c.b), cl(c.a)};
}

// Colours are modulated premultiplied, so factors that would multiply by alpha again drop it.
BlendFunc premultipliedBlend(BlendFunc b) {
  if (b.src == BlendFactor::SrcAlpha) b.src = BlendFactor::One;
  return b;
}
}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
  auto p = makeRef<ParticleSystem>();
  p->initWithFile(plistFile);
  return p;
}

Ref<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config) {
  auto p = makeRef<ParticleSystem>();
  p->initWithConfig(config);
  return p;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
  if (const ParticleConfig* c = assets().particleConfig(plistFile)) return initWithConfig(*c);
  config_ = ParticleConfig();
  config_.file = plistFile;
  active_ = false;
  return false;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
  config_ = config;
  if (config_.emissionRate <= 0 && config_.life > 0)
    config_.emissionRate = config_.maxParticles / config_.life;
  blend_ = premultipliedBlend(config_.blend);
  particles_.clear();
  particles_.reserve(size_t(std::max(config_.maxParticles, 0)));
  active_ = true;
  emitCounter_ = 0;
  elapsed_ = 0;
  scheduleUpdate();
  return true;
}

void ParticleSystem::setTotalParticles(int n) {
  config_.maxParticles = std::clamp(n, 0, kMaxParticles);
  if (int(particles_.size()) > config_.maxParticles) particles_.resize(size_t(config_.maxParticles));
  particles_.reserve(size_t(config_.maxParticles));
}

void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = config_.duration;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

float ParticleSystem::randomMinus1To1() { return float(double(arc4random()) / 4294967295.0 * 2.0 - 1.0); }

void ParticleSystem::addParticle() {
  const ParticleConfig& c = config_;
  Particle p{};
  p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * randomMinus1To1());
  float x = c.sourcePositionVariance.x * randomMinus1To1();
  float y = c.sourcePositionVariance.y * randomMinus1To1();
  p.pos = {x, y};
  p.startPos = position();

  auto vary = [&](Color4F base, Color4F var) {
    float r = base.r + var.r * randomMinus1To1();
    float g = base.g + var.g * randomMinus1To1();
    float b = base.b + var.b * randomMinus1To1();
    float a = base.a + var.a * randomMinus1To1();
    return clampColor({r, g, b, a});
  };
  Color4F start = vary(c.startColor, c.startColorVariance);
  Color4F end = vary(c.endColor, c.endColorVariance);
  float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
  p.color = start;
  p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                  (end.a - start.a) / ttl};

  float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * randomMinus1To1());
  p.size = startSize;
  if (c.endSize == -1) {
    p.deltaSize = 0;
  } else {
    float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * randomMinus1To1());
    p.deltaSize = (endSize - startSize) / ttl;
  }
  float startSpin = c.startSpin + c.startSpinVariance * randomMinus1To1();
  float endSpin = c.endSpin + c.endSpinVariance * randomMinus1To1();
  p.rotation = startSpin;
  p.deltaRotation = (endSpin - startSpin) / ttl;

  float a = (c.angle + c.angleVariance * randomMinus1To1()) * kDegToRad;
  if (c.mode == ParticleConfig::Mode::Gravity) {
    float speed = c.speed + c.speedVariance * randomMinus1To1();
    p.dir = Vec2{std::cos(a), std::sin(a)} * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVariance * randomMinus1To1();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * randomMinus1To1();
    if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
  } else {
    float startRadius = c.startRadius + c.startRadiusVariance * randomMinus1To1();
    float endRadius = c.endRadius + c.endRadiusVariance * randomMinus1To1();
    p.radius = startRadius;
    p.deltaRadius = c.endRadius == -1 ? 0 : (endRadius - startRadius) / ttl;
    p.angle = a;
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * randomMinus1To1()) * kDegToRad;
  }
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  if (active_ && config_.emissionRate > 0) {
    float rate = 1.0f / config_.emissionRate;
    if (int(particles_.size()) < config_.maxParticles) emitCounter_ += dt;
    while (int(particles_.size()) < config_.maxParticles && emitCounter_ > rate) {
      addParticle();
      emitCounter_ -= rate;
    }
    elapsed_ += dt;
    if (config_.duration != -1 && config_.duration < elapsed_) stopSystem();
  }

  bool gravity = config_.mode == ParticleConfig::Mode::Gravity;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // Swap-remove keeps the step allocation-free; the order stays deterministic.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (gravity) {
      Vec2 radial;
      float len = p.pos.length();
      if (len > 0) radial = p.pos / len;
      Vec2 tangential{-radial.y, radial.x};
      Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
      p.dir += accel * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = clampColor({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }

  if (!active_ && particles_.empty() && autoRemove_) {
    unscheduleUpdate();
    removeFromParent(true);
  }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& nodeToTarget) {
  const Texture* tex = config_.texture.get();
  if (!tex || tex->image().empty() || particles_.empty()) return;
  float tw = float(tex->pixelsWide()), th = float(tex->pixelsHigh());
  Affine toTarget = renderer.pointsToTarget() * nodeToTarget;
  Vec2 current = position();
  float o = opacity() / 255.0f;
  Color3B tint = color();
  Quad q;
  q.image = &tex->image();
  q.texels = Rect(0, 0, tw, th);
  q.blend = blend_;
  for (const Particle& p : particles_) {
    if (p.size <= 0) continue;
    // Free movement: particles stay where they were emitted when the system moves.
    Vec2 pos = p.pos - (current - p.startPos);
    Affine m = Affine::translation(pos.x, pos.y) * Affine::rotation(p.rotation) *
               Affine::scaling(p.size / tw, -p.size / th) * Affine::translation(-tw / 2, -th / 2);
    q.texelToTarget = toTarget * m;
    float a = p.color.a * o;
    auto ch = [&](float v, uint8_t t) { return uint8_t(std::lround(v * a * t)); };
    q.color = {ch(p.color.r, tint.r), ch(p.color.g, tint.g), ch(p.color.b, tint.b),
               uint8_t(std::lround(a * 255))};
    renderer.drawQuad(q);
  }
}

}  // namespace gd
