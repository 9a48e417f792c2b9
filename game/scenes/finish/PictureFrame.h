// A frame for a mostly transparent picture (the candy in its 1024-point render texture) that
// covers only the texels holding anything, with a margin of transparent ones, while keeping the
// whole texture's size and layout: a sprite showing it looks exactly like one showing the whole
// texture, but the frame is spared blending millions of transparent pixels.
#pragma once

#include <gd/assets/SpriteFrame.h>

namespace gumdrop {

gd::Ref<gd::SpriteFrame> trimmedFrame(gd::Ref<gd::Texture> texture);

}  // namespace gumdrop
