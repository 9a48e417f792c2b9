/*
 * Opens a font file through FreeType for cairo; a failed step returns early and leaves face_ null,
 * so ok() is false.
 */
#include "art/FontFace.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace bake {

FontFace::FontFace(const std::string& ttfPath) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return;
  library_ = lib;
  FT_Face f = nullptr;
  if (FT_New_Face(lib, ttfPath.c_str(), 0, &f) != 0) return;
  ftFace_ = f;
  face_ = cairo_ft_font_face_create_for_ft_face(f, 0);
}

FontFace::~FontFace() {
  // Released in reverse order of creation, as each layer uses the one beneath.
  if (face_) cairo_font_face_destroy(face_);
  if (ftFace_) FT_Done_Face(static_cast<FT_Face>(ftFace_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

}  // namespace bake
