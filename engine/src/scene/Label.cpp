#include "gd/scene/Label.h"

#include <cmath>

#include "gd/assets/Assets.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"

namespace gd {

Label::Label() = default;
Label::~Label() = default;

Ref<Label> Label::create(const std::string& text, const std::string& fontFile, float pointSize) {
  auto l = makeRef<Label>();
  l->initWithText(text, fontFile, pointSize);
  return l;
}

bool Label::initWithText(const std::string& text, const std::string& fontFile, float pointSize) {
  text_ = text;
  fontFile_ = fontFile;
  pointSize_ = pointSize;
  font_ = assets().font(fontFile);
  refresh();
  return bool(font_);
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  refresh();
}

void Label::setFontSize(float pointSize) {
  if (pointSize == pointSize_) return;
  pointSize_ = pointSize;
  refresh();
}

void Label::refresh() {
  if (!font_) {
    setSpriteFrame(nullptr);
    return;
  }
  Size size = font_->measure(text_, pointSize_);
  float csf = director().contentScaleFactor();
  // No more of the text than the frame can show is ever drawn. A caption may be a little wider
  // than the frame before its node is scaled down to fit, so twice the frame's width is kept.
  Size screen = director().frameSize();
  int maxWidth = int(2 * screen.width), maxHeight = int(screen.height);
  Ref<Image> image = font_->render(text_, pointSize_, csf, maxWidth, maxHeight);
  if (!image || image->empty()) {
    setSpriteFrame(nullptr);
    setContentSize(size);
    return;
  }
  bool clipped = std::ceil(size.width * csf - 1e-3f) > float(maxWidth) ||
                 std::ceil(size.height * csf - 1e-3f) > float(maxHeight);
  auto frame = SpriteFrame::wholeTexture(makeRef<Texture>(std::move(image), "", false, csf), "");
  if (clipped) {
    // The picture holds the text's top-left part; it stays where it is in the whole.
    Size shown = frame->originalSize;
    frame->offset = Vec2((shown.width - size.width) / 2, (size.height - shown.height) / 2);
  }
  frame->originalSize = size;
  setSpriteFrame(std::move(frame));
}

}  // namespace gd
