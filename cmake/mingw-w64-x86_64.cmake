# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The posix
# flavour of the compilers: Qt needs its std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KRELVINA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KRELVINA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KRELVINA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KRELVINA_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW tree and the prefixes given on the
# command line, never from the host; programs (moc, rcc) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KRELVINA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
