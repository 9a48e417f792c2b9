# The separable-filtering kernels, AVX2 against AVX-512, on rows the game draws.
# Run: build/bin/rows_bench
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
  add_executable(rows_bench ${CMAKE_CURRENT_LIST_DIR}/rows_bench.cpp)
  target_link_libraries(rows_bench PRIVATE gd_engine benchmark::benchmark gumdrop_warnings)
  target_include_directories(rows_bench PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
  set_target_properties(rows_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
