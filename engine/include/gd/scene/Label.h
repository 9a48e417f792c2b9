// One or more lines of text in a TrueType font from the package, drawn in the label's colour
// and opacity. Its content size is the text's measured size in points; the text is rendered
// again only when it, the font or the point size changes (or graphics are reloaded).
#pragma once

#include <string>

#include "gd/assets/Font.h"
#include "gd/scene/Sprite.h"

namespace gd {

class Label : public Sprite {
 public:
  static Ref<Label> create(const std::string& text, const std::string& fontFile, float pointSize);
  Label();
  ~Label() override;
  const char* typeName() const override { return "Label"; }

  bool initWithText(const std::string& text, const std::string& fontFile, float pointSize);

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  const std::string& fontFile() const { return fontFile_; }
  float fontSize() const { return pointSize_; }
  void setFontSize(float pointSize);

  // Renders the text again at the director's current content scale factor.
  void refresh();

 private:
  std::string text_;
  std::string fontFile_;
  float pointSize_ = 12;
  Ref<Font> font_;
};

}  // namespace gd
