#include "gd/scene/Label.h"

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
  Ref<Image> image = font_->render(text_, pointSize_, csf);
  if (!image || image->empty()) {
    setSpriteFrame(nullptr);
    setContentSize(size);
    return;
  }
  auto frame = SpriteFrame::wholeTexture(makeRef<Texture>(std::move(image), "", false, csf), "");
  frame->originalSize = size;
  setSpriteFrame(std::move(frame));
}

}  // namespace gd
