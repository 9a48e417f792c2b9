// The frame as the phone host takes it: the director's frame buffer copied in one pass into
// memory the host owns, as bytes R, G, B, A (premultiplied alpha), rows top-down. That is the
// layout of a 32-bit RGBA window buffer and of an ARGB_8888 bitmap on the phone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gd/render/Image.h"

namespace gumdrop::jvm {

// The bytes one row of the frame needs at least.
inline size_t frameRowBytes(const gd::Image& frame) { return static_cast<size_t>(frame.width()) * 4; }

// Copies frame into dst, whose rows are rowBytes apart (0: tightly packed). Copies nothing and
// returns false when the frame is empty, rowBytes is shorter than a row or not a whole number
// of pixels, or capacity cannot hold the last row.
bool copyFrameRGBA(const gd::Image& frame, uint8_t* dst, size_t capacity, size_t rowBytes = 0);

}  // namespace gumdrop::jvm
