# The web page's tests, run by the native build's ctest: web.build makes the page with emscripten
# from this build's package (skipped when emscripten is missing), then the browser tests drive it
# in Chromium (skipped when chromium or playwright-core is missing). Not in a sanitizer build: the
# page's code is built by its own toolchain, and running it twice tells nothing new. Nor in a
# cross build, whose driver cannot run here beside the browser.
if(GUMDROP_SANITIZE OR CMAKE_CROSSCOMPILING OR NOT TARGET gumdrop)
  return()
endif()
set(GD_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GD_WEB_SITE ${CMAKE_BINARY_DIR}/web/site)
find_program(GD_NODE node)

add_test(NAME web.build
  COMMAND bash ${GD_WEB_DIR}/build-web ${CMAKE_BINARY_DIR} -DGUMDROP_WERROR=${GUMDROP_WERROR}
    -DGUMDROP_STORE_URL=${GUMDROP_STORE_URL} -DGUMDROP_MAKER_URL=${GUMDROP_MAKER_URL})
set_tests_properties(web.build PROPERTIES FIXTURES_SETUP web SKIP_RETURN_CODE 77 TIMEOUT 900)

# A browser test: node running SCRIPT (in tests/) on the built page, with ARGS after the common ones.
function(gd_web_test name script)
  if(GD_NODE)
    add_test(NAME web.${name}
      COMMAND ${GD_NODE} ${GD_WEB_DIR}/tests/${script} --site ${GD_WEB_SITE}
        --gumdrop $<TARGET_FILE:gumdrop> --assets ${CMAKE_BINARY_DIR}/bin/assets ${ARGN})
  else()
    add_test(NAME web.${name} COMMAND bash -c "echo 'skipped: node is not installed'; exit 77")
  endif()
  set_tests_properties(web.${name} PROPERTIES FIXTURES_REQUIRED web SKIP_RETURN_CODE 77 TIMEOUT 300)
endfunction()

# The kernel tests as WebAssembly, under node.
if(GD_NODE)
  add_test(NAME web.kernels COMMAND bash -c "test -f \"$1\" || { echo 'skipped: no web kernel tests built (googletest sources missing)'; exit 77; }; exec \"$0\" \"$1\""
    ${GD_NODE} ${CMAKE_BINARY_DIR}/web-mt/tests/web_kernel_tests.js)
  set_tests_properties(web.kernels PROPERTIES FIXTURES_REQUIRED web SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
gd_web_test(page page_test.mjs)
gd_web_test(instant_path instant_path_test.mjs)
# Stored entries whose names are no plain file name are skipped, and the page starts.
gd_web_test(storage_names storage_names_test.mjs)
# Visited once, then offline: the page under its service worker plays to the path choice.
gd_web_test(offline offline_test.mjs)
# The page in German: its pictures, its caption and its voice.
gd_web_test(language language_test.mjs)
# The demos played in the page and in the headless driver: the same answers, the same pictures;
# from scratch the stove's hiss heard and stopped, the instant path drawn with threads.
gd_web_test(from_scratch replay.mjs --script ${GD_WEB_DIR}/../../demos/from-scratch.gd --loops stove.mp3)
gd_web_test(instant_demo replay.mjs --script ${GD_WEB_DIR}/../../demos/instant.gd --isolated 1)
