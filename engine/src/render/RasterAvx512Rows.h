// AVX-512 forms of the separable-filtering kernels of Raster.h, for an AVX-512 kernel set to take
// in place of the AVX2 ones: the same signatures, the same bytes and the same padding rules.
#pragma once

#include <cstdint>

namespace gd::raster {

// Whether this build has the kernels below and the CPU runs every instruction they use.
bool avx512RowsSupported();

#if defined(__x86_64__)
void filterRowAvx512(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n, uint16_t* out);
void combineRowsAvx512(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out);
void combineRowsOverAvx512(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                           uint32_t* dst);
void modulateAvx512(uint32_t* px, int n, uint32_t color);
void overAvx512(const uint32_t* src, uint32_t* dst, int n);
#endif

}  // namespace gd::raster
