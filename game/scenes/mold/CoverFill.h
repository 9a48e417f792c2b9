// The cover-and-erase fill that both fill scenes use. The tinted mold picture lies under
// fillTexture, a 1024 x 1024 point render texture at (512, 512) that covers innerLayer one to one
// from its origin and holds an untinted copy of the mold: the mold looks empty. Each step draws
// juiceLine into the texture with a blend that erases wherever the line is opaque, so the tinted
// mold shows through from the bottom up. refreshAfterColorChange() bakes the mold's current look
// into a new texture, which keeps every band filled so far when the tint changes.
//
// Only the mold's box of a texture ever holds anything, so while the fill runs a texture shows
// just that box: the frame is spared blending some 3 million transparent pixels at 1080 x 1920.
//
// At most two textures are alive at once (about 38 MB each at three pixels per point): the old
// one is freed in the same step that made the new one.
#pragma once

#include <gd/scene/RenderTexture.h>
#include <gd/scene/Sprite.h>

#include <string>

namespace gumdrop {

class CoverFill {
 public:
  static constexpr int kTextureSize = 1024;
  // Where the mold picture and its overlay stand in innerLayer.
  static constexpr gd::Vec2 kMoldCentre{320, 320};
  // "g3.png", the mold picture, and "g3-3.png", the overlay drawn over the filling.
  static std::string moldFile(int shape);
  static std::string overlayFile(int shape);

  struct Options {
    int textureZ = 0;
    // A new texture begins with a clear to transparent rather than as it was made.
    bool clearOnRefresh = false;
  };

  // `moldSprite` is the tinted mold picture, a child of `parent` (innerLayer) below the texture.
  void setUp(gd::Node* parent, gd::Sprite* moldSprite, Options options);
  // Gives up the texture and the line (the scene leaves for good).
  void release();

  // A transparent fillTexture, added to the parent.
  void createTexture();
  // Draws an untinted copy of the mold picture into fillTexture.
  void drawCover(const std::string& moldFile, gd::Vec2 at);
  void refreshAfterColorChange();

  // juiceLine with its erasing blend, held here and never added to the scene tree.
  void createLine(gd::Vec2 at);
  void raiseLine(float dy);
  // Draws juiceLine into fillTexture.
  void eraseUnderLine();

  gd::RenderTexture* texture() const { return fillTexture.get(); }
  // fillTexture for the next scene, showing all of itself again.
  gd::Ref<gd::RenderTexture> handOver();
  gd::Sprite* line() const { return juiceLine.get(); }

 private:
  gd::Ref<gd::RenderTexture> newTexture() const;
  static void showOnly(gd::RenderTexture* rt, gd::Rect box);

  gd::Node* parent = nullptr;
  gd::Sprite* moldSprite = nullptr;
  Options options;
  gd::Ref<gd::RenderTexture> fillTexture;
  gd::Ref<gd::Sprite> juiceLine;
};

}  // namespace gumdrop
