// The list of every picture the package holds: its name, whether it is a loose image file or
// a frame of one of the atlases, its size, and the painter that draws it. The art files each
// add their scene's pictures; the baker paints them all and packs the frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "art/Canvas.h"

namespace bake {

struct ArtEntry {
  std::string name;   // the file or frame name, as the game asks for it
  std::string atlas;  // empty: a loose image file; otherwise the atlas property list
  int width = 0, height = 0;
  std::function<void(Canvas&)> paint;
};

class Catalog {
 public:
  void file(std::string name, int w, int h, std::function<void(Canvas&)> paint) {
    entries_.push_back({std::move(name), "", w, h, std::move(paint)});
  }
  void frame(std::string atlas, std::string name, int w, int h, std::function<void(Canvas&)> paint) {
    entries_.push_back({std::move(name), std::move(atlas), w, h, std::move(paint)});
  }
  const std::vector<ArtEntry>& entries() const { return entries_; }

 private:
  std::vector<ArtEntry> entries_;
};

// Each adds one group of pictures.
void addFrontArt(Catalog& c);     // background, logos, title and path buttons, shared buttons and hints
void addChooserArt(Catalog& c);   // mold thumbnails, flavor badges
void addKitchenArt(Catalog& c);   // stove, pot, cups, liquids, spoon, machine, timer
void addMoldArt(Catalog& c);      // mold pictures and overlays
void addFruitArt(Catalog& c);     // fruit and fruit halves
void addStickArt(Catalog& c);     // the 37 sticks
void addDecorArt(Catalog& c);     // dispensers, panel, trash, topping pictures, bite stamp
void addParticleArt(Catalog& c);  // the particle textures

// The studio's smiling gumdrop, centred on (cx, cy), s wide; the face is left out when false.
void paintMascot(Canvas& c, double cx, double cy, double s, Color col, bool face);

// The flavor colour table, flavors 1 to 19.
Color flavorColor(int flavor);

inline constexpr const char* kAtlasFront = "Graphics.plist";
inline constexpr const char* kAtlasKitchen = "Graphics2.plist";
inline constexpr const char* kAtlasFinish = "Graphics3.plist";
inline constexpr const char* kAtlasToppings = "play4.plist";

}  // namespace bake
