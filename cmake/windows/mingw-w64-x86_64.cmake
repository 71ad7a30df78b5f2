# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model, which
# std::thread and Qt need), for Qt and for the suite; scripts/windows/build.sh passes it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LEXMINT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LEXMINT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LEXMINT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LEXMINT_MINGW_TRIPLET}-windres)

# Libraries, headers and CMake packages come from the MinGW sysroot and from the
# prefixes given in CMAKE_PREFIX_PATH (the cross-built Qt and ICU); programs that run
# during the build come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${LEXMINT_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
