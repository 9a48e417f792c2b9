# Game frames per scene: plays demos/*.gd headless in-process at 640x960 and 1080x1920, one render
# thread and the default count, and prints update, draw and frame times and the peak memory.
# Run: build/bin/scene_bench [--json] (see the top of scene_bench.cpp for the options).
if(TARGET gumdrop_game AND TARGET gd_headless)
  add_executable(scene_bench ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp)
  target_link_libraries(scene_bench PRIVATE gd_headless gumdrop_game gumdrop_warnings)
  target_compile_definitions(scene_bench PRIVATE GUMDROP_DEMOS_DIR="${CMAKE_SOURCE_DIR}/demos")
  set_target_properties(scene_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
