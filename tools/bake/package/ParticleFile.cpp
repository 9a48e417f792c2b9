/*
 * Turns a fixed set of effect settings into property list texts, held in memory and returned in
 * the order they are added. Each block in particleFiles starts from a default Emitter and changes
 * only what its effect needs, so a changed default reaches every effect that does not set that
 * field. plist then writes all the keys, defaults included.
 */
#include "package/ParticleFile.h"

#include <cstdio>
#include <map>

namespace bake {

namespace {

// Serves both for a colour, with parts from 0 to 1, and for the variance of each part.
struct Rgba {
  double r, g, b, a;
};

// One effect's settings; the defaults are a quiet gravity emitter.
struct Emitter {
  int emitterType = 0;  // 0 gravity, 1 radius
  int maxParticles = 30;
  double duration = 0.1;
  // A variance is how far a particle may stray either way: 1 with 0.2 gives lives of 0.8 to 1.2
  // seconds.
  double life = 1, lifeVar = 0.2;
  // Degrees, with 90 pointing up and 270 down; a variance of 180 covers the whole circle.
  double angle = 90, angleVar = 180;
  double speed = 100, speedVar = 30;
  double srcVarX = 0, srcVarY = 0;
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  Rgba start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
  double startSize = 30, startSizeVar = 5, finishSize = 10, finishSizeVar = 0;
  double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
  int blendSrc = 1, blendDst = 771;
  // These matter to the radius type only. Each effect below keeps type 0, so they are written as
  // zeros.
  double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
};

// Always four decimals, so 0.25 becomes 0.2500 and -1 becomes -1.0000.
std::string real(double v) {
  char b[48];
  std::snprintf(b, sizeof b, "%.4f", v);
  return b;
}

std::string plist(const Emitter& e, const std::string& texture) {
  std::map<std::string, std::string> k;  // sorted keys, as editors write them
  // Values are stored with their type tag already around them, so the loop that writes the file
  // needs no knowledge of types.
  auto r = [&](const char* key, double v) { k[key] = "<real>" + real(v) + "</real>"; };
  auto i = [&](const char* key, int v) { k[key] = "<integer>" + std::to_string(v) + "</integer>"; };
  auto color = [&](const char* prefix, Rgba c) {
    // The joined key lives until the call ends, which is long enough because r copies it into the
    // map.
    r((std::string(prefix) + "Red").c_str(), c.r);
    r((std::string(prefix) + "Green").c_str(), c.g);
    r((std::string(prefix) + "Blue").c_str(), c.b);
    r((std::string(prefix) + "Alpha").c_str(), c.a);
  };
  i("emitterType", e.emitterType);
  i("maxParticles", e.maxParticles);
  r("duration", e.duration);
  r("particleLifespan", e.life);
  r("particleLifespanVariance", e.lifeVar);
  r("angle", e.angle);
  r("angleVariance", e.angleVar);
  r("speed", e.speed);
  r("speedVariance", e.speedVar);
  // The base position is fixed at zero; only the variances spread the births.
  r("sourcePositionx", 0);
  r("sourcePositiony", 0);
  r("sourcePositionVariancex", e.srcVarX);
  r("sourcePositionVariancey", e.srcVarY);
  r("gravityx", e.gravityX);
  r("gravityy", e.gravityY);
  r("radialAcceleration", e.radialAccel);
  // The base keys spell out Acceleration while the variance keys shorten it. The format has it so,
  // and readers look keys up by exact spelling.
  r("radialAccelVariance", e.radialAccelVar);
  r("tangentialAcceleration", e.tangentialAccel);
  r("tangentialAccelVariance", e.tangentialAccelVar);
  color("startColor", e.start);
  color("startColorVariance", e.startVar);
  color("finishColor", e.finish);
  color("finishColorVariance", e.finishVar);
  r("startParticleSize", e.startSize);
  r("startParticleSizeVariance", e.startSizeVar);
  r("finishParticleSize", e.finishSize);
  r("finishParticleSizeVariance", e.finishSizeVar);
  r("rotationStart", e.rotStart);
  r("rotationStartVariance", e.rotStartVar);
  r("rotationEnd", e.rotEnd);
  r("rotationEndVariance", e.rotEndVar);
  i("blendFuncSource", e.blendSrc);
  i("blendFuncDestination", e.blendDst);
  r("maxRadius", e.maxRadius);
  r("maxRadiusVariance", e.maxRadiusVar);
  r("minRadius", e.minRadius);
  r("rotatePerSecond", e.rotatePerSecond);
  r("rotatePerSecondVariance", e.rotatePerSecondVar);
  k["textureFileName"] = "<string>" + texture + "</string>";

  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
  s += "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : k) s += "    <key>" + key + "</key>\n    " + value + "\n";
  s += "</dict>\n</plist>\n";
  return s;
}

}  // namespace

// The editor's files emit maxParticles / particleLifespan particles a second while the
// duration lasts, so a short burst needs a large maximum to throw out a handful.
std::vector<ParticleFile> particleFiles() {
  std::vector<ParticleFile> out;
  // Passes the same texture name to the entry and to its text, so the two cannot disagree.
  auto add = [&](const char* name, const char* texture, const Emitter& e) {
    out.push_back({name, texture, plist(e, texture)});
  };

  {  // Golden stars bursting from the finger.
    Emitter e;
    // 80 / 0.8 is 100 stars a second, so 0.25 seconds throw out about 25.
    e.maxParticles = 80;
    e.duration = 0.25;
    e.life = 0.8;
    e.lifeVar = 0.25;
    e.angle = 90;
    e.angleVar = 180;
    e.speed = 230;
    e.speedVar = 90;
    e.gravityY = -260;
    e.start = {1, 0.9, 0.35, 1};
    // Only green and blue vary: green from 0.8 to 1 and blue from 0.05 to 0.65.
    e.startVar = {0, 0.1, 0.3, 0};
    e.finish = {1, 0.75, 0.2, 0};
    e.startSize = 44;
    e.startSizeVar = 14;
    e.finishSize = 12;
    // Stars start at any angle and end between 90 and 450 degrees, so they turn by different
    // amounts and in both directions.
    e.rotStartVar = 180;
    e.rotEnd = 270;
    e.rotEndVar = 180;
    add("Star.plist", "particle-star.png", e);
  }
  {  // Milky droplets thrown up by the spoon.
    Emitter e;
    e.maxParticles = 60;
    e.duration = 0.2;
    e.life = 0.6;
    e.lifeVar = 0.2;
    e.angle = 90;
    // Directions run from 30 to 150 degrees, an upward fan.
    e.angleVar = 60;
    e.speed = 260;
    e.speedVar = 80;
    e.srcVarX = 10;
    e.srcVarY = 6;
    // Strong enough that a drop thrown straight up at 260 is back near its starting height after
    // 0.6 seconds: 156 up against 162 down.
    e.gravityY = -900;
    e.start = {1, 1, 1, 0.95};
    e.finish = {1, 1, 1, 0};
    e.startSize = 26;
    e.startSizeVar = 10;
    e.finishSize = 8;
    add("liquid-white.plist", "particle-splash.png", e);
  }
  {  // Juice splash of a sliced fruit; the game sets its colour.
    Emitter e;
    // 140 / 0.7 is 200 a second, about 30 drops in 0.15 seconds.
    e.maxParticles = 140;
    e.duration = 0.15;
    e.life = 0.7;
    e.lifeVar = 0.25;
    e.angle = 90;
    e.angleVar = 180;
    e.speed = 320;
    e.speedVar = 140;
    e.srcVarX = 16;
    e.srcVarY = 16;
    e.gravityY = -1000;
    e.start = {1, 0.2, 0.3, 1};
    // Same as the start, so drops keep their colour and opacity and only shrink, from about 40 to
    // 10.
    e.finish = {1, 0.2, 0.3, 1};
    e.startSize = 40;
    e.startSizeVar = 16;
    e.finishSize = 10;
    e.finishSizeVar = 4;
    add("fruit.plist", "particle-juice.png", e);
  }
  {  // The machine's juice stream: falls for ever until stopped; the game sets its colour.
    Emitter e;
    // With no end to the emission this sets the density: 120 / 1.1 is about 109 a second, which
    // keeps close to 120 alive.
    e.maxParticles = 120;
    e.duration = -1;
    e.life = 1.1;
    e.lifeVar = 0.1;
    e.angle = 270;
    e.angleVar = 2;
    e.speed = 160;
    e.speedVar = 20;
    e.srcVarX = 9;
    e.srcVarY = 2;
    e.gravityY = -700;
    e.start = {1, 0.3, 0.5, 1};
    e.finish = {1, 0.3, 0.5, 1};
    e.startSize = 34;
    e.startSizeVar = 4;
    e.finishSize = 26;
    e.finishSizeVar = 4;
    add("water-1.plist", "particle-stream.png", e);
  }
  {  // Twinkling sparkles all over the new candy.
    Emitter e;
    e.maxParticles = 60;
    e.duration = 1.0;
    e.life = 1.1;
    e.lifeVar = 0.4;
    e.angle = 90;
    e.angleVar = 180;
    e.speed = 30;
    e.speedVar = 20;
    // Births spread over an area 440 wide and 480 high. Gravity stays at its default of zero, so
    // the sparkles only drift slowly.
    e.srcVarX = 220;
    e.srcVarY = 240;
    e.start = {1, 1, 0.8, 1};
    e.startVar = {0, 0.3, 0.4, 0};
    e.finish = {1, 0.8, 1, 0};
    e.startSize = 40;
    e.startSizeVar = 20;
    e.finishSize = 4;
    e.rotEnd = 180;
    e.rotEndVar = 90;
    e.blendSrc = 1;
    // The one effect that leaves the default blending: the destination factor goes from 771 to 1,
    // while the source factor repeats the default.
    e.blendDst = 1;
    add("ready.plist", "particle-sparkle.png", e);
  }
  {  // Candy crumbs flying from a bite.
    Emitter e;
    // 90 / 0.65 is about 138 a second, so roughly 21 crumbs in 0.15 seconds.
    e.maxParticles = 90;
    e.duration = 0.15;
    e.life = 0.65;
    e.lifeVar = 0.2;
    e.angle = 90;
    e.angleVar = 180;
    e.speed = 240;
    e.speedVar = 90;
    e.srcVarX = 20;
    e.srcVarY = 20;
    e.gravityY = -1100;
    e.start = {1, 0.85, 0.9, 1};
    e.startVar = {0, 0.15, 0.1, 0};
    // Alpha ends at 0.2, so crumbs are still faintly visible when their life runs out.
    e.finish = {1, 0.8, 0.9, 0.2};
    e.startSize = 22;
    e.startSizeVar = 8;
    e.finishSize = 10;
    e.rotStartVar = 180;
    e.rotEnd = 360;
    e.rotEndVar = 180;
    add("eat.plist", "particle-crumb.png", e);
  }
  return out;
}

}  // namespace bake
