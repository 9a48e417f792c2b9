#include "assets/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace gd {

namespace {

uint16_t u16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t u32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

struct Table {
  size_t start = 0, length = 0;
  bool found = false;
};

class Checker {
 public:
  Checker(const unsigned char* d, size_t size) : d_(d), size_(size) {}

  bool directory(size_t offset, std::string* why) {
    if (offset + 12 > size_) return fail(why, "no table directory");
    size_t count = u16(d_ + offset + 4);
    if (count == 0 || offset + 12 + count * 16 > size_) return fail(why, "table directory out of range");
    for (size_t i = 0; i < count; ++i) {
      const unsigned char* e = d_ + offset + 12 + i * 16;
      uint64_t start = u32(e + 8), length = u32(e + 12);
      if (start + length > size_) return fail(why, "a table lies outside the file");
      // stb_truetype uses the first entry of a tag, so a later duplicate must not be checked
      // in its place.
      Table t{size_t(start), size_t(length), true};
      for (auto [tag, table] : {std::pair{"head", &head_},
                                {"maxp", &maxp_},
                                {"hhea", &hhea_},
                                {"hmtx", &hmtx_},
                                {"cmap", &cmap_},
                                {"loca", &loca_},
                                {"glyf", &glyf_}})
        if (!table->found && !std::memcmp(e, tag, 4)) *table = t;
    }
    // Outline fonts in CFF form are not supported: only glyf outlines are checked.
    if (!head_.found || !maxp_.found || !hhea_.found || !hmtx_.found || !cmap_.found || !loca_.found ||
        !glyf_.found)
      return fail(why, "not a TrueType outline font");
    if (head_.length < 54 || maxp_.length < 6 || hhea_.length < 36) return fail(why, "short header table");
    // The em square divides every scale; the format allows 16 to 16384 units.
    size_t unitsPerEm = u16(d_ + head_.start + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return fail(why, "units per em out of range");
    // Metrics of glyphs past the last long entry are read from the one before the first
    // short one, which would lie before the table without any long entry.
    size_t longMetrics = u16(d_ + hhea_.start + 34);
    if (longMetrics == 0 || hmtx_.length < longMetrics * 4)
      return fail(why, "horizontal metrics out of range");
    return true;
  }

  bool locations(std::string* why) {
    glyphs_ = u16(d_ + maxp_.start + 4);
    longLoca_ = u16(d_ + head_.start + 50) != 0;
    size_t entry = longLoca_ ? 4 : 2;
    if (glyphs_ == 0 || loca_.length < (glyphs_ + 1) * entry) return fail(why, "glyph locations too short");
    for (size_t i = 0; i <= glyphs_; ++i)
      if (location(i) > glyf_.length) return fail(why, "glyph location out of range");
    return true;
  }

  bool characterMap(std::string* why) {
    const unsigned char* cmap = d_ + cmap_.start;
    if (cmap_.length < 4) return fail(why, "short character map");
    size_t count = u16(cmap + 2);
    if (4 + count * 8 > cmap_.length) return fail(why, "character map directory out of range");
    for (size_t i = 0; i < count; ++i) {
      size_t sub = u32(cmap + 4 + i * 8 + 4);
      if (sub + 8 > cmap_.length) return fail(why, "character map out of range");
      const unsigned char* s = cmap + sub;
      uint16_t format = u16(s);
      if (format == 12 || format == 13) {
        if (sub + 16 > cmap_.length) return fail(why, "character map out of range");
        uint64_t groups = u32(s + 12);
        if (sub + 16 + groups * 12 > cmap_.length) return fail(why, "character map groups out of range");
      }
    }
    return true;
  }

  // Composite glyphs name other glyphs; stb_truetype follows them recursively, so a cycle or
  // very deep nesting would exhaust the stack.
  void composites(std::vector<bool>* bad) {
    bad->assign(glyphs_, false);
    depth_.assign(glyphs_, kUnknown);
    extent_.assign(glyphs_, 0);
    for (size_t g = 0; g < glyphs_; ++g) (*bad)[g] = depthOf(g, 0) < 0;
  }

 private:
  static constexpr int kUnknown = -2, kVisiting = -3, kMaxDepth = 8;
  // Below the 16-bit limit by a margin for the reader's float arithmetic.
  static constexpr double kMostCoordinate = 32000;

  size_t location(size_t i) const {
    const unsigned char* p = d_ + loca_.start;
    return longLoca_ ? u32(p + i * 4) : size_t(u16(p + i * 2)) * 2;
  }

  // Nesting depth of a glyph, or -1 when it is unusable; extent_[g] becomes the largest
  // coordinate (in either direction) of its outline.
  int depthOf(size_t g, int level) {
    if (depth_[g] >= -1) return depth_[g];
    if (depth_[g] == kVisiting || level > kMaxDepth) return -1;
    size_t start = location(g), end = location(g + 1);
    extent_[g] = 0;
    if (end == start) return depth_[g] = 0;  // empty: nothing to follow
    // The reader takes only equal locations for an empty glyph; a glyph that ends before it
    // starts it would read from its start, with no end to bound it.
    if (end < start) return depth_[g] = -1;
    if (end - start < 10) return depth_[g] = -1;
    const unsigned char* p = d_ + glyf_.start + start;
    const unsigned char* limit = d_ + glyf_.start + end;
    int contours = int16_t(u16(p));
    if (contours >= 0) {
      extent_[g] = simpleGlyphExtent(p, limit, size_t(contours));
      return depth_[g] = extent_[g] >= 0 ? 0 : -1;
    }
    depth_[g] = kVisiting;
    int deepest = 0;
    double extent = 0;
    p += 10;
    for (;;) {
      if (p + 4 > limit) return depth_[g] = -1;
      uint16_t flags = u16(p), component = u16(p + 2);
      // The reader places parts only by offsets (not by matching points), and reads each
      // part's offsets and scales whole.
      size_t scales = (flags & 8) ? 1 : (flags & 0x40) ? 2 : (flags & 0x80) ? 4 : 0;
      size_t size = 4 + ((flags & 1) ? 4 : 2) + 2 * scales;
      if (!(flags & 2) || size_t(limit - p) < size) return depth_[g] = -1;
      if (component >= glyphs_) return depth_[g] = -1;
      int d = depthOf(component, level + 1);
      if (d < 0 || d + 1 > kMaxDepth) return depth_[g] = -1;
      deepest = d + 1 > deepest ? d + 1 : deepest;
      // The reader scales the part's points in float and stores them as 16-bit numbers: a
      // part that could land outside that range is unusable.
      double dx = (flags & 1) ? int16_t(u16(p + 4)) : int8_t(p[4]);
      double dy = (flags & 1) ? int16_t(u16(p + 6)) : int8_t(p[5]);
      const unsigned char* q = p + ((flags & 1) ? 8 : 6);
      double m[4] = {1, 0, 0, 1};
      if (scales == 1) m[0] = m[3] = int16_t(u16(q)) / 16384.0;
      if (scales == 2) m[0] = int16_t(u16(q)) / 16384.0, m[3] = int16_t(u16(q + 2)) / 16384.0;
      if (scales == 4)
        for (int i = 0; i < 4; ++i) m[i] = int16_t(u16(q + 2 * i)) / 16384.0;
      double partExtent = extent_[component];
      double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
      double x = sx * ((std::abs(m[0]) + std::abs(m[2])) * partExtent + std::abs(dx));
      double y = sy * ((std::abs(m[1]) + std::abs(m[3])) * partExtent + std::abs(dy));
      if (!(x <= kMostCoordinate && y <= kMostCoordinate)) return depth_[g] = -1;
      extent = std::max({extent, x, y});
      p += size;
      if (!(flags & 0x20)) break;
    }
    extent_[g] = int(std::ceil(extent));
    return depth_[g] = deepest;
  }

  // stb_truetype takes the point count from the last contour end point and starts a contour at
  // every end point it meets, so end points that do not rise would make it write more outline
  // vertices than it made room for; the flags and coordinates must also lie inside the glyph.
  // Returns the largest coordinate of the outline as the reader stores it, or -1.
  static int simpleGlyphExtent(const unsigned char* p, const unsigned char* limit, size_t contours) {
    if (contours == 0) return 0;
    const unsigned char* ends = p + 10;
    if (size_t(limit - ends) < contours * 2 + 2) return -1;
    for (size_t i = 1; i < contours; ++i)
      if (u16(ends + i * 2) <= u16(ends + i * 2 - 2)) return -1;
    size_t points = size_t(u16(ends + contours * 2 - 2)) + 1;
    const unsigned char* q = ends + contours * 2;
    size_t instructions = u16(q);
    q += 2;
    if (size_t(limit - q) < instructions) return -1;
    q += instructions;
    // A contour that starts off the curve makes the reader look at the point after its first;
    // for a last contour of one point that is past the outline.
    size_t lastStart = contours >= 2 ? size_t(u16(ends + contours * 2 - 4)) + 1 : 0;
    std::vector<unsigned char> pointFlags;
    pointFlags.reserve(points);
    size_t xBytes = 0, yBytes = 0;
    for (size_t i = 0; i < points;) {
      if (q >= limit) return -1;
      unsigned char flags = *q++;
      size_t repeat = 1;
      if (flags & 8) {
        if (q >= limit) return -1;
        repeat += *q++;
      }
      if (repeat > points - i) repeat = points - i;
      if (lastStart == points - 1 && i + repeat == points && !(flags & 1)) return -1;
      xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
      yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
      pointFlags.insert(pointFlags.end(), repeat, flags);
      i += repeat;
    }
    if (size_t(limit - q) < xBytes + yBytes) return -1;
    // Coordinates are deltas summed in an int and kept as 16 bits, as the reader does.
    int most = 0;
    for (int shortBit : {2, 4}) {
      int sameBit = shortBit << 3, at = 0;
      for (unsigned char flags : pointFlags) {
        if (flags & shortBit) {
          at += (flags & sameBit) ? *q : -*q;
          ++q;
        } else if (!(flags & sameBit)) {
          at += int16_t(u16(q));
          q += 2;
        }
        most = std::max(most, std::abs(int(int16_t(uint16_t(at)))));
      }
    }
    return most;
  }

  static bool fail(std::string* why, const char* message) {
    *why = message;
    return false;
  }

  const unsigned char* d_;
  size_t size_;
  Table head_, maxp_, hhea_, hmtx_, cmap_, loca_, glyf_;
  size_t glyphs_ = 0;
  bool longLoca_ = false;
  std::vector<int> depth_, extent_;
};

}  // namespace

bool checkFont(const unsigned char* data, size_t size, size_t offset, std::vector<bool>* badGlyphs,
               std::string* why) {
  Checker c(data, size);
  if (!c.directory(offset, why) || !c.locations(why) || !c.characterMap(why)) return false;
  c.composites(badGlyphs);
  return true;
}

}  // namespace gd
