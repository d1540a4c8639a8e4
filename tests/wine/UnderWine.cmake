# The tests of a Windows build, run on this machine under wine. GoogleTest is
# built for the target from Debian's source of it; every test program is
# started by run.sh with Qt's libraries (which bring the offscreen platform)
# and the program's runtime on its path. Wine shows the build machine's
# files on drive Z:.
set(KRELVINA_HOST_DRIVE "Z:")
set(INSTALL_GTEST OFF)
set(BUILD_GMOCK OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

get_target_property(QtCoreDll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(KRELVINA_QT_BIN_DIR ${QtCoreDll} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run.sh ${KRELVINA_QT_BIN_DIR}
                                  ${KRELVINA_RUNTIME_DIR})
# Qt's offscreen platform draws text with FreeType from the font files of one
# folder: those the program brings.
set(KRELVINA_PLATFORM_TEST_ENV "QT_QPA_FONTDIR=Z:${KRELVINA_RUNTIME_DIR}/fonts")
