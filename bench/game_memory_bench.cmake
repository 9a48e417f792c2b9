# Memory over a long session: a hundred games to the end in one process. Run:
# build/bin/game_memory_bench [WxH] (default 640x960)
add_executable(game_memory_bench ${CMAKE_CURRENT_LIST_DIR}/game_memory_bench.cpp)
target_link_libraries(game_memory_bench PRIVATE gumdrop_game gumdrop_warnings)
target_include_directories(game_memory_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/game)
target_compile_definitions(game_memory_bench PRIVATE GUMDROP_ASSETS_DIR="${CMAKE_BINARY_DIR}/bin/assets")
set_target_properties(game_memory_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
