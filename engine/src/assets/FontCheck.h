// Structural checks of a TrueType file before stb_truetype sees it. stb_truetype follows the
// file's offsets without bounds checks, so Font refuses files whose tables, glyph locations,
// character maps or composite glyphs point outside the data, and pads the data with zeros
// (kFontPadding) so that the reads it bounds only by 16-bit counts stay inside the buffer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gd {

// Every count stb_truetype reads without checking is at most 16 bits wide; the structures it
// walks that way (contours, metrics, kerning and positioning tables) span well under this.
constexpr size_t kFontPadding = 2u * 1024 * 1024;

// `badGlyphs` marks glyphs that must be treated as missing (composites that nest too deeply,
// refer to themselves, place parts by matching points or scale them beyond 16-bit coordinates;
// outlines whose contours or points do not fit their data). Returns false with a reason when
// the font cannot be used at all.
bool checkFont(const unsigned char* data, size_t size, size_t offset, std::vector<bool>* badGlyphs,
               std::string* why);

}  // namespace gd
