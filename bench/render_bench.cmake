# Frame-drawing benchmark: our renderer against pixman and SDL2's software renderer on the same
# draw lists (and Skia, through bench/skia_peer.mjs, with --skia). Run build/bench/render_bench by
# hand; it prints one line per frame and peer.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_executable(render_bench ${CMAKE_CURRENT_SOURCE_DIR}/render_bench.cpp)
target_link_libraries(render_bench PRIVATE gd_engine gumdrop_warnings PkgConfig::PIXMAN PkgConfig::SDL2)
target_compile_definitions(render_bench PRIVATE GUMDROP_SKIA_PEER="${CMAKE_CURRENT_SOURCE_DIR}/skia_peer.mjs")
