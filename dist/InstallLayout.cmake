# Where `cmake --install` puts the game under the prefix, and the path from the program's folder
# to its package folder that the shells look in when no --assets is given.
include(GNUInstallDirs)
set(GUMDROP_INSTALL_BINDIR games CACHE STRING "Folder of the game under the install prefix")
set(GUMDROP_INSTALL_PACKAGEDIR ${CMAKE_INSTALL_DATADIR}/games/gumdrop CACHE STRING
    "Folder of the game's package (pictures, sounds, font) under the install prefix")
file(RELATIVE_PATH GUMDROP_PACKAGE_FROM_EXE /prefix/${GUMDROP_INSTALL_BINDIR} /prefix/${GUMDROP_INSTALL_PACKAGEDIR})
