# zlib, libpng and pugixml compiled from Debian's sources (see install-web-deps), as the targets
# the engine links: the same libraries, so the page decodes every picture to the same bytes as
# the native shells.
function(gumdrop_web_source var pattern)
  file(GLOB found LIST_DIRECTORIES true ${GUMDROP_WEB_SOURCES}/${pattern})
  list(FILTER found EXCLUDE REGEX "\\.(tar|dsc|gz|xz|bz2)")
  if(NOT found)
    message(FATAL_ERROR "no ${pattern} in ${GUMDROP_WEB_SOURCES}: run shells/web/install-web-deps")
  endif()
  list(GET found 0 dir)
  set(${var} ${dir} PARENT_SCOPE)
endfunction()

gumdrop_web_source(ZLIB_SRC "zlib-*")
gumdrop_web_source(PNG_SRC "libpng1.6-*")
gumdrop_web_source(PUGIXML_SRC "pugixml-*")

add_library(web_zlib STATIC
  ${ZLIB_SRC}/adler32.c ${ZLIB_SRC}/compress.c ${ZLIB_SRC}/crc32.c ${ZLIB_SRC}/deflate.c
  ${ZLIB_SRC}/gzclose.c ${ZLIB_SRC}/gzlib.c ${ZLIB_SRC}/gzread.c ${ZLIB_SRC}/gzwrite.c
  ${ZLIB_SRC}/infback.c ${ZLIB_SRC}/inffast.c ${ZLIB_SRC}/inflate.c ${ZLIB_SRC}/inftrees.c
  ${ZLIB_SRC}/trees.c ${ZLIB_SRC}/uncompr.c ${ZLIB_SRC}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${ZLIB_SRC})
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H)
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

# libpng's build normally makes pnglibconf.h from its options; the prebuilt one is its default set.
configure_file(${PNG_SRC}/scripts/pnglibconf.h.prebuilt ${CMAKE_BINARY_DIR}/libpng/pnglibconf.h COPYONLY)
add_library(web_png STATIC
  ${PNG_SRC}/png.c ${PNG_SRC}/pngerror.c ${PNG_SRC}/pngget.c ${PNG_SRC}/pngmem.c
  ${PNG_SRC}/pngpread.c ${PNG_SRC}/pngread.c ${PNG_SRC}/pngrio.c ${PNG_SRC}/pngrtran.c
  ${PNG_SRC}/pngrutil.c ${PNG_SRC}/pngset.c ${PNG_SRC}/pngtrans.c ${PNG_SRC}/pngwio.c
  ${PNG_SRC}/pngwrite.c ${PNG_SRC}/pngwtran.c ${PNG_SRC}/pngwutil.c)
target_include_directories(web_png SYSTEM PUBLIC ${PNG_SRC} ${CMAKE_BINARY_DIR}/libpng)
target_compile_options(web_png PRIVATE -w)
target_link_libraries(web_png PUBLIC web_zlib)
add_library(PkgConfig::PNG ALIAS web_png)

add_library(web_pugixml STATIC ${PUGIXML_SRC}/src/pugixml.cpp)
target_include_directories(web_pugixml SYSTEM PUBLIC ${PUGIXML_SRC}/src)
target_compile_options(web_pugixml PRIVATE -w)
add_library(PkgConfig::PUGIXML ALIAS web_pugixml)

# nlohmann/json is header-only: its Debian headers are used as they are, without the rest of
# the host's /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include)
