// memcpy, memmove and memset for the whole program, as WebAssembly's bulk memory instructions.
// The toolchain's own memcpy calls out to JavaScript for every copy of 512 bytes or more, which
// the renderer makes for each row it copies. Only this file is built with bulk memory: the
// renderer's thread-local rows cannot be compiled with it in the build without threads.
#include <cstddef>

extern "C" {

void* memcpy(void* __restrict dst, const void* __restrict src, size_t n) {
  __builtin_memcpy(dst, src, n);
  return dst;
}

void* memmove(void* dst, const void* src, size_t n) {
  __builtin_memmove(dst, src, n);
  return dst;
}

void* memset(void* dst, int c, size_t n) {
  __builtin_memset(dst, c, n);
  return dst;
}
}
