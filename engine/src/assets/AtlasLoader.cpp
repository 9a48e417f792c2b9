/*
 * Turns a parsed property list into an Atlas, one AtlasFrame for each entry of its frames
 * dictionary. The keys present in an entry decide which of three readers handles it, and the
 * readers fetch values through shared helpers that check type, count and range. A helper writes
 * the reason for a failure, and readAtlas puts the frame's name in front of it. The first bad
 * frame ends the whole read.
 */
#include "assets/AtlasLoader.h"

#include <cmath>

namespace gd {

namespace {

// Far beyond any texture; a number past it (or one a float cannot hold) is damage, not a place.
constexpr double kMaxAtlasNumber = 65536;

// NaN fails this comparison too, so it is reported as out of range.
bool inRange(double v) { return std::fabs(v) <= kMaxAtlasNumber; }

// A missing optional key succeeds and leaves *out untouched, so the caller must set the default
// beforehand.
bool numberKey(const PlistValue& dict, const char* key, double* out, bool required, std::string* error) {
  const PlistValue* v = dict.find(key);
  if (!v) {
    if (required) *error = std::string("missing ") + key;
    return !required;
  }
  if (!v->number(out)) {
    *error = std::string("bad number in ") + key;
    return false;
  }
  if (!inRange(*out)) {
    *error = std::string("number out of range in ") + key;
    return false;
  }
  return true;
}

// A missing optional key succeeds with *out still empty, which is how callers recognise it. A key
// that is present with the wrong count is an error even when optional.
bool vectorKey(const PlistValue& dict, const char* key, size_t count, std::vector<double>* out, bool required,
               std::string* error) {
  const PlistValue* v = dict.find(key);
  if (!v) {
    if (required) *error = std::string("missing ") + key;
    return !required;
  }
  if (v->kind != PlistValue::Kind::String || !parsePlistNumbers(v->text, out) || out->size() != count) {
    *error = std::string("bad value of ") + key;
    return false;
  }
  for (double d : *out) {
    if (!inRange(d)) {
      *error = std::string("number out of range in ") + key;
      return false;
    }
  }
  return true;
}

// When the key is absent, *out keeps its earlier value, here the false that AtlasFrame starts
// with.
bool boolKey(const PlistValue& dict, const char* key, bool* out, std::string* error) {
  const PlistValue* v = dict.find(key);
  if (!v) return true;
  if (!v->boolean(out)) {
    *error = std::string("bad value of ") + key;
    return false;
  }
  return true;
}

bool readOldFrame(const PlistValue& d, AtlasFrame* f, std::string* error) {
  // The first four may start unset because their keys are required: the chain below returns before
  // they are read. The other four need their zeros.
  double x, y, w, h, ox = 0, oy = 0, ow = 0, oh = 0;
  if (!numberKey(d, "x", &x, true, error) || !numberKey(d, "y", &y, true, error) ||
      !numberKey(d, "width", &w, true, error) || !numberKey(d, "height", &h, true, error) ||
      !numberKey(d, "offsetX", &ox, false, error) || !numberKey(d, "offsetY", &oy, false, error) ||
      !numberKey(d, "originalWidth", &ow, false, error) || !numberKey(d, "originalHeight", &oh, false, error))
    return false;
  // Old packers wrote negative original sizes for some frames; the magnitude is the size.
  ow = std::fabs(ow);
  oh = std::fabs(oh);
  f->rect = Rect(float(x), float(y), float(w), float(h));
  f->offset = Vec2(float(ox), float(oy));
  // An absent or zero original size falls back to the frame's own: width 30 with originalWidth -40
  // gives 40, without the key 30.
  f->originalSize = Size(float(ow > 0 ? ow : w), float(oh > 0 ? oh : h));
  return true;
}

bool readFrameFormat(const PlistValue& d, AtlasFrame* f, std::string* error) {
  std::vector<double> r, o, s;
  if (!vectorKey(d, "frame", 4, &r, true, error) || !vectorKey(d, "offset", 2, &o, false, error) ||
      !vectorKey(d, "sourceSize", 2, &s, false, error) || !boolKey(d, "rotated", &f->rotated, error))
    return false;
  f->rect = Rect(float(r[0]), float(r[1]), float(r[2]), float(r[3]));
  if (o.size() == 2) f->offset = Vec2(float(o[0]), float(o[1]));
  f->originalSize = s.size() == 2 ? Size(float(s[0]), float(s[1])) : f->rect.size;
  return true;
}

bool readTextureRectFormat(const PlistValue& d, AtlasFrame* f, std::string* error) {
  std::vector<double> r, size, o, s;
  if (!vectorKey(d, "textureRect", 4, &r, true, error) ||
      !vectorKey(d, "spriteSize", 2, &size, false, error) ||
      !vectorKey(d, "spriteOffset", 2, &o, false, error) ||
      !vectorKey(d, "spriteSourceSize", 2, &s, false, error) ||
      !boolKey(d, "textureRotated", &f->rotated, error))
    return false;
  f->rect = Rect(float(r[0]), float(r[1]), float(r[2]), float(r[3]));
  // spriteSize replaces the size taken from textureRect. This must come before originalSize is
  // set, since that falls back to the final rect.size.
  if (size.size() == 2) f->rect.size = Size(float(size[0]), float(size[1]));
  if (o.size() == 2) f->offset = Vec2(float(o[0]), float(o[1]));
  f->originalSize = s.size() == 2 ? Size(float(s[0]), float(s[1])) : f->rect.size;
  // Unlike the other keys, malformed aliases are skipped and do not fail the frame.
  if (const PlistValue* aliases = d.find("aliases"); aliases && aliases->kind == PlistValue::Kind::Array)
    for (const auto& a : aliases->items)
      if (a.kind == PlistValue::Kind::String && !a.text.empty()) f->aliases.push_back(a.text);
  return true;
}

}  // namespace

bool readAtlas(const PlistValue& root, Atlas* out, std::string* error) {
  const PlistValue* frames = root.find("frames");
  if (!frames || !frames->isDict()) {
    *error = "no frames dictionary";
    return false;
  }
  if (const PlistValue* meta = root.find("metadata"); meta && meta->isDict()) {
    // The first key with a non-empty string wins, so the second counts only when the first is
    // absent, empty or no string.
    for (const char* key : {"textureFileName", "realTextureFileName"}) {
      const PlistValue* v = meta->find(key);
      if (v && v->kind == PlistValue::Kind::String && !v->text.empty()) {
        out->textureFile = v->text;
        break;
      }
    }
  }
  for (const auto& [name, d] : frames->entries) {
    if (!d.isDict()) {
      *error = "frame " + name + " is not a dictionary";
      return false;
    }
    AtlasFrame f;
    f.name = name;
    std::string why;
    bool ok;
    // An entry with both frame and textureRect is read by its frame key. One with neither goes to
    // the old reader, which reports a missing x if that is absent too.
    if (d.find("frame"))
      ok = readFrameFormat(d, &f, &why);
    else if (d.find("textureRect"))
      ok = readTextureRectFormat(d, &f, &why);
    else
      ok = readOldFrame(d, &f, &why);
    // Checked here once for all formats, after any spriteSize override. Offsets may be negative.
    if (ok &&
        (f.rect.size.width < 0 || f.rect.size.height < 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0)) {
      ok = false;
      why = "negative rectangle";
    }
    if (!ok) {
      *error = "frame " + name + ": " + why;
      // On failure, out keeps the texture name and the frames already added.
      return false;
    }
    out->frames.push_back(std::move(f));
  }
  return true;
}

}  // namespace gd
