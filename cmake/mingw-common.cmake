# Shared part of the mingw-w64 toolchain files: compilers, the cached JPEG and test libraries built by
# scripts/windows-deps.sh, and a runtime linked in statically so the program needs only system DLLs.
set(CMAKE_C_COMPILER ${GH_WIN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GH_WIN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GH_WIN_TRIPLE}-windres)

set(GH_WIN_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-win-deps/${GH_WIN_TRIPLE}" CACHE PATH
    "Cross-built libraries for this target")
set(CMAKE_FIND_ROOT_PATH /usr/${GH_WIN_TRIPLE} ${GH_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${GH_WIN_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# No link time in the header, so that the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(GH_BACKEND win32 CACHE STRING "Platform back end")
# Tests are listed when ctest runs them (under the emulator), not at build time.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# Test programs run under wine's 64-bit loader (the x86_64 build: Wine may have no 32-bit support).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
# No Google Benchmark for mingw; the benchmarks are measured on Linux.
set(GH_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks")
