# Cross-builds for 64-bit ARM Linux with clang 19, on a Debian machine that has the arm64 architecture added.
# The C library and libstdc++ come from Debian's cross toolchain (g++-aarch64-linux-gnu), the libraries that
# libvantari links from the -dev:arm64 packages under /usr/lib/aarch64-linux-gnu. Programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)

# The arm64 libraries bring Debian's arm64 C library along (libc6:arm64), so programs run with its loader, which
# finds them in /lib/aarch64-linux-gnu. Pointing qemu at the cross toolchain's folder instead would pair that
# folder's loader with the other C library, and threads would hang.
find_program(VANTARI_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTARI_QEMU})

# Only the arm64 packages' pkg-config files. CMake packages are found by CMAKE_LIBRARY_ARCHITECTURE.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
