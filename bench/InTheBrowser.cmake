# The benchmarks of a web build. The floor of a running game is a page like
# the game's, its window the desktop floor's (RepaintFloor.cpp), for
# bench/web_cpu.mjs. tick_bench is the desktop's, run by Node.js as the web
# build's tests are, with Google Benchmark built for the browser from the
# source bench/web_build.sh unpacks (KRELVINA_BENCHMARK_SOURCE).
qt_add_executable(repaint_floor RepaintFloor.cpp)
target_link_libraries(repaint_floor PRIVATE toolkit_widgets Qt6::Widgets)
file(READ ${PROJECT_SOURCE_DIR}/dist/web/index.html Page)
string(REPLACE "krelvina.js" "repaint_floor.js" Page "${Page}")
string(REGEX REPLACE "<link rel=\"icon\"[^>]*>\n" "" Page "${Page}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/floor.html "${Page}")
configure_file(${PROJECT_SOURCE_DIR}/dist/web/krelvina-page.js krelvina-page.js COPYONLY)

include(${PROJECT_SOURCE_DIR}/tests/web/UnderNode.cmake)
set(BENCHMARK_ENABLE_TESTING OFF)
set(BENCHMARK_ENABLE_INSTALL OFF)
set(BENCHMARK_ENABLE_WERROR OFF)
set(BENCHMARK_ENABLE_GTEST_TESTS OFF)
# Debian's source reads no version from git; with this it takes its own.
set(GIT_VERSION 0.0.0)
add_subdirectory(${KRELVINA_BENCHMARK_SOURCE} ${CMAKE_BINARY_DIR}/benchmark EXCLUDE_FROM_ALL)

add_executable(tick_bench TickBench.cpp)
target_link_libraries(tick_bench PRIVATE game test_support toolkit_screen Qt6::Widgets
                                         benchmark::benchmark)
target_compile_definitions(tick_bench PRIVATE KRELVINA_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
krelvina_node_program(tick_bench)
