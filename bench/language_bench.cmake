# Start-up time in each language, through the headless game. Run: build/bin/language_bench
if(TARGET gumdrop)
  add_executable(language_bench ${CMAKE_CURRENT_LIST_DIR}/language_bench.cpp)
  target_link_libraries(language_bench PRIVATE benchmark::benchmark gumdrop_warnings)
  target_compile_definitions(language_bench PRIVATE
    GUMDROP_EXE="$<TARGET_FILE:gumdrop>" GUMDROP_PACKAGE="${CMAKE_BINARY_DIR}/bin/assets")
  set_target_properties(language_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_dependencies(language_bench gumdrop package)
endif()
