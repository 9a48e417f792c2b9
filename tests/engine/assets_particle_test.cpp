#include <gtest/gtest.h>

#include <tuple>

#include "assets_test_support.h"
#include "gd/assets/Assets.h"
#include "gd/scene/ParticleSystem.h"

namespace gd {
namespace {

using testing::LogCapture;
using testing::ScratchDir;

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

std::string base64(const std::vector<unsigned char>& in) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t v = uint32_t(in[i]) << 16;
    if (i + 1 < in.size()) v |= uint32_t(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= in[i + 2];
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? abc[v & 63] : '=';
  }
  return out;
}

class Particles : public ::testing::Test {
 protected:
  Particles() { assets.setRoot(dir.path()); }
  ScratchDir dir;
  Assets assets;
  LogCapture log;
};

TEST_F(Particles, ReadsTheEditorKeys) {
  dir.copyData("rgba.png", "fx/dot.png");
  dir.write("fx/star.plist", plist(R"(
    <key>emitterType</key><real>0</real>
    <key>maxParticles</key><real>40</real>
    <key>duration</key><real>0.25</real>
    <key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>
    <key>angle</key><real>90</real><key>angleVariance</key><integer>360</integer>
    <key>speed</key><string>120</string><key>speedVariance</key><real>30</real>
    <key>sourcePositionVariancex</key><real>5</real><key>sourcePositionVariancey</key><real>6</real>
    <key>gravityx</key><real>1</real><key>gravityy</key><real>-200</real>
    <key>radialAcceleration</key><real>7</real><key>radialAccelVariance</key><real>8</real>
    <key>tangentialAcceleration</key><real>9</real><key>tangentialAccelVariance</key><real>10</real>
    <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
    <key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>
    <key>startColorVarianceAlpha</key><real>0.125</real>
    <key>finishColorBlue</key><real>0.75</real><key>finishColorVarianceRed</key><real>0.0625</real>
    <key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>4</real>
    <key>finishParticleSize</key><real>-1</real><key>finishParticleSizeVariance</key><real>2</real>
    <key>rotationStart</key><real>11</real><key>rotationStartVariance</key><real>12</real>
    <key>rotationEnd</key><real>13</real><key>rotationEndVariance</key><real>14</real>
    <key>rotationIsDir</key><true/>
    <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>dot.png</string>)"));
  const ParticleConfig* c = assets.particleConfig("fx/star.plist");
  ASSERT_TRUE(c);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(c->file, "fx/star.plist");
  EXPECT_EQ(c->mode, ParticleConfig::Mode::Gravity);
  EXPECT_EQ(c->maxParticles, 40);
  EXPECT_FLOAT_EQ(c->emissionRate, 20);
  const std::pair<float, float> numbers[] = {
      {c->duration, 0.25f},
      {c->life, 2},
      {c->lifeVariance, 0.5f},
      {c->angle, 90},
      {c->angleVariance, 360},
      {c->speed, 120},
      {c->speedVariance, 30},
      {c->sourcePositionVariance.x, 5},
      {c->sourcePositionVariance.y, 6},
      {c->gravity.x, 1},
      {c->gravity.y, -200},
      {c->radialAccel, 7},
      {c->radialAccelVariance, 8},
      {c->tangentialAccel, 9},
      {c->tangentialAccelVariance, 10},
      {c->startSize, 32},
      {c->startSizeVariance, 4},
      {c->endSize, -1},
      {c->endSizeVariance, 2},
      {c->startSpin, 11},
      {c->startSpinVariance, 12},
      {c->endSpin, 13},
      {c->endSpinVariance, 14},
  };
  for (size_t i = 0; i < std::size(numbers); ++i) EXPECT_FLOAT_EQ(numbers[i].first, numbers[i].second) << i;
  EXPECT_EQ(c->startColor, (Color4F{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(c->startColorVariance, (Color4F{0, 0, 0, 0.125f}));
  EXPECT_EQ(c->endColor, (Color4F{0, 0, 0.75f, 0}));
  EXPECT_EQ(c->endColorVariance, (Color4F{0.0625f, 0, 0, 0}));
  EXPECT_TRUE(c->rotationIsDir);
  EXPECT_EQ(c->blend, (BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}));
  // The texture is named relative to the particle file and shared with the texture cache.
  ASSERT_TRUE(c->texture);
  EXPECT_EQ(c->texture.get(), assets.texture("fx/dot.png").get());
  EXPECT_EQ(c, assets.particleConfig("fx/star.plist"));
}

TEST_F(Particles, RadiusModeAndDefaults) {
  dir.write("r.plist", plist(R"(
    <key>emitterType</key><integer>1</integer>
    <key>maxRadius</key><real>100</real><key>maxRadiusVariance</key><real>10</real>
    <key>minRadius</key><real>5</real><key>minRadiusVariance</key><real>1</real>
    <key>rotatePerSecond</key><real>-45</real><key>rotatePerSecondVariance</key><real>3</real>)"));
  const ParticleConfig* c = assets.particleConfig("r.plist");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->mode, ParticleConfig::Mode::Radius);
  EXPECT_FLOAT_EQ(c->startRadius, 100);
  EXPECT_FLOAT_EQ(c->startRadiusVariance, 10);
  EXPECT_FLOAT_EQ(c->endRadius, 5);
  EXPECT_FLOAT_EQ(c->endRadiusVariance, 1);
  EXPECT_FLOAT_EQ(c->rotatePerSecond, -45);
  EXPECT_FLOAT_EQ(c->rotatePerSecondVariance, 3);
  // Absent keys keep the documented defaults; no life means no emission rate to divide by.
  EXPECT_FLOAT_EQ(c->duration, -1);
  EXPECT_FLOAT_EQ(c->endSize, -1);
  EXPECT_FLOAT_EQ(c->emissionRate, 0);
  EXPECT_EQ(c->blend, BlendFunc::premultiplied());
  // Without any picture the config still loads; the missing texture is reported.
  EXPECT_FALSE(c->texture);
  EXPECT_EQ(log.count("r.plist"), 1);
}

TEST_F(Particles, EmbeddedPictureStandsInForAMissingFile) {
  dir.copyData("embedded.plist", "gz.plist");  // gzip-compressed, file not in the package
  const ParticleConfig* gz = assets.particleConfig("gz.plist");
  ASSERT_TRUE(gz);
  ASSERT_TRUE(gz->texture);
  EXPECT_EQ(gz->texture->pixelsWide(), 1);
  EXPECT_EQ(gz->texture->image().at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(gz->mode, ParticleConfig::Mode::Radius);
  EXPECT_FLOAT_EQ(gz->emissionRate, 20);

  std::string plain = base64(testing::readData("rgba.png"));
  dir.write("plain.plist", plist("<key>textureImageData</key><string>" + plain + "</string>"));
  const ParticleConfig* p = assets.particleConfig("plain.plist");
  ASSERT_TRUE(p && p->texture);
  EXPECT_EQ(p->texture->image().at(1, 0), 0x80008000u);

  // When the named file exists it wins over the embedded copy.
  dir.copyData("palette.png", "named.png");
  dir.write("named.plist", plist("<key>textureFileName</key><string>named.png</string>"
                                 "<key>textureImageData</key><string>" +
                                 plain + "</string>"));
  const ParticleConfig* n = assets.particleConfig("named.plist");
  ASSERT_TRUE(n && n->texture);
  EXPECT_EQ(n->texture->pixelsWide(), 3);

  dir.write("junk.plist", plist("<key>textureImageData</key><string>H4sI!!!!</string>"));
  const ParticleConfig* j = assets.particleConfig("junk.plist");
  ASSERT_TRUE(j);
  EXPECT_FALSE(j->texture);
  EXPECT_EQ(log.count("junk.plist"), 1);
}

TEST_F(Particles, MalformedFilesGiveNullAndOneLine) {
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", "<plist><dict><key>maxParticles</key><real>3"},
      {"bad number", plist("<key>speed</key><real>fast</real>")},
      {"sloppy string that is no number", plist("<key>angle</key><string>up</string>")},
      {"unknown blend factor", plist("<key>blendFuncSource</key><integer>12345</integer>")},
      {"unknown emitter", plist("<key>emitterType</key><integer>7</integer>")},
      {"not a dictionary", "<plist><array/></plist>"},
      {"size beyond float", plist("<key>startParticleSize</key><real>1e39</real>")},
      {"blend factor beyond int", plist("<key>blendFuncSource</key><real>4294967297</real>")},
      {"negative maxParticles", plist("<key>maxParticles</key><real>-1</real>")},
  };
  int i = 0;
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    std::string name = "bad" + std::to_string(i++) + ".plist";
    dir.write(name, text);
    expectFailsWithOneLine(log, name, [&](const std::string& n) { return assets.particleConfig(n); });
  }
}

// Any count from a file, however large, becomes at most kMaxParticles with a line saying so:
// no wrap to a negative or small number, no allocation of billions of particles.
TEST_F(Particles, MaxParticlesIsCappedWithOneLine) {
  const std::tuple<const char*, int, int> cases[] = {
      {"10000", 10000, 0},        {"10001", kMaxParticles, 1}, {"2000000000", kMaxParticles, 1},
      {"1e10", kMaxParticles, 1}, {"1e300", kMaxParticles, 1},
  };
  dir.copyData("palette.png", "dot.png");
  int i = 0;
  for (const auto& [value, expected, lines] : cases) {
    SCOPED_TRACE(value);
    std::string name = "many" + std::to_string(i++) + ".plist";
    dir.write(name, plist(std::string("<key>textureFileName</key><string>dot.png</string>"
                                      "<key>maxParticles</key><real>") +
                          value + "</real>"));
    log.lines.clear();
    const ParticleConfig* c = assets.particleConfig(name);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, expected);
    EXPECT_EQ(log.count(name), lines);
    EXPECT_EQ(log.count("capped at 10000"), lines);
  }
  ParticleSystem system;
  system.setTotalParticles(2000000000);
  EXPECT_EQ(system.totalParticles(), kMaxParticles);
}

TEST(BlendFactors, NamesAndNumbersRoundTrip) {
  const std::pair<int, const char*> table[] = {
      {0, "ZERO"},          {1, "ONE"},
      {0x300, "SRC_COLOR"}, {0x301, "ONE_MINUS_SRC_COLOR"},
      {0x302, "SRC_ALPHA"}, {0x303, "ONE_MINUS_SRC_ALPHA"},
      {0x304, "DST_ALPHA"}, {0x305, "ONE_MINUS_DST_ALPHA"},
      {0x306, "DST_COLOR"}, {0x307, "ONE_MINUS_DST_COLOR"},
  };
  for (const auto& [number, name] : table) {
    BlendFactor f{};
    ASSERT_TRUE(blendFactorFromInt(number, &f)) << number;
    EXPECT_STREQ(blendFactorName(f), name);
  }
  BlendFactor untouched = BlendFactor::One;
  EXPECT_FALSE(blendFactorFromInt(2, &untouched));
  EXPECT_EQ(untouched, BlendFactor::One);
  EXPECT_STREQ(blendFactorName(static_cast<BlendFactor>(0x308)), "UNKNOWN");
}

}  // namespace
}  // namespace gd
