# The Windows program itself, played under wine with real key presses and
# clicks on a private X display, and its saved games read by the Linux
# program and the other way round. Run alone: it waits on the screen.
set(KRELVINA_LINUX_PROGRAM "" CACHE FILEPATH
    "The Linux build's krelvina, for the saved games that pass between the two")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME wine_game
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/wine_game_test.py
                 --program $<TARGET_FILE:krelvina> --runtime ${KRELVINA_RUNTIME_DIR}
                 --data ${PROJECT_SOURCE_DIR}/data --linux-program ${KRELVINA_LINUX_PROGRAM})
set_tests_properties(wine_game PROPERTIES LABELS wine RUN_SERIAL TRUE TIMEOUT 600)
