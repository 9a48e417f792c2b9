#include "package.h"

#include <fstream>
#include <sstream>

#include "gd/assets/SpriteFrame.h"

std::vector<PackageName> packageNames() {
  std::vector<PackageName> out;
  std::ifstream in(GUMDROP_ASSET_NAMES);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    PackageName n;
    words >> n.kind >> n.name;
    out.push_back(n);
  }
  return out;
}

gd::Assets& package() {
  static std::unique_ptr<gd::Assets> assets = [] {
    auto a = std::make_unique<gd::Assets>();
    a->setRoot(GUMDROP_ASSETS_DIR);
    for (const auto& n : packageNames())
      if (n.kind == "atlas") a->addSpriteFrames(n.name);
    return a;
  }();
  return *assets;
}

FramePixels framePixels(const std::string& frameName) {
  FramePixels out;
  gd::Ref<gd::SpriteFrame> f = package().spriteFrame(frameName);
  if (!f) return out;
  out.width = static_cast<int>(f->originalSize.width);
  out.height = static_cast<int>(f->originalSize.height);
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  const gd::Image& img = f->texture->image();
  int w = static_cast<int>(f->rect.size.width), h = static_cast<int>(f->rect.size.height);
  int x0 = static_cast<int>(f->rect.origin.x), y0 = static_cast<int>(f->rect.origin.y);
  // Where the trimmed picture sits in the untrimmed one (offset is centre minus centre, y up).
  int left = static_cast<int>((out.width - w) / 2.0 + f->offset.x);
  int top = static_cast<int>((out.height - h) / 2.0 - f->offset.y);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A turned frame is stored rotated clockwise: picture (x, y) is at (h - 1 - y, x) of its block.
      uint32_t p = f->rotated ? img.at(x0 + (h - 1 - y), y0 + x) : img.at(x0 + x, y0 + y);
      out.pixels[static_cast<size_t>(top + y) * out.width + left + x] = p;
    }
  return out;
}
