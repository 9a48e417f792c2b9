/*
 * Cuts each picture down to its visible box, places the boxes on one page without overlap, copies
 * the pixels across and describes the result as property list text. packAtlas tries page shapes in
 * order of area, with a fresh MaxRects for each, and stops at the first that takes every frame.
 * Its frames stay in input order until the pixels are copied, because frames[k] is matched to
 * inputs[k] by index; only the page's copy is sorted by name. The page is written only on success.
 */
#include "package/AtlasPacker.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace bake {

namespace {

constexpr int kPadding = 2;  // transparent gap so filtering never reads a neighbour

// The far edges x + w and y + h lie outside the rectangle, so two that merely touch do not
// overlap.
struct FreeRect {
  int x, y, w, h;
};

// Also true for equal rectangles, which place has to allow for when it drops duplicates.
bool contains(const FreeRect& a, const FreeRect& b) {
  return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// Keeps the empty space as a list of free rectangles that may overlap one another. Each is wholly
// free, so insert only has to test a block against one entry at a time.
class MaxRects {
 public:
  MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

  // Finds a place for w x h (or h x w); false when nothing fits.
  bool insert(int w, int h, int* outX, int* outY, bool* outRotated) {
    // INT_MAX marks that no candidate has been found yet; the leftover of a real fit is always
    // smaller.
    int bestShort = INT_MAX, bestLong = INT_MAX;
    FreeRect best{0, 0, 0, 0};
    bool bestRot = false;
    for (const FreeRect& f : free_) {
      for (int rot = 0; rot < 2; ++rot) {
        int rw = rot ? h : w, rh = rot ? w : h;
        if (rw > f.w || rh > f.h) continue;
        int leftW = f.w - rw, leftH = f.h - rh;
        int s = std::min(leftW, leftH), l = std::max(leftW, leftH);
        // The smaller leftover decides and the larger breaks ties. A 52 x 32 block in a free 128 x
        // 128 leaves 76 and 96 either way round; the strict comparison then keeps the first
        // candidate, the unturned one.
        if (s < bestShort || (s == bestShort && l < bestLong)) {
          bestShort = s;
          bestLong = l;
          best = {f.x, f.y, rw, rh};
          bestRot = rot == 1;
        }
      }
    }
    if (bestShort == INT_MAX) return false;
    place(best);
    *outX = best.x;
    *outY = best.y;
    *outRotated = bestRot;
    return true;
  }

 private:
  // Replaces each free rectangle that used cuts into by up to four strips, each running the full
  // width or height of the old one. Taking {0,0,52,32} out of {0,0,128,128} leaves {52,0,76,128}
  // on the right and {0,32,128,96} below, which share a corner area.
  void place(const FreeRect& used) {
    std::vector<FreeRect> next;
    for (const FreeRect& f : free_) {
      if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w)
        next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h)
        next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    // Drop rectangles inside others.
    free_.clear();
    for (size_t i = 0; i < next.size(); ++i) {
      bool inside = false;
      for (size_t j = 0; j < next.size() && !inside; ++j) {
        if (i == j) continue;
        // Equal rectangles contain each other, so the index test keeps the first of them; without
        // it both would go and their space would be lost.
        if (contains(next[j], next[i]) && !(contains(next[i], next[j]) && j > i)) inside = true;
      }
      if (!inside) free_.push_back(next[i]);
    }
  }

  std::vector<FreeRect> free_;
};

std::string fmt(const char* f, int a, int b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

std::string rectText(int x, int y, int w, int h) {
  return "{" + fmt("{%d,%d}", x, y) + "," + fmt("{%d,%d}", w, h) + "}";
}

}  // namespace

void trimBox(const Picture& p, int* x, int* y, int* w, int* h) {
  // These start values are beyond any real pixel, so the first visible one sets all four, and maxX
  // stays -1 if there is none.
  int minX = p.width, minY = p.height, maxX = -1, maxY = -1;
  for (int yy = 0; yy < p.height; ++yy) {
    const uint32_t* row = &p.pixels[static_cast<size_t>(yy) * p.width];
    for (int xx = 0; xx < p.width; ++xx) {
      if ((row[xx] >> 24) == 0) continue;
      minX = std::min(minX, xx);
      maxX = std::max(maxX, xx);
      minY = std::min(minY, yy);
      maxY = std::max(maxY, yy);
    }
  }
  if (maxX < 0) {
    *x = *y = 0;
    *w = *h = 1;
    return;
  }
  *x = minX;
  *y = minY;
  *w = maxX - minX + 1;
  *h = maxY - minY + 1;
}

bool packAtlas(const std::vector<AtlasInput>& inputs, int maxSize, AtlasPage* page, std::string* error) {
  std::vector<PackedFrame> frames;
  for (const AtlasInput& in : inputs) {
    PackedFrame f;
    f.name = in.name;
    f.sourceW = in.picture->width;
    f.sourceH = in.picture->height;
    trimBox(*in.picture, &f.trimX, &f.trimY, &f.w, &f.h);
    frames.push_back(f);
  }
  std::vector<size_t> order(frames.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Largest side first, since big blocks are the hardest to place late. Area and then name settle
  // ties, so differently named frames are placed in the same order whatever the input order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int ma = std::max(frames[a].w, frames[a].h), mb = std::max(frames[b].w, frames[b].h);
    if (ma != mb) return ma > mb;
    int aa = frames[a].w * frames[a].h, ab = frames[b].w * frames[b].h;
    if (aa != ab) return aa > ab;
    return frames[a].name < frames[b].name;
  });
  // Try page shapes from small to large and keep the smallest that takes every frame.
  long area = 0;
  // The total padded area is a lower bound: a shape with less cannot hold the frames, so it is not
  // tried.
  for (const PackedFrame& f : frames) area += static_cast<long>(f.w + kPadding) * (f.h + kPadding);
  std::vector<std::pair<int, int>> shapes;
  for (int w = 128; w <= maxSize; w += 128)
    for (int h = 128; h <= maxSize; h += 128)
      if (static_cast<long>(w) * h >= area) shapes.push_back({w, h});
  // The full page is always a candidate, even when maxSize is no multiple of 128 or the area is
  // already too large. It sorts last, so a failure names the frame that missed on the largest
  // page.
  if (shapes.empty() || shapes.back() != std::pair{maxSize, maxSize}) shapes.push_back({maxSize, maxSize});
  std::stable_sort(shapes.begin(), shapes.end(), [](auto a, auto b) {
    long aa = static_cast<long>(a.first) * a.second, ab = static_cast<long>(b.first) * b.second;
    if (aa != ab) return aa < ab;
    return std::max(a.first, a.second) < std::max(b.first, b.second);
  });
  int usedW = 0, usedH = 0;
  bool packed = false;
  std::string lastMissing;
  for (auto [bw, bh] : shapes) {
    MaxRects bins(bw, bh);
    usedW = usedH = 0;
    packed = true;
    for (size_t i : order) {
      PackedFrame& f = frames[i];
      // The gap is added to both sides alike, so a turned block still has it on its right and
      // bottom. Each attempt overwrites the places left by the one before.
      if (!bins.insert(f.w + kPadding, f.h + kPadding, &f.x, &f.y, &f.rotated)) {
        packed = false;
        lastMissing = f.name;
        break;
      }
      // The size as stored on the page, without the gap, so the last column and row of padding do
      // not enlarge the page.
      int sw = f.rotated ? f.h : f.w, sh = f.rotated ? f.w : f.h;
      usedW = std::max(usedW, f.x + sw);
      usedH = std::max(usedH, f.y + sh);
    }
    if (packed) break;
  }
  if (!packed) {
    *error = "frame " + lastMissing + " does not fit into a " + std::to_string(maxSize) + " page";
    return false;
  }
  // Rounds up to a multiple of 8: 121 becomes 128 and 120 stays. With no inputs the page is 0 x 0.
  page->width = (usedW + 7) / 8 * 8;
  page->height = (usedH + 7) / 8 * 8;
  page->pixels.width = page->width;
  page->pixels.height = page->height;
  page->pixels.pixels.assign(static_cast<size_t>(page->width) * page->height, 0);
  for (size_t k = 0; k < frames.size(); ++k) {
    const PackedFrame& f = frames[k];
    const Picture& src = *inputs[k].picture;
    for (int sy = 0; sy < f.h; ++sy) {
      for (int sx = 0; sx < f.w; ++sx) {
        uint32_t v = src.pixels[static_cast<size_t>(f.trimY + sy) * src.width + f.trimX + sx];
        // Turned clockwise: the source's top row becomes the stored block's right column.
        int dx = f.rotated ? f.x + (f.h - 1 - sy) : f.x + sx;
        // For w 3 and h 2 the stored block is 2 wide and 3 high: source (0,0) goes to (1,0) and
        // source (2,1) to (0,2), counted from f.x, f.y.
        int dy = f.rotated ? f.y + sx : f.y + sy;
        page->pixels.pixels[static_cast<size_t>(dy) * page->width + dx] = v;
      }
    }
  }
  page->frames = frames;
  std::sort(page->frames.begin(), page->frames.end(),
            [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
  return true;
}

std::string atlasPlist(const AtlasPage& page, const std::string& textureFile) {
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
  s += "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
  for (const PackedFrame& f : page.frames) {
    // Offset: the trimmed box's centre minus the original's centre, y up. Both sizes are whole
    // pixels, so the offset is a multiple of one half; written with one decimal.
    double ox = (f.trimX + f.w / 2.0) - f.sourceW / 2.0;
    // A 50 x 30 box at (10,5) in a 100 x 80 source gives ox = 35 - 50 = -15 and oy = 40 - 20 = 20.
    double oy = f.sourceH / 2.0 - (f.trimY + f.h / 2.0);
    char off[64];
    std::snprintf(off, sizeof off, "{%g,%g}", ox, oy);
    s += "        <key>" + f.name + "</key>\n        <dict>\n";
    s += "            <key>frame</key>\n            <string>" + rectText(f.x, f.y, f.w, f.h) + "</string>\n";
    s += std::string("            <key>offset</key>\n            <string>") + off + "</string>\n";
    s += std::string("            <key>rotated</key>\n            ") + (f.rotated ? "<true/>" : "<false/>") +
         "\n";
    s += "            <key>sourceColorRect</key>\n            <string>" +
         rectText(f.trimX, f.trimY, f.w, f.h) + "</string>\n";
    s += "            <key>sourceSize</key>\n            <string>" + fmt("{%d,%d}", f.sourceW, f.sourceH) +
         "</string>\n";
    s += "        </dict>\n";
  }
  s += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
  s += "        <key>format</key>\n        <integer>2</integer>\n";
  s += "        <key>realTextureFileName</key>\n        <string>" + textureFile + "</string>\n";
  s += "        <key>size</key>\n        <string>" + fmt("{%d,%d}", page.width, page.height) + "</string>\n";
  s += "        <key>textureFileName</key>\n        <string>" + textureFile + "</string>\n";
  s += "    </dict>\n</dict>\n</plist>\n";
  return s;
}

}  // namespace bake
