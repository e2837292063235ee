# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the
# posix thread model, which std::thread and the rest of C++17 need):
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DQUILLO_PRT_EXECUTABLE=/path/to/a/host/build/quillo-prt
#
# The programs are linked statically, so quillo.exe and quillo-prt.exe run
# on their own, with no DLL of the compiler's beside them. When Wine is
# installed it runs the tests (ctest) and anything else CMake would run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLO_MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come from the Windows sysroot only,
# never from the build machine; programs (the host quillo-prt) from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine, through a runner that gives it a prefix of its own and no display.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(QUILLO_WINE wine)
  if(QUILLO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine_run.sh)
  endif()
endif()
