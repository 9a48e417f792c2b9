# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries installed
# through multiarch (/usr/lib/aarch64-linux-gnu). Programs built with it run here under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Only the arm64 side of pkg-config: the host's .pc files would name x86-64 libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_program(GUMDROP_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(GUMDROP_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GUMDROP_QEMU_AARCH64})
endif()
