# Desktop present path and start-up time. Both need an X display: without DISPLAY the benchmark
# starts its own Xvfb. Run: build/bin/present_bench
if(TARGET gd_desktop AND TARGET gumdrop)
  add_executable(present_bench ${CMAKE_CURRENT_LIST_DIR}/present_bench.cpp)
  target_link_libraries(present_bench PRIVATE gd_desktop benchmark::benchmark gumdrop_warnings)
  target_compile_definitions(present_bench PRIVATE
    GUMDROP_EXE="$<TARGET_FILE:gumdrop>" GUMDROP_PACKAGE="${CMAKE_BINARY_DIR}/bin/assets")
  set_target_properties(present_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_dependencies(present_bench gumdrop)
endif()
