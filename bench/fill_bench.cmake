# The mold fills: one frame of each fill scene at 1080x1920 on one render thread, and the memory
# the fill textures take at three pixels per point. Run: build/bin/fill_bench
if(TARGET gumdrop_game)
  add_executable(fill_bench ${CMAKE_CURRENT_LIST_DIR}/fill_bench.cpp)
  target_link_libraries(fill_bench PRIVATE gumdrop_game benchmark::benchmark gumdrop_warnings)
  target_compile_definitions(fill_bench PRIVATE GUMDROP_ASSETS_DIR="${CMAKE_BINARY_DIR}/bin/assets")
  set_target_properties(fill_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
