# The web as a platform of this project (emcmake cmake -S . -B build-web): what the page's code
# needs of the toolchain, and zlib, libpng and pugixml compiled from source (ThirdParty.cmake),
# so the engine builds as it does natively. shells/web then adds the page's program and site.
set(GUMDROP_WEB_SOURCES /usr/local/src/gumdrop-web
    CACHE PATH "Where shells/web/install-web-deps unpacked the sources of zlib, libpng and pugixml")
option(GUMDROP_WEB_THREADS "Build the variant with threads (gumdrop-mt), for pages served cross-origin isolated" OFF)
set(GUMDROP_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page is put together")

# emcc's JavaScript optimizer needs Debian's node modules (acorn), which a node from elsewhere
# does not look for by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The engine's try/catch (a worker thread that cannot start, a bad number in a file) must work.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# WebAssembly SIMD, with the toolchain's SSE2 header on top: the renderer's SSE2 kernels run as
# they are (a 1080 x 1920 title frame takes 14 ms instead of 31 with the scalar kernels).
add_compile_options(-msimd128 -msse2)
if(GUMDROP_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/CharConvCompat.h>")

include(${CMAKE_CURRENT_LIST_DIR}/ThirdParty.cmake)
