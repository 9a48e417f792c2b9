# Frame-drawing benchmark: our renderer against pixman and SDL2's software renderer on the same
# draw lists. Run build/bench/render_bench by hand; it prints one line per frame and peer.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_executable(render_bench ${CMAKE_CURRENT_SOURCE_DIR}/render_bench.cpp)
target_link_libraries(render_bench PRIVATE gd_engine gumdrop_warnings PkgConfig::PIXMAN PkgConfig::SDL2)
