// PNG decoding into premultiplied textures. Assets decodes loose images at once and atlas
// pages later: it reads a page's size from its header when the atlas is registered and
// decodes the texels on a worker (PendingImage), which may be told to give up early.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "gd/render/Image.h"

namespace gd {

// Checks the signature and header; the size is that of the picture a full decode gives.
bool readPngSize(const unsigned char* data, size_t size, int* width, int* height, std::string* error);

// Returns nullptr with the reason in `error` when the file is bad or `cancel` became true.
Ref<Image> decodePng(const unsigned char* data, size_t size, std::string* error,
                     const std::atomic<bool>* cancel = nullptr);
// The same into an image made beforehand (on another thread than the decode, say); false
// leaves it empty.
bool decodePngInto(const unsigned char* data, size_t size, Image* into, std::string* error,
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace gd
