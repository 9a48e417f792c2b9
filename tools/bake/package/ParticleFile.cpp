/*
 * Builds the text of the package's particle files from a table of settings. particleFiles goes
 * through kEffects in order and passes each emitter to plist, which collects the keys in a sorted
 * map and then prints them. Fields an effect leaves out keep the defaults of Emitter. Nothing is
 * written to disk here, and textures are only named, so the package must hold an image under each
 * of those names.
 */
#include "package/ParticleFile.h"

#include <cstdio>
#include <map>

namespace bake {

namespace {

// Channels are fractions from 0 to 1, both for colours and for their variances.
struct Rgba {
  double r, g, b, a;
};

// One effect's settings; the defaults are a quiet gravity emitter.
struct Emitter {
  int emitterType = 0;  // 0 gravity, 1 radius
  // With the rate described above kEffects, Star.plist gives 80 / 0.8 = 100 particles a second,
  // and over 0.25 seconds about 25. Changing the life therefore changes the number thrown out as
  // well.
  int maxParticles = 30;
  // In seconds; -1 keeps the emitter running until it is stopped, as water-1.plist does.
  double duration = 0.1;
  // Each Var field is the spread to either side of its value: a life of 1 with 0.2 gives 0.8 to
  // 1.2 seconds.
  double life = 1, lifeVar = 0.2;
  // In degrees, with 90 pointing up and 270 down. A spread of 180 covers the full circle, while
  // the 60 of liquid-white.plist keeps its drops within 30 to 150.
  double angle = 90, angleVar = 180;
  double speed = 100, speedVar = 30;
  // Half the width and height of the area where particles appear; zero starts them all at one
  // point.
  double srcVarX = 0, srcVarY = 0;
  // Negative gravityY pulls particles down.
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  // The finish alpha of 0 makes particles fade out as they age. An effect that sets `finish`
  // replaces all four channels, so it must give its own alpha: fruit.plist uses 1 and stays solid.
  Rgba start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
  double startSize = 30, startSizeVar = 5, finishSize = 10, finishSizeVar = 0;
  double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
  // Both numbers go into the file unchanged; ready.plist is the one effect with a different
  // destination value.
  int blendSrc = 1, blendDst = 771;
  // These belong to the radius type. The effects below are all of the gravity type and leave them
  // at zero, but plist writes their keys all the same.
  double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
};

// Four fixed decimals, so 0.35 becomes 0.3500 and finer steps are lost. The decimal point follows
// the C locale, so setting another locale in the program could change the files.
std::string real(double v) {
  char b[48];
  std::snprintf(b, sizeof b, "%.4f", v);
  return b;
}

// The texture name goes into the XML as it stands, so it must hold no & or < character.
std::string plist(const Emitter& e, const std::string& texture) {
  // Because the map sorts, the order of the calls below does not affect the file, and a key set
  // twice keeps its last value.
  std::map<std::string, std::string> k;  // sorted keys, as editors write them
  auto r = [&](const char* key, double v) { k[key] = "<real>" + real(v) + "</real>"; };
  auto i = [&](const char* key, int v) { k[key] = "<integer>" + std::to_string(v) + "</integer>"; };
  // One prefix makes four keys: startColorVariance becomes startColorVarianceRed, and likewise for
  // Green, Blue and Alpha.
  auto color = [&](const char* prefix, Rgba c) {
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
  // The source position is zero for every effect; only the spread around it comes from the
  // settings.
  r("sourcePositionx", 0);
  r("sourcePositiony", 0);
  r("sourcePositionVariancex", e.srcVarX);
  r("sourcePositionVariancey", e.srcVarY);
  r("gravityx", e.gravityX);
  r("gravityy", e.gravityY);
  r("radialAcceleration", e.radialAccel);
  // The variance keys shorten the word to Accel while the main keys spell it out. Readers look
  // keys up by exact name, so the spelling must not be evened out.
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
  // The stored values already carry their real, integer or string tags, so each pair is printed as
  // it is.
  for (const auto& [key, value] : k) s += "    <key>" + key + "</key>\n    " + value + "\n";
  s += "</dict>\n</plist>\n";
  return s;
}

// One particle file: its name, its texture (a loose image file of the package) and its settings.
struct Effect {
  const char* name;
  const char* texture;
  // The table fills this with designated initializers, which must follow the order in which
  // Emitter declares its fields. Moving a field there means moving it in the effects that set it.
  Emitter emitter;
};

// The editor's files emit maxParticles / particleLifespan particles a second while the
// duration lasts, so a short burst needs a large maximum to throw out a handful.
const Effect kEffects[] = {
    // Golden stars bursting from the finger.
    {"Star.plist", "particle-star.png",
     {
         .maxParticles = 80,
         .duration = 0.25,
         .life = 0.8,
         .lifeVar = 0.25,
         .angle = 90,
         .angleVar = 180,
         .speed = 230,
         .speedVar = 90,
         .gravityY = -260,
         .start = {1, 0.9, 0.35, 1},
         .startVar = {0, 0.1, 0.3, 0},
         .finish = {1, 0.75, 0.2, 0},
         .startSize = 44,
         .startSizeVar = 14,
         .finishSize = 12,
         .rotStartVar = 180,
         .rotEnd = 270,
         .rotEndVar = 180,
     }},
    // Milky droplets thrown up by the spoon.
    {"liquid-white.plist", "particle-splash.png",
     {
         .maxParticles = 60,
         .duration = 0.2,
         .life = 0.6,
         .lifeVar = 0.2,
         .angle = 90,
         .angleVar = 60,
         .speed = 260,
         .speedVar = 80,
         .srcVarX = 10,
         .srcVarY = 6,
         .gravityY = -900,
         .start = {1, 1, 1, 0.95},
         .finish = {1, 1, 1, 0},
         .startSize = 26,
         .startSizeVar = 10,
         .finishSize = 8,
     }},
    // Juice splash of a sliced fruit; the game sets its colour.
    {"fruit.plist", "particle-juice.png",
     {
         .maxParticles = 140,
         .duration = 0.15,
         .life = 0.7,
         .lifeVar = 0.25,
         .angle = 90,
         .angleVar = 180,
         .speed = 320,
         .speedVar = 140,
         .srcVarX = 16,
         .srcVarY = 16,
         .gravityY = -1000,
         .start = {1, 0.2, 0.3, 1},
         .finish = {1, 0.2, 0.3, 1},
         .startSize = 40,
         .startSizeVar = 16,
         .finishSize = 10,
         .finishSizeVar = 4,
     }},
    // The machine's juice stream: falls for ever until stopped; the game sets its colour.
    {"water-1.plist", "particle-stream.png",
     {
         .maxParticles = 120,
         .duration = -1,
         .life = 1.1,
         .lifeVar = 0.1,
         .angle = 270,
         .angleVar = 2,
         .speed = 160,
         .speedVar = 20,
         .srcVarX = 9,
         .srcVarY = 2,
         .gravityY = -700,
         .start = {1, 0.3, 0.5, 1},
         .finish = {1, 0.3, 0.5, 1},
         .startSize = 34,
         .startSizeVar = 4,
         .finishSize = 26,
         .finishSizeVar = 4,
     }},
    // Twinkling sparkles all over the new candy.
    {"ready.plist", "particle-sparkle.png",
     {
         .maxParticles = 60,
         .duration = 1.0,
         .life = 1.1,
         .lifeVar = 0.4,
         .angle = 90,
         .angleVar = 180,
         .speed = 30,
         .speedVar = 20,
         .srcVarX = 220,
         .srcVarY = 240,
         .start = {1, 1, 0.8, 1},
         .startVar = {0, 0.3, 0.4, 0},
         .finish = {1, 0.8, 1, 0},
         .startSize = 40,
         .startSizeVar = 20,
         .finishSize = 4,
         .rotEnd = 180,
         .rotEndVar = 90,
         .blendSrc = 1,
         .blendDst = 1,
     }},
    // Candy crumbs flying from a bite.
    {"eat.plist", "particle-crumb.png",
     {
         .maxParticles = 90,
         .duration = 0.15,
         .life = 0.65,
         .lifeVar = 0.2,
         .angle = 90,
         .angleVar = 180,
         .speed = 240,
         .speedVar = 90,
         .srcVarX = 20,
         .srcVarY = 20,
         .gravityY = -1100,
         .start = {1, 0.85, 0.9, 1},
         .startVar = {0, 0.15, 0.1, 0},
         .finish = {1, 0.8, 0.9, 0.2},
         .startSize = 22,
         .startSizeVar = 8,
         .finishSize = 10,
         .rotStartVar = 180,
         .rotEnd = 360,
         .rotEndVar = 180,
     }},
};

}  // namespace

std::vector<ParticleFile> particleFiles() {
  std::vector<ParticleFile> out;
  // The texture is passed both to the record and to plist, so the name in the property list and
  // the one given to the caller agree.
  for (const Effect& e : kEffects) out.push_back({e.name, e.texture, plist(e.emitter, e.texture)});
  return out;
}

}  // namespace bake
