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
# Every wine test starts without address randomisation, which Debian's wine
# needs (no_random_addresses.sh says why); the programs wine starts inherit it.
set(KRELVINA_WINE_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/no_random_addresses.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KRELVINA_WINE_LAUNCHER} ${CMAKE_CURRENT_LIST_DIR}/run.sh
                                  ${KRELVINA_QT_BIN_DIR} ${KRELVINA_RUNTIME_DIR})
# Qt's offscreen platform on Windows knows no font of its own: the test
# programs find the window fonts where the program finds them, in fonts/
# beside them.
add_custom_target(test_fonts ALL
                  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KRELVINA_RUNTIME_DIR}/fonts
                          ${CMAKE_CURRENT_BINARY_DIR}/fonts
                  DEPENDS windows_runtime
                  COMMENT "Putting the window fonts beside the test programs")
set(KRELVINA_PLATFORM_TEST_ENV "")

# What run.sh runs again when wine's server kills a test program whose work
# is done, and what it never runs again, with a stand-in for wine.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME wine_reruns COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/reruns_test.py
                                  ${CMAKE_CURRENT_LIST_DIR}/run.sh)
set_tests_properties(wine_reruns PROPERTIES TIMEOUT 120)
