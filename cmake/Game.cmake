# The game: start-up, shared helpers and every scene, as one static library that the shells
# link. It talks only to the engine.
file(GLOB_RECURSE GUMDROP_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/common/*.cpp ${CMAKE_SOURCE_DIR}/scenes/*.cpp)
file(GLOB_RECURSE GUMDROP_GAME_HEADERS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/common/*.h ${CMAKE_SOURCE_DIR}/scenes/*.h)

add_library(gumdrop_game STATIC ${GUMDROP_GAME_SOURCES} ${GUMDROP_GAME_HEADERS})
target_include_directories(gumdrop_game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gumdrop_game PUBLIC gd_engine PRIVATE gumdrop_warnings)
target_compile_definitions(gumdrop_game PRIVATE
  GUMDROP_STORE_URL="${GUMDROP_STORE_URL}"
  GUMDROP_MAKER_URL="${GUMDROP_MAKER_URL}")
