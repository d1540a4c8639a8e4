include_guard(GLOBAL)

# The tests of a web build, run on this machine by Node.js. GoogleTest is
# built for the target from Debian's source of it, without threads, as Qt
# for the browser has none.
set(KRELVINA_HOST_DRIVE "")
set(INSTALL_GTEST OFF)
set(BUILD_GMOCK OFF)
set(gtest_disable_pthreads ON)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Node.js 18 and later have fetch(), which this emscripten's programs would
# take to load their .wasm by URL, and fail on a file's path.
find_program(KRELVINA_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KRELVINA_NODE} --no-experimental-fetch)
set(KRELVINA_PLATFORM_TEST_ENV "")

# What makes a test program one that Node.js runs rather than a page's module:
# the machine's own files (the test folders, the source tree's data/), and an
# end when main ends. NodeTestHost.js stands in for the browser's storage and
# makes a program that stops without ending fail; NodeRawFiles.js mends
# fsync() on the machine's files. Given as link items, these follow the
# settings Qt's targets give every program, and so override them (a module
# for the page's loader).
set(KRELVINA_NODE_JS ${CMAKE_CURRENT_LIST_DIR}/NodeTestHost.js
                     ${CMAKE_CURRENT_LIST_DIR}/NodeRawFiles.js)
set(KRELVINA_NODE_LINK -sMODULARIZE=0 -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                       --pre-js=${CMAKE_CURRENT_LIST_DIR}/NodeTestHost.js
                       --js-library=${CMAKE_CURRENT_LIST_DIR}/NodeRawFiles.js)

# A test program for Node.js. No platform plugin is linked: Node.js has no
# page for Qt's.
function(krelvina_node_program Target)
    target_link_libraries(${Target} PRIVATE ${KRELVINA_NODE_LINK})
    set_property(TARGET ${Target} APPEND PROPERTY LINK_DEPENDS ${KRELVINA_NODE_JS})
    set_property(TARGET ${Target} PROPERTY QT_DEFAULT_PLUGINS 0)
endfunction()
