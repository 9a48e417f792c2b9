# Turned pictures as the stirring screens draw them, at every kernel level the CPU runs.
# Run: build/bin/turned_bench
add_executable(turned_bench ${CMAKE_CURRENT_LIST_DIR}/turned_bench.cpp)
target_link_libraries(turned_bench PRIVATE gd_engine benchmark::benchmark gumdrop_warnings)
target_include_directories(turned_bench PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
set_target_properties(turned_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
