#include "assets/ParticleLoader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace gd {

namespace {

// Numbers are optional; a present key that is not a number makes the file malformed.
class Reader {
 public:
  Reader(const PlistValue& root, std::string* error) : root_(root), error_(error) {}

  bool real(const char* key, double* out) {
    const PlistValue* v = root_.find(key);
    if (!v || !ok()) return false;
    if (!v->number(out)) {
      *error_ = std::string("bad number in ") + key;
      return false;
    }
    return true;
  }
  void number(const char* key, float* out) {
    double d;
    if (!real(key, &d)) return;
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
      *error_ = std::string("number out of range in ") + key;
      return;
    }
    *out = float(d);
  }
  void integer(const char* key, int* out) {
    double d;
    if (!real(key, &d)) return;
    d = std::round(d);
    if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max()))) {
      *error_ = std::string("number out of range in ") + key;
      return;
    }
    *out = int(d);
  }
  void color(const char* prefix, Color4F* out) {
    std::string p = prefix;
    number((p + "Red").c_str(), &out->r);
    number((p + "Green").c_str(), &out->g);
    number((p + "Blue").c_str(), &out->b);
    number((p + "Alpha").c_str(), &out->a);
  }
  void blend(const char* key, BlendFactor* out) {
    int value = static_cast<int>(*out);
    integer(key, &value);
    if (ok() && !blendFactorFromInt(value, out)) *error_ = std::string("unknown blend factor in ") + key;
  }
  std::string string(const char* key) {
    const PlistValue* v = root_.find(key);
    return v && (v->kind == PlistValue::Kind::String || v->kind == PlistValue::Kind::Data) ? v->text : "";
  }
  bool ok() const { return error_->empty(); }

 private:
  const PlistValue& root_;
  std::string* error_;
};

int base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

bool decodeBase64(const std::string& text, std::vector<unsigned char>* out) {
  out->clear();
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : text) {
    if (c == '=') break;
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    int v = base64Value(c);
    if (v < 0) return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out->push_back(static_cast<unsigned char>(acc >> bits));
    }
  }
  return !out->empty();
}

// Enough for any particle picture; stops a small "zip bomb" from exhausting memory.
constexpr size_t kMaxInflated = 64u * 1024 * 1024;

bool inflateAll(const std::vector<unsigned char>& in, std::vector<unsigned char>* out, std::string* error) {
  z_stream z{};
  // 15 + 32: accept both zlib and gzip headers.
  if (inflateInit2(&z, 15 + 32) != Z_OK) {
    *error = "zlib initialisation failed";
    return false;
  }
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = uInt(in.size());
  out->clear();
  unsigned char chunk[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out->insert(out->end(), chunk, chunk + (sizeof chunk - z.avail_out));
    if (out->size() > kMaxInflated) {
      rc = Z_MEM_ERROR;
      break;
    }
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      rc = Z_DATA_ERROR;  // input ended before the stream did
      break;
    }
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    *error = "embedded image does not inflate";
    return false;
  }
  return true;
}

}  // namespace

bool readParticleConfig(const PlistValue& root, ParticleConfig* out, ParticleTextureSource* texture,
                        std::string* error, std::string* warning) {
  error->clear();
  if (warning) warning->clear();
  if (!root.isDict()) {
    *error = "not a dictionary";
    return false;
  }
  ParticleConfig& c = *out;
  Reader r(root, error);
  int mode = 0;
  r.integer("emitterType", &mode);
  if (r.ok() && mode != 0 && mode != 1) *error = "unknown emitterType";
  c.mode = mode == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
  double maxParticles = c.maxParticles;
  r.real("maxParticles", &maxParticles);
  if (r.ok() && !(maxParticles >= 0)) *error = "negative maxParticles";
  maxParticles = std::round(maxParticles);
  if (r.ok() && maxParticles > kMaxParticles) {
    if (warning)
      *warning = "maxParticles " + std::to_string(std::llround(std::min(maxParticles, 1e18))) +
                 " capped at " + std::to_string(kMaxParticles);
    maxParticles = kMaxParticles;
  }
  if (r.ok()) c.maxParticles = int(maxParticles);
  r.number("duration", &c.duration);
  r.number("particleLifespan", &c.life);
  r.number("particleLifespanVariance", &c.lifeVariance);
  r.number("angle", &c.angle);
  r.number("angleVariance", &c.angleVariance);
  r.number("sourcePositionVariancex", &c.sourcePositionVariance.x);
  r.number("sourcePositionVariancey", &c.sourcePositionVariance.y);
  r.color("startColor", &c.startColor);
  r.color("startColorVariance", &c.startColorVariance);
  r.color("finishColor", &c.endColor);
  r.color("finishColorVariance", &c.endColorVariance);
  r.number("startParticleSize", &c.startSize);
  r.number("startParticleSizeVariance", &c.startSizeVariance);
  r.number("finishParticleSize", &c.endSize);
  r.number("finishParticleSizeVariance", &c.endSizeVariance);
  r.number("rotationStart", &c.startSpin);
  r.number("rotationStartVariance", &c.startSpinVariance);
  r.number("rotationEnd", &c.endSpin);
  r.number("rotationEndVariance", &c.endSpinVariance);
  r.blend("blendFuncSource", &c.blend.src);
  r.blend("blendFuncDestination", &c.blend.dst);

  r.number("gravityx", &c.gravity.x);
  r.number("gravityy", &c.gravity.y);
  r.number("speed", &c.speed);
  r.number("speedVariance", &c.speedVariance);
  r.number("radialAcceleration", &c.radialAccel);
  r.number("radialAccelVariance", &c.radialAccelVariance);
  r.number("tangentialAcceleration", &c.tangentialAccel);
  r.number("tangentialAccelVariance", &c.tangentialAccelVariance);
  if (const PlistValue* v = root.find("rotationIsDir"); v && r.ok() && !v->boolean(&c.rotationIsDir))
    *error = "bad value of rotationIsDir";

  r.number("maxRadius", &c.startRadius);
  r.number("maxRadiusVariance", &c.startRadiusVariance);
  r.number("minRadius", &c.endRadius);
  r.number("minRadiusVariance", &c.endRadiusVariance);
  r.number("rotatePerSecond", &c.rotatePerSecond);
  r.number("rotatePerSecondVariance", &c.rotatePerSecondVariance);
  if (!r.ok()) return false;

  c.emissionRate = c.life > 0 ? float(c.maxParticles) / c.life : 0;
  texture->fileName = r.string("textureFileName");
  texture->imageData = r.string("textureImageData");
  return true;
}

bool unpackEmbeddedImage(const std::string& base64, std::vector<unsigned char>* png, std::string* error) {
  std::vector<unsigned char> raw;
  if (!decodeBase64(base64, &raw)) {
    *error = "textureImageData is not base64";
    return false;
  }
  bool gzip = raw.size() >= 2 && raw[0] == 0x1f && raw[1] == 0x8b;
  // A zlib header's first two bytes, read big-endian, are a multiple of 31 with method 8.
  bool zlib = raw.size() >= 2 && (raw[0] & 0x0f) == 8 && ((raw[0] << 8) | raw[1]) % 31 == 0;
  if (!gzip && !zlib) {
    *png = std::move(raw);
    return true;
  }
  return inflateAll(raw, png, error);
}

}  // namespace gd
