# Engine cost without drawing: one frame of 1,000 acting sprites, and a scene change away from them.
# Run: build/bin/engine_bench
add_executable(engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
target_link_libraries(engine_bench PRIVATE gd_engine benchmark::benchmark gumdrop_warnings)
set_target_properties(engine_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
