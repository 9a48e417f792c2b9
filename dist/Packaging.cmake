# The Debian package: a CPack configuration for this build, used by scripts/package as
#   cpack --config BUILD/dist/GumdropDeb.cmake
# (the build's `package` target is the baker's, so CPack is not included into the project).
# The dependencies come from dpkg-shlibdeps; the files are the installed tree under /usr.
set(GD_DEB_CONFIG ${CMAKE_CURRENT_BINARY_DIR}/GumdropDeb.cmake)
file(WRITE ${GD_DEB_CONFIG} "# Made by dist/Packaging.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_CMAKE_GENERATOR \"${CMAKE_GENERATOR}\")
set(CPACK_INSTALL_CMAKE_PROJECTS \"${CMAKE_BINARY_DIR};Gumdrop;ALL;/\")
set(CPACK_PACKAGE_NAME gumdrop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME gumdrop-${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME Linux)
set(CPACK_TOPLEVEL_TAG Linux)
set(CPACK_PACKAGE_VENDOR \"Gumdrop Games\")
set(CPACK_PACKAGE_CONTACT \"Gumdrop Games <games@gumdrop.example.org>\")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY \"gummy candy making game for young children\")
set(CPACK_PACKAGE_DESCRIPTION \"A touch-screen game for children of three to six: the child makes one big
gummy candy on a stick from start to finish, one step per screen. Pick a
mold, pour and stir the mixture or fill the mold from a juice machine, slice
fruit, wait while it sets, pop it out of the mold, decorate it with toppings,
and eat it bite by bite. Big pictures, short friendly sounds, no reading.\")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE \"${GUMDROP_HOMEPAGE_URL}\")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DIRECTORY \"${CMAKE_BINARY_DIR}/deb\")
")
