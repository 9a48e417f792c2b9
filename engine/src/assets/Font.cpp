/*
 * Checks a TrueType file, then measures text and draws it into pictures through stb_truetype.
 * ready() does the checking and touches nothing shared, so it can run on a loading thread;
 * fromReady() then wraps the result in a Font. Measuring and drawing both split the UTF-8 text
 * into lines and place glyphs with the same layoutLine(), so the picture's size and its contents
 * agree. Positions stay in font units until a scale turns them into points or pixels.
 */
#include "gd/assets/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "assets/FontCheck.h"
#include "stb_truetype.h"

namespace gd {

// The buffer comes from calloc, so it has to go back through free and not delete.
struct FreeBytes {
  void operator()(unsigned char* p) const { std::free(p); }
};

struct Font::Impl {
  // The file, then kFontPadding zero bytes. Allocated zeroed rather than filled, so that the
  // padding's pages cost nothing until a read reaches them.
  std::unique_ptr<unsigned char, FreeBytes> data;
  // Indexed by glyph and filled by checkFont(). An index past its end counts as bad too.
  std::vector<bool> badGlyphs;
  // Keeps pointers into `data`, so the two must live and die together.
  stbtt_fontinfo info{};
  // descent is normally negative, which is why heights are taken as ascent - descent.
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

namespace {

// Lies above 0x10FFFF, so no decoded character can equal it.
constexpr uint32_t kInvalid = 0xFFFFFFFF;

// Decodes UTF-8 into code points, one list per line; bytes that are no UTF-8 are dropped.
std::vector<std::vector<uint32_t>> decodeLines(const std::string& s) {
  // Begins with one line, so even an empty text has one and measure() can subtract 1 from the
  // count.
  std::vector<std::vector<uint32_t>> lines(1);
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = kInvalid;
    size_t len = 1;
    size_t extra = c < 0x80             ? 0
                   : (c & 0xE0) == 0xC0 ? 1
                   : (c & 0xF0) == 0xE0 ? 2
                   : (c & 0xF8) == 0xF0 ? 3
                                        : 9;
    if (extra == 0) {
      cp = c;
    } else if (extra <= 3 && i + extra < s.size()) {
      // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. For C3 A9
      // that is 3, then 3 << 6 | 0x29 gives 0xE9.
      uint32_t v = c & (0x3F >> extra);
      bool ok = true;
      for (size_t k = 1; k <= extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        v = (v << 6) | (d & 0x3F);
      }
      static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
      // Refuses values written in more bytes than they need (C0 80 would give 0, below 0x80),
      // surrogates, and anything past the end of Unicode.
      if (ok && v >= kMin[extra] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
        len = extra + 1;
      }
    }
    // After a bad sequence len is still 1, so decoding resumes at the very next byte and a good
    // character there is not lost.
    i += len;
    if (cp == '\n')
      lines.emplace_back();
    else if (cp != '\r' && cp != kInvalid)
      lines.back().push_back(cp);
  }
  return lines;
}

struct Glyph {
  int index;
  float x;  // pen position in font units
};

// Glyph indices and pen positions of one line; returns the line's advance in font units.
float layoutLine(const stbtt_fontinfo& info, const std::vector<bool>& bad, const std::vector<uint32_t>& line,
                 std::vector<Glyph>* glyphs) {
  float pen = 0;
  int previous = 0;
  for (uint32_t cp : line) {
    int index = stbtt_FindGlyphIndex(&info, int(cp));
    // Glyph 0 is the font's "missing" glyph. A skipped character takes no room and leaves
    // `previous` alone, so its neighbours are kerned as if they were adjacent.
    if (index <= 0 || size_t(index) >= bad.size() || bad[size_t(index)]) continue;
    // Kerning moves the pen before the glyph is placed: advances of 500 and 600 with a kern of -20
    // put the second glyph at 480 and return 1080.
    if (previous) pen += float(stbtt_GetGlyphKernAdvance(&info, previous, index));
    if (glyphs) glyphs->push_back({index, pen});
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    pen += float(advance);
    previous = index;
  }
  return pen;
}

}  // namespace

// Carries the checked Impl from the thread that made it to the Font that will own it.
struct Font::Ready {
  std::unique_ptr<Impl> impl;
};

std::shared_ptr<Font::Ready> Font::ready(std::vector<unsigned char> data) {
  if (data.size() < 16) return nullptr;
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  auto impl = std::make_unique<Impl>();
  std::string why;
  // The check comes before stbtt_InitFont(), which is given no length and so cannot tell where the
  // file ends.
  if (offset < 0 || !checkFont(data.data(), data.size(), size_t(offset), &impl->badGlyphs, &why))
    return nullptr;
  impl->data.reset(static_cast<unsigned char*>(std::calloc(data.size() + kFontPadding, 1)));
  if (!impl->data) return nullptr;
  std::memcpy(impl->data.get(), data.data(), data.size());
  if (!stbtt_InitFont(&impl->info, impl->data.get(), offset)) return nullptr;
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  // A font with no height would give measure() lines of zero or negative size.
  if (impl->ascent - impl->descent <= 0) return nullptr;
  auto ready = std::make_shared<Ready>();
  ready->impl = std::move(impl);
  return ready;
}

// Passes null on, so fromData() can hand over the result of ready() untested. The Impl is released
// to the Font, whose destructor deletes it; a second call with the same Ready gives null.
Ref<Font> Font::fromReady(std::shared_ptr<Ready> ready, std::string name) {
  if (!ready || !ready->impl) return nullptr;
  Ref<Font> font(new Font());
  font->impl_ = ready->impl.release();
  font->name_ = std::move(name);
  return font;
}

Ref<Font> Font::fromData(std::vector<unsigned char> data, std::string name) {
  return fromReady(ready(std::move(data)), std::move(name));
}

Font::~Font() { delete impl_; }

// Uses the same test as layoutLine(), so layout skips no character of a covered text. Line breaks
// and invalid bytes are not considered, and an empty text is covered.
bool Font::covers(const std::string& utf8) const {
  for (const auto& line : decodeLines(utf8))
    for (uint32_t cp : line) {
      int index = stbtt_FindGlyphIndex(&impl_->info, int(cp));
      if (index <= 0 || size_t(index) >= impl_->badGlyphs.size() || impl_->badGlyphs[size_t(index)]) return false;
    }
  return true;
}

Size Font::measure(const std::string& utf8, float pointSize) const {
  // Written this way round so that a NaN is turned away as well.
  if (!(pointSize > 0)) return {};
  const stbtt_fontinfo& info = impl_->info;
  float scale = stbtt_ScaleForMappingEmToPixels(&info, pointSize);
  auto lines = decodeLines(utf8);
  float width = 0;
  for (const auto& line : lines) width = std::max(width, layoutLine(info, impl_->badGlyphs, line, nullptr));
  float lineHeight = float(impl_->ascent - impl_->descent + impl_->lineGap);
  float height = float(impl_->ascent - impl_->descent) + lineHeight * float(lines.size() - 1);
  return {width * scale, height * scale};
}

Ref<Image> Font::render(const std::string& utf8, float pointSize, float pixelsPerPoint, int maxWidth,
                        int maxHeight) const {
  Size size = measure(utf8, pointSize);
  if (!(pixelsPerPoint > 0)) return makeRef<Image>();
  // In double and clamped before the conversion: the measured size may be beyond any int.
  auto side = [](float extent, int limit) {
    // The small deduction stops rounding noise from adding a pixel: 40.0002 gives 40, while 40.5
    // still gives 41.
    float v = std::ceil(extent - 1e-3f);
    return !(v > 0) ? 0 : double(v) >= double(limit) ? std::max(limit, 0) : int(v);
  };
  // The limits cut the picture and do not shrink the text; what lies beyond the right or bottom
  // edge is not drawn.
  int w = side(size.width * pixelsPerPoint, maxWidth);
  int h = side(size.height * pixelsPerPoint, maxHeight);
  auto image = makeRef<Image>(w, h);
  if (image->empty()) return image;

  const stbtt_fontinfo& info = impl_->info;
  float scale = stbtt_ScaleForMappingEmToPixels(&info, pointSize * pixelsPerPoint);
  float lineHeight = float(impl_->ascent - impl_->descent + impl_->lineGap) * scale;
  std::vector<unsigned char> coverage(size_t(w) * h, 0);
  std::vector<unsigned char> bitmap;
  std::vector<Glyph> glyphs;
  auto lines = decodeLines(utf8);
  for (size_t li = 0; li < lines.size(); ++li) {
    glyphs.clear();
    layoutLine(info, impl_->badGlyphs, lines[li], &glyphs);
    // Measured down from the top of the picture, so the first baseline lies one ascent below it.
    float baseline = float(impl_->ascent) * scale + lineHeight * float(li);
    // Lines and glyphs beyond the picture by more than any usable glyph is large are skipped
    // before their positions are turned into ints.
    float margin = 4.0f * float(w + h);
    if (!(baseline < float(h) + margin)) break;
    int baseY = int(std::floor(baseline));
    // The whole part chooses the pixel and the fraction goes to the rasteriser, so a pen at 12.25
    // draws at 12 shifted by 0.25 and spacing stays even.
    float shiftY = baseline - float(baseY);
    for (const Glyph& g : glyphs) {
      float penX = g.x * scale;
      if (!(penX < float(w) + margin && penX > -margin)) continue;
      int baseX = int(std::floor(penX));
      float shiftX = penX - float(baseX);
      int x0, y0, x1, y1;
      stbtt_GetGlyphBitmapBoxSubpixel(&info, g.index, scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
      int gw = x1 - x0, gh = y1 - y0;
      // A glyph far larger than the picture can only come from a damaged outline.
      if (gw <= 0 || gh <= 0 || gw > 4 * (w + h) || gh > 4 * (w + h)) continue;
      // Added as doubles, because a large box offset could overflow an int.
      if (double(baseX) + x0 >= w || double(baseY) + y0 >= h || double(baseX) + x1 <= 0 ||
          double(baseY) + y1 <= 0)
        continue;  // wholly outside the (possibly clipped) picture
      bitmap.assign(size_t(gw) * gh, 0);
      stbtt_MakeGlyphBitmapSubpixel(&info, bitmap.data(), gw, gh, gw, scale, scale, shiftX, shiftY, g.index);
      for (int y = 0; y < gh; ++y) {
        int ty = baseY + y0 + y;
        // A glyph that is partly outside still gets its inner pixels drawn, so each row and column
        // is tested.
        if (ty < 0 || ty >= h) continue;
        for (int x = 0; x < gw; ++x) {
          int tx = baseX + x0 + x;
          if (tx < 0 || tx >= w) continue;
          unsigned char& c = coverage[size_t(ty) * w + tx];
          // Overlapping glyph edges add up, as they would when drawn one after another.
          c = static_cast<unsigned char>(std::min(255, c + bitmap[size_t(y) * gw + x]));
        }
      }
    }
  }
  uint32_t* p = image->data();
  for (size_t i = 0; i < coverage.size(); ++i) {
    // Coverage goes into all four channels, which amounts to white with its colour already
    // multiplied by alpha.
    uint8_t c = coverage[i];
    p[i] = Image::pack(c, c, c, c);
  }
  return image;
}

}  // namespace gd
