# The phone library's frame copy: the frame buffer into a host's buffer as RGBA, once a frame.
# Run: build/bin/frame_copy_bench
if(NOT TARGET gumdrop_jni_glue)
  return()
endif()
add_executable(frame_copy_bench ${CMAKE_CURRENT_LIST_DIR}/frame_copy_bench.cpp)
target_link_libraries(frame_copy_bench PRIVATE gumdrop_jni_glue benchmark::benchmark gumdrop_warnings)
set_target_properties(frame_copy_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
